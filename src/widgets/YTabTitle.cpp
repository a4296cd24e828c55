/*
 * Tabs are push buttons placed by hand, without a layout, and each one's object name holds its
 * index as text. A click reads that index back for the signal, then restyles the row. The
 * selection is recorded only in the buttons' style sheets, which isSelected compares with the
 * selected style.
 */
#include "widgets/YTabTitle.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

YTabTitle::YTabTitle(QWidget *parent) : QWidget(parent)
{
    m_selectedStyle = QStringLiteral("background-color:white;color:#32b431;border-top-style:solid;"
                                     "border-top-width:2px;border-top-color:#32b431;");
    m_unselectedStyle = QStringLiteral("background-color:#f1f8fb;color:#323535;border-style:hidden;");
    setFixedHeight(40);
    m_first = makeTab(0, m_selectedStyle);
    m_first->setText(QStringLiteral("0"));
}

QPushButton *YTabTitle::makeTab(int index, const QString &style)
{
    auto *tab = new QPushButton(this);
    tab->setObjectName(QString::number(index));
    tab->setStyleSheet(style);
    tab->setFixedSize(100, 40);
    tab->move(index * 100, 0);
    tab->show();
    connect(tab, &QPushButton::clicked, this, &YTabTitle::onTabClicked);
    m_tabs.append(tab);
    return tab;
}

void YTabTitle::onTabClicked()
{
    auto *clicked = qobject_cast<QPushButton *>(sender());
    if (!clicked)
        return;
    // Emitted before the restyling, so a directly connected slot that calls isSelected still sees
    // the previous selection.
    emit signalCurrentTabChange(clicked->objectName().toInt());
    for (QPushButton *tab : qAsConst(m_tabs))
        tab->setStyleSheet(tab == clicked ? m_selectedStyle : m_unselectedStyle);
}

bool YTabTitle::isSelected(int index) const
{
    QPushButton *button = m_tabs.value(index);
    return button && button->styleSheet() == m_selectedStyle;
}

void YTabTitle::setTabCount(int count)
{
    if (count <= 0)
        return;
    // Removing from the right end keeps the remaining names and positions in step with their
    // indexes. If the selected tab goes, none is selected until the next click.
    while (m_tabs.size() > count) {
        QPushButton *tab = m_tabs.takeLast();
        if (tab == m_first)
            m_first = nullptr;
        tab->hide();
        tab->deleteLater();
    }
    // Growing from 1 to 3 makes tabs 1 and 2, at x 100 and 200.
    while (m_tabs.size() < count)
        makeTab(m_tabs.size(), m_unselectedStyle);
}

int YTabTitle::setTabText(int index, const QString &text)
{
    if (index < 0 || index >= m_tabs.size())
        return -1;
    m_tabs.at(index)->setText(text);
    return 0;
}

void YTabTitle::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0xf1, 0xf5, 0xfb));
    painter.setBrush(QColor(0xf1, 0xf5, 0xfb));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)).adjusted(0, 0, -1, -1));
}
