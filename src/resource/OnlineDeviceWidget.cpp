#include "resource/OnlineDeviceWidget.h"

#include "resource/OnlineDeviceTable.h"
#include "widgets/Label.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

OnlineDeviceWidget::OnlineDeviceWidget(QWidget *parent) : QWidget(parent)
{
    resize(750, 210);
    setStyleSheet(QStringLiteral("background-color:white"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_caption = new Label(QString(), this);
    m_caption->setFixedSize(120, 22);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(font);
    m_caption->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                            "border-left-width:2px;border-left-color:#0682ec;"));
    const QString buttonStyle = QStringLiteral("QPushButton{border:1px solid lightgray;}"
                                               "QPushButton:hover{border:1px solid lightgreen;}"
                                               "QPushButton:pressed{border:1px solid lightblue;}");
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addSelectedButton"));
    m_refreshButton = new QPushButton(this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    for (QPushButton *button : {m_addButton, m_refreshButton}) {
        button->setFixedSize(80, 22);
        button->setFont(font);
        button->setStyleSheet(buttonStyle);
    }
    m_table = new OnlineDeviceTable(this);
    // Tab goes "Refresh", "Add Selected", then the rows: Shift+Tab from the
    // ticked rows reaches "Add Selected" first, never the search that would
    // clear the ticks.
    setTabOrder(m_refreshButton, m_addButton);
    m_table->setTabPredecessor(m_addButton);
    auto *top = new QHBoxLayout;
    top->addWidget(m_caption);
    top->addStretch();
    top->addWidget(m_addButton);
    top->addWidget(m_refreshButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(11);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table);
    retranslateUi();

    connect(m_refreshButton, &QPushButton::clicked, this, &OnlineDeviceWidget::refreshSlot, Qt::QueuedConnection);
    connect(m_addButton, &QPushButton::clicked, m_table, &OnlineDeviceTable::addSelectedDeviceSlot,
            Qt::QueuedConnection);
    connect(m_table, QOverload<>::of(&OnlineDeviceTable::addDeviceSignal), this, &OnlineDeviceWidget::addDeviceSignal,
            Qt::QueuedConnection);
    connect(m_table, &OnlineDeviceTable::refreshSuccessful, this, &OnlineDeviceWidget::refreshSuccessfulSlot,
            Qt::QueuedConnection);
}

void OnlineDeviceWidget::retranslateUi()
{
    m_caption->setText(tr("Online device"));
    m_addButton->setText(tr("Add Selected"));
    m_refreshButton->setText(tr("Refresh"));
}

void OnlineDeviceWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void OnlineDeviceWidget::setDeviceType(int type)
{
    m_deviceType = type;
    m_table->setPageKind(type);
}

void OnlineDeviceWidget::refreshSlot()
{
    holdKeyboardDuringSearch();
    m_addButton->setEnabled(false);
    m_refreshButton->setEnabled(false);
    if (m_table->refreshSlot())
        return;
    refreshSuccessfulSlot();
    // The other device page's search holds the network until its last pass.
    YMessageBox::showMessage(this, tr("Notice Message"), tr("A device search is running, please try again later!"),
                             YMessageBox::Ok);
}

void OnlineDeviceWidget::refreshSuccessfulSlot()
{
    m_addButton->setEnabled(true);
    m_refreshButton->setEnabled(true);
    giveKeyboardBack();
}

void OnlineDeviceWidget::holdKeyboardDuringSearch()
{
    // A disabled control hands the keyboard on down the window's Tab chain,
    // out of the page (to the title bar), and the row boxes go with the old
    // rows: the panel holds it while its controls are off, and gives it back
    // where it was, a row's to "Add Selected", next to the new rows.
    QWidget *focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused) || focused == this)
        return;
    m_keyboardBeforeSearch = focused == m_refreshButton ? m_refreshButton : m_addButton;
    setFocus(Qt::OtherFocusReason);
}

void OnlineDeviceWidget::giveKeyboardBack()
{
    QWidget *back = m_keyboardBeforeSearch;
    m_keyboardBeforeSearch = nullptr;
    // Only while the panel still holds it: a click elsewhere meanwhile stands.
    if (back && window()->focusWidget() == this)
        back->setFocus(Qt::OtherFocusReason);
}
