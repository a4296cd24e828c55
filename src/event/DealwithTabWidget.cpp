/*
 * Keeps one copy of the alarm being handled and gives it to whichever tab comes to the front.
 * setEventInfo fills the copy and the form; the video panes receive it only when their tab is
 * chosen, and leaving a video tab or closing the dialog stops what it was playing. Changes
 * reported by the form overwrite the copy and are sent on from it, so a later tab switch hands out
 * the changed alarm.
 */
#include "event/DealwithTabWidget.h"

#include "event/EventDealwithWidget.h"
#include "playback/EventRealvideoWidget.h"
#include "playback/EventRecordvideoWidget.h"
#include "widgets/WindowPlacement.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

DealwithTabWidget::DealwithTabWidget(QWidget *parent)
    : QWidget(parent), m_event(std::make_unique<EventDBInfo>())
{
    setFixedSize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setWindowModality(Qt::ApplicationModal);
    WindowPlacement::centreOnFirstShow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(5, 0, 5, 5);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    m_exit = new QPushButton(this);
    m_exit->setFixedSize(20, 20);
    m_exit->setAccessibleName(tr("Close"));
    m_exit->setToolTip(tr("Close"));
    m_exit->setStyleSheet(QStringLiteral(
        "QPushButton{ background:transparent; image:url(:/sysButton/exit); border:none; }"
        "QPushButton:hover{ image:url(:/sysButton/exit-pressed); }"
        "QPushButton:pressed{ image:url(:/sysButton/exit-pressed); }"));
    top->addStretch();
    top->addWidget(m_exit);
    layout->addLayout(top);
    m_tabs = new QTabWidget(this);
    m_tabs->setContentsMargins(0, 0, 0, 0);
    m_form = new EventDealwithWidget(m_tabs);
    m_live = new EventRealvideoWidget(m_tabs);
    m_record = new EventRecordvideoWidget(m_tabs);
    m_tabs->addTab(m_form, tr("Handle"));
    m_tabs->addTab(m_live, tr("Monitor"));
    m_tabs->addTab(m_record, tr("Record"));
    layout->addWidget(m_tabs);
    setStyleSheet(QStringLiteral(
        "QWidget{ background:#ffffff; font-family:\"微软雅黑\"; }"
        "QTabWidget::pane{ background:#ffffff;border-top:2px solid #cccccc;margin-top:-2px;margin-bottom:1px; }"
        "QTabBar::tab{ width:100px;height:30px;font-size:14px;background:#ffffff;border-bottom:2px solid #cccccc;"
        "color:#333333;padding: 10px 10px 10px 10px; }"
        "QTabBar::tab:hover{ color:red;border-bottom:2px solid #cccccc; }"
        "QTabBar::tab:selected{ color:green;border-bottom: 2px solid #32b332; }"));

    connect(m_exit, &QPushButton::clicked, this, &DealwithTabWidget::onExitDealwith);
    connect(m_form, &EventDealwithWidget::closeMe, this, &DealwithTabWidget::onExitDealwith);
    connect(m_form, &EventDealwithWidget::upgradeEventInfo, this, &DealwithTabWidget::onSlotUpgradeEventInfo);
    connect(m_form, &EventDealwithWidget::updateEventInfo, this, &DealwithTabWidget::changedEventInfo);
    // Connected after the tabs are added: the first addTab makes index 0 current and would
    // otherwise run the slot on an alarm not yet set.
    connect(m_tabs, &QTabWidget::currentChanged, this, &DealwithTabWidget::onSlotChangedTabIndex);
}

DealwithTabWidget::~DealwithTabWidget() = default;

// Null keeps the earlier alarm. The form gets the caller's own record here, but the dialog's copy
// when the operator returns to its tab.
void DealwithTabWidget::setEventInfo(EventDBInfo *info)
{
    if (!info)
        return;
    *m_event = *info;
    m_form->setEventInfo(info);
}

// The index follows the addTab order: 0 form, 1 live, 2 recording. Without tabs Qt reports -1,
// which falls to the default.
void DealwithTabWidget::onSlotChangedTabIndex(int index)
{
    switch (index) {
    case 0:
        m_form->setEventInfo(m_event.get());
        m_live->stopRealVideo();
        m_record->onClickedStop();
        break;
    case 1:
        m_live->setEventInfo(m_event.get());
        m_live->onClickedPlay();
        m_record->onClickedStop();
        break;
    case 2:
        // The recording is only given its alarm; unlike the live tab, nothing here starts
        // playback.
        m_record->setEventInfo(m_event.get());
        m_live->stopRealVideo();
        break;
    default:
        break;
    }
}

// The panes are stopped explicitly because setCurrentIndex(0) signals nothing when the form is
// already in front. Closing from a video tab does signal, so both stop calls then run twice and
// must bear being repeated.
void DealwithTabWidget::onExitDealwith()
{
    m_live->stopRealVideo();
    m_record->onClickedStop();
    m_tabs->setCurrentIndex(0);
    hide();
}

void DealwithTabWidget::changedEventInfo(EventDBInfo *info)
{
    if (!info)
        return;
    *m_event = *info;
    // Listeners get the address of the dialog's own copy, which the next alarm overwrites; one
    // that needs the record later must copy it.
    emit eventInfoChanged(m_event.get());
}

void DealwithTabWidget::onSlotUpgradeEventInfo(EventDBInfo *info)
{
    if (!info)
        return;
    *m_event = *info;
    emit upgradeEventInfo(m_event.get());
}

void DealwithTabWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(QStringLiteral("#c8c9cd")));
    // A one-pixel pen draws at x and x + width, hence the minus one: at 640 wide the right edge
    // falls on column 639, the last visible one.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // Painted last, over the top border; its 20 pixels match the height of the close button's row.
    painter.fillRect(QRect(0, 0, width(), 20), QColor(QStringLiteral("#3b9ffc")));
}

// Any spot without a child drags the dialog (presses on children never reach here).
void DealwithTabWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // With the frame at (100, 50) and a press at (130, 60) the offset is (30, 10); a move to
        // (200, 90) puts the frame at (170, 80).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void DealwithTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Both tests are needed: a left-button move without a press recorded here would use an old
    // offset.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void DealwithTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
