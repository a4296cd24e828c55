/*
 * Builds a header of three buttons, underlines the selected one and tells the owner by signal
 * which page to show. The tab slots go through select() before they emit, so a listener that asks
 * currentTab() already gets the new number. Tabs are numbered 1 to 3 for callers and stored at
 * indexes 0 to 2.
 */
#include "live/PTZTabWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// These entries are only marked for translation here; the tr() call in the constructor looks them
// up when the widget is built.
const char *const TabTexts[3] = {QT_TRANSLATE_NOOP("PTZTabWidget", "Preset point"),
                                 QT_TRANSLATE_NOOP("PTZTabWidget", "Navigate"),
                                 QT_TRANSLATE_NOOP("PTZTabWidget", "Assistant")};

const QString PlainSheet = QStringLiteral("border:none;");

} // namespace

PTZTabWidget::PTZTabWidget(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(30);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretches keep the tabs apart; no spacing on top, so that all three fit the panel.
    layout->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        m_tabs[i] = new QPushButton(tr(TabTexts[i]), this);
        m_tabs[i]->setToolTip(m_tabs[i]->text());
        // At least 50 pixels, and as wide as the text: "Preset point" is wider than that.
        m_tabs[i]->setFixedSize(qMax(50, QFontMetrics(font).horizontalAdvance(m_tabs[i]->text()) + 1), 30);
        m_tabs[i]->setFont(font);
        m_tabs[i]->setStyleSheet(PlainSheet);
        if (i > 0)
            layout->addStretch();
        layout->addWidget(m_tabs[i]);
    }
    // This emits prePosClicked as well, but nobody can be connected yet while the constructor
    // runs.
    setTabsEnabled(false);
    m_current = 1;
    // Queued: the page switch comes after the click has returned to the event loop.
    connect(m_tabs[0], &QPushButton::clicked, this, &PTZTabWidget::prePosSlot, Qt::QueuedConnection);
    connect(m_tabs[1], &QPushButton::clicked, this, &PTZTabWidget::spotPatroSlot, Qt::QueuedConnection);
}

QPushButton *PTZTabWidget::tab(int number) const
{
    return number >= 1 && number <= 3 ? m_tabs[number - 1] : nullptr;
}

QString PTZTabWidget::selectedSheet()
{
    // The same rule is repeated for hover and pressed, so the highlight does not change under the
    // mouse.
    const QString rule = QStringLiteral(
        "{border:none;color:#2EB235;border-bottom:solid;border-bottom-width:2px;border-bottom-color:#2EB235}");
    return QStringLiteral("QPushButton") + rule + QStringLiteral("QPushButton:hover") + rule +
           QStringLiteral("QPushButton:pressed") + rule;
}

// Restyles all three buttons, which removes the old highlight without having to know where it was.
void PTZTabWidget::select(int number)
{
    for (int i = 0; i < 3; ++i)
        m_tabs[i]->setStyleSheet(i + 1 == number ? selectedSheet() : PlainSheet);
    m_current = number;
}

void PTZTabWidget::prePosSlot()
{
    select(1);
    emit prePosClicked();
}

void PTZTabWidget::spotPatroSlot()
{
    select(2);
    emit spotPatroClicked();
}

void PTZTabWidget::additionalFunctionSlot()
{
    select(3);
    emit additionalFunctionClicked();
}

// Works through the tab slots, so each call also emits a page signal and the owner switches pages
// with it. Disabling sets the current tab to 1: a tab 2 chosen before is forgotten, and the next
// enabling selects tab 1.
void PTZTabWidget::setTabsEnabled(bool enable)
{
    if (enable) {
        if (m_current == 2)
            spotPatroSlot();
        else if (m_current == 3)
            additionalFunctionSlot();
        else
            prePosSlot();
    } else {
        prePosSlot();
        // Has to follow prePosSlot(), which has just given tab 1 the highlight.
        m_tabs[0]->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
        m_tabs[1]->setStyleSheet(PlainSheet);
        m_tabs[2]->setStyleSheet(PlainSheet);
    }
    for (QPushButton *tab : m_tabs)
        tab->setEnabled(enable);
}

void PTZTabWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < 2; ++i) {
        const QPushButton *left = m_tabs[i];
        // Midway between one tab's right edge and the next tab's left edge: a tab at 0 with width
        // 70 and a next one at 90 give 80.
        const int x = (left->x() + left->width() + m_tabs[i + 1]->x()) / 2;
        painter.drawLine(x, 10, x, height() - 10);
    }
}
