/*
 * Puts a card container into a scroll area that scrolls only vertically, and keeps its cards in
 * step with alarms that are changed, marked, ignored or moved to another level. The container's
 * signals are passed on to the owner, and the slots bring changes back in. Slots that add or drop
 * a card for good send signalLevelStatistic with +1 or -1, so that counts can be kept outside. A
 * list of level 0 holds on to cards whatever their level.
 */
#include "event/EventListWidget.h"

#include "event/PreviewEventWidget.h"
#include "widgets/FlowLayoutWidget.h"

#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const char kScrollBarStyle[] =
    "QScrollBar:vertical{width:10px;background:rgba(0,0,0,0%);margin:0 0 0 0;padding-top:9px;padding-bottom:9px;}"
    "QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%); border-radius:4px;min-height:20;}"
    "QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%); border-radius:4px;min-height:20;}"
    "QScrollBar::add-line:vertical{height:9px;width:8px;border-image:url(:/common/down);subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical{height:9px;width:8px;border-image:url(:/common/up);subcontrol-position:top;}"
    "QScrollBar::add-line:vertical:hover{height:9px;width:8px;border-image:url(:/common/down_hover);"
    "subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical:hover{height:9px;width:8px;border-image:url(:/common/up_hover);"
    "subcontrol-position:top;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}";

} // namespace

EventListWidget::EventListWidget(int level, QWidget *parent) : QWidget(parent), m_level(level)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->horizontalScrollBar()->setEnabled(false);
    m_scrollArea->horizontalScrollBar()->setFixedHeight(20);
    m_scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollBarStyle));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    m_container = new FlowLayoutWidget;
    m_container->setEventMode();
    m_container->setLevel(level);
    // Gives the container the same card type that onSlotMoveToTarget builds by hand.
    m_container->setCardFactory([](QWidget *parent) { return new PreviewEventWidget(parent); });
    m_container->setStyleSheet(QLatin1String(PreviewEventWidget::kStyleSheet));
    m_scrollArea->setWidget(m_container);
    layout->addWidget(m_scrollArea);

    connect(m_container, &FlowLayoutWidget::currentEventInfoChanged, this, &EventListWidget::currentEventInfoChanged);
    connect(m_container, &FlowLayoutWidget::stopCurrentPlayback, this, &EventListWidget::stopCurrentPlayback);
    connect(m_container, &FlowLayoutWidget::signalIgnoreAlarm, this, &EventListWidget::signalIgnoreAlarm);
    // The container's signalUpdateToTarget leaves this widget under the name signalMoveToTarget.
    connect(m_container, &FlowLayoutWidget::signalUpdateToTarget, this, &EventListWidget::signalMoveToTarget);
    connect(m_container, &FlowLayoutWidget::signalLevelStatistic, this, &EventListWidget::signalLevelStatistic);
}

void EventListWidget::appendEventInfo(EventDBInfo &info)
{
    // The lock is held while cards are added here or moved in onSlotMoveToTarget. It is not
    // recursive, so code run under it must not come back to a method that takes it.
    QMutexLocker locker(&m_lock);
    m_container->addEventInfo(info);
}

void EventListWidget::refreshCards()
{
    m_container->refreshCards();
}

void EventListWidget::relayoutCards()
{
    // Ten pixels are kept free for the vertical bar, the width its style sheet gives it: an area
    // of 310 lays the cards out in 300.
    m_container->relayout(m_scrollArea->width() - 10);
}

void EventListWidget::onSlotChangedEventInfo(EventDBInfo &info)
{
    m_container->updateEventInfo(info);
    // Results up to 100 only refresh the card; anything above takes it out of the list.
    if (info.dealresult <= 100)
        return;
    EventDBInfo found;
    m_container->findEventInfo(info.id, &found);
    // The count goes down only if a card was really here, so a change sent to several lists is not
    // subtracted by those without it.
    if (found.id > 0) {
        m_container->removeCardById(info.id);
        emit signalLevelStatistic(m_level, -1);
    }
}

void EventListWidget::onSlotChangeAndMoveEventInfo(EventDBInfo &info)
{
    m_container->updateEventInfo(info);
    onSlotMoveToTarget(info);
}

void EventListWidget::onSlotIgnoreAlarm(int alarmId)
{
    EventDBInfo found;
    m_container->findEventInfo(alarmId, &found);
    if (found.id <= 0)
        return;
    m_container->removeCardById(alarmId);
    // The level 0 list reports under 0; the others report under the level stored in the card,
    // which is why it is looked up before the removal.
    emit signalLevelStatistic(m_level == 0 ? 0 : found.alarmlevel, -1);
}

void EventListWidget::onSlotMarkAlarm(int alarmId)
{
    if (alarmId < 1)
        return;
    EventDBInfo found;
    m_container->findEventInfo(alarmId, &found);
    if (found.id <= 0)
        return;
    // findEventInfo filled a local record, so the mark reaches the card only through
    // updateEventInfo.
    found.marked = 1;
    m_container->updateEventInfo(found);
}

void EventListWidget::onSlotMoveToTarget(EventDBInfo &info)
{
    // A change of level never moves a card out of the list of all levels; it is only redrawn with
    // the new data.
    if (m_level == 0) {
        m_container->updateEventInfo(info);
        return;
    }
    // No count is sent on this side, because the list of the new level reports both changes.
    if (m_level != info.alarmlevel) {
        QMutexLocker locker(&m_lock);
        m_container->removeEventCard(info);
        return;
    }
    // An alarm already shown here is updated in place; a second card would also be counted twice.
    if (m_container->containsEvent(info)) {
        m_container->updateEventInfo(info);
        return;
    }
    auto *card = new PreviewEventWidget(m_container);
    card->setEventInfo(info);
    {
        QMutexLocker locker(&m_lock);
        m_container->addItemWidget(card);
    }
    // For an alarm going from level 2 to 4, the level 4 list sends +1 for 4 and -1 for 2. This
    // relies on lastlevel still holding the level it came from.
    emit signalLevelStatistic(info.alarmlevel, 1);
    emit signalLevelStatistic(info.lastlevel, -1);
}

void EventListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayoutCards();
}

void EventListWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
}
