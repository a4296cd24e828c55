/*
 * Holds event cards or other widgets in a FlowLayout, the newest in front, and carries out what a
 * card asks for. In EventMode the number of items is capped at kMaxCards. The action slots find
 * their card through sender() and work on a copy of its record; a change goes to EventChangeStore
 * first, and only after it is stored do the card and the listeners learn of it. The widget's
 * height follows the layout: relayout() measures, onSlotResizeWidget() applies the result, and
 * fitHeight() keeps it at least as tall as its parent.
 */
#include "widgets/FlowLayoutWidget.h"

#include "widgets/EventChangeStore.h"
#include "widgets/FlowEventCard.h"
#include "widgets/FlowLayout.h"
#include "widgets/WidgetsLogging.h"

#include <QPainter>
#include <QTimer>

FlowLayoutWidget::FlowLayoutWidget(QWidget *parent) : QWidget(parent)
{
    m_layout = new FlowLayout(this, 0, 2, 2);
    connect(m_layout, &FlowLayout::resizeParentWidget, this, &FlowLayoutWidget::onSlotResizeWidget);
}

int FlowLayoutWidget::itemCount() const
{
    return m_layout->count();
}

QWidget *FlowLayoutWidget::itemWidget(int index) const
{
    QLayoutItem *item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

QList<FlowEventCard *> FlowLayoutWidget::cards() const
{
    // A separate list, so a caller can remove cards from the layout while going through it.
    // Widgets of other kinds are left out.
    QList<FlowEventCard *> result;
    const int count = m_layout->count();
    for (int i = 0; i < count; ++i) {
        if (auto *card = qobject_cast<FlowEventCard *>(itemWidget(i)))
            result.append(card);
    }
    return result;
}

void FlowLayoutWidget::setPlanViewStyle()
{
    m_fixedHeight = false;
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(25, 10, 10, 10);
}

void FlowLayoutWidget::addEventInfo(EventDBInfo &info)
{
    if (m_mode != EventMode)
        return;
    FlowEventCard *card = nullptr;
    if (m_layout->count() >= kMaxCards) {
        // The oldest card takes the new event: a burst costs no widget churn.
        card = qobject_cast<FlowEventCard *>(itemWidget(m_layout->count() - 1));
        if (card)
            takeOut(card);
    }
    if (!card) {
        if (!m_cardFactory)
            return;
        card = m_cardFactory(this);
        if (!card)
            return;
        // Only a new card is connected; a reused one kept its connections, and a second set would
        // run each action twice.
        connectCard(card);
    }
    card->setEventInfo(info);
    // A reused card may still be selected from its former event.
    card->clearSelected();
    m_layout->insertWidget(0, card);
    card->show();
    scheduleFitHeight();
}

void FlowLayoutWidget::addItemWidget(QWidget *widget)
{
    if (!widget)
        return;
    if (m_mode == EventMode) {
        // removeItemWidget() takes the item out at once, though the widget is deleted later, so
        // the count falls with each turn and the loop ends.
        while (m_layout->count() >= kMaxCards)
            removeItemWidget(itemWidget(m_layout->count() - 1));
        if (auto *card = qobject_cast<FlowEventCard *>(widget))
            connectCard(card);
    }
    m_layout->insertWidget(0, widget);
    widget->show();
    scheduleFitHeight();
}

void FlowLayoutWidget::takeOut(QWidget *widget)
{
    const int count = m_layout->count();
    for (int i = 0; i < count; ++i) {
        if (itemWidget(i) == widget) {
            // Deletes only the layout item; the widget stays alive as a child, so addEventInfo()
            // can put it back in front.
            delete m_layout->takeAt(i);
            return;
        }
    }
}

void FlowLayoutWidget::removeItemWidget(QWidget *widget)
{
    if (!widget)
        return;
    takeOut(widget);
    // In other modes the widget is neither hidden nor deleted; that is left to the caller.
    if (m_mode == EventMode) {
        if (auto *card = qobject_cast<FlowEventCard *>(widget))
            disconnectCard(card);
        // The card may be the one whose button runs this: it goes once that returns.
        widget->hide();
        widget->deleteLater();
    }
    update();
}

void FlowLayoutWidget::removeEventCard(EventDBInfo &info)
{
    removeCardById(info.id);
}

void FlowLayoutWidget::removeCardById(int id)
{
    if (id < 1)
        return;
    // Does not stop at the first match, so several cards with the same id all go.
    for (FlowEventCard *card : cards()) {
        if (card->eventId() == id)
            removeItemWidget(card);
    }
}

void FlowLayoutWidget::findEventInfo(int id, EventDBInfo *out) const
{
    // Without a matching card, out stays untouched, so the caller should set it to a recognizable
    // state first.
    if (id <= 0 || !out)
        return;
    for (FlowEventCard *card : cards()) {
        if (card->eventId() == id) {
            card->getEventInfo(out);
            return;
        }
    }
}

bool FlowLayoutWidget::containsEvent(EventDBInfo &info) const
{
    for (FlowEventCard *card : cards()) {
        if (card->eventId() == info.id)
            return true;
    }
    return false;
}

void FlowLayoutWidget::updateEventInfo(EventDBInfo &info)
{
    if (info.id <= 0)
        return;
    for (FlowEventCard *card : cards()) {
        if (card->eventId() == info.id)
            card->setEventInfo(info);
    }
}

void FlowLayoutWidget::refreshCards()
{
    for (FlowEventCard *card : cards())
        card->refreshBody();
}

void FlowLayoutWidget::relayout(int width)
{
    if (m_layout)
        m_layout->resizeForWidth(width);
}

void FlowLayoutWidget::connectCard(FlowEventCard *card)
{
    // Slots run in the order they are connected: the other cards are cleared before
    // currentEventInfoChanged is emitted for the clicked one.
    connect(card, &FlowEventCard::clicked, m_layout, &FlowLayout::unselectedOtrosItems);
    connect(card, &FlowEventCard::clicked, this, &FlowLayoutWidget::selectedCurrentEventInfo);
    connect(card, &FlowEventCard::improveEventLevel, this, &FlowLayoutWidget::improveEventLevel);
    connect(card, &FlowEventCard::gotoDealwithList, this, &FlowLayoutWidget::handleEventAlarm);
    connect(card, &FlowEventCard::markEventFlag, this, &FlowLayoutWidget::markEventFlag);
    connect(card, &FlowEventCard::ignoreEventInfo, this, &FlowLayoutWidget::ignoreEventInfo);
}

void FlowLayoutWidget::disconnectCard(FlowEventCard *card)
{
    disconnect(card, nullptr, m_layout, nullptr);
    disconnect(card, nullptr, this, nullptr);
}

FlowEventCard *FlowLayoutWidget::senderCard() const
{
    // Null when a slot is called directly or by something other than a card; the action slots then
    // do nothing.
    return qobject_cast<FlowEventCard *>(sender());
}

void FlowLayoutWidget::selectedCurrentEventInfo()
{
    FlowEventCard *card = senderCard();
    if (!card)
        return;
    EventDBInfo info;
    card->getEventInfo(&info);
    emit currentEventInfoChanged(info);
}

void FlowLayoutWidget::improveEventLevel()
{
    FlowEventCard *card = senderCard();
    if (!card)
        return;
    EventDBInfo info;
    card->getEventInfo(&info);
    // Level 4 is the ceiling. An event at 2 is stored with lastlevel 2, upgrade 1 and alarmlevel
    // 3; one already at 4 is not written again.
    if (info.alarmlevel >= 4)
        return;
    info.lastlevel = info.alarmlevel;
    info.upgrade = 1;
    info.alarmlevel += 1;
    // info is a copy, so after a failed write the card still shows the old level.
    if (!EventChangeStore::write(info, this))
        return;
    card->setEventInfo(info);
    emit signalUpdateToTarget(info);
}

void FlowLayoutWidget::handleEventAlarm()
{
    FlowEventCard *card = senderCard();
    if (!card)
        return;
    EventDBInfo info;
    card->getEventInfo(&info);
    qCDebug(lcWidgets) << "handle event of device" << info.dev << "channel" << info.chan;
    // ignoreEventInfo() stores this same result, so an ignored event is not sent on to the
    // handling page.
    if (info.dealresult == 1002)
        return;
    emit signalTurntoHandlePage(info, true);
}

void FlowLayoutWidget::markEventFlag()
{
    FlowEventCard *card = senderCard();
    if (!card)
        return;
    EventDBInfo info;
    card->getEventInfo(&info);
    info.marked = 1;
    if (!EventChangeStore::write(info, this))
        return;
    card->setEventInfo(info);
    emit currentEventInfoChanged(info);
}

void FlowLayoutWidget::ignoreEventInfo()
{
    FlowEventCard *card = senderCard();
    if (!card)
        return;
    EventDBInfo info;
    card->getEventInfo(&info);
    info.dealresult = 1002;
    info.dealstate = 100;
    info.marked = 0;
    if (!EventChangeStore::write(info, this))
        return;
    // The card is the sender of the running signal and is only deleted later; the signals below
    // use the local copy of its record.
    removeItemWidget(card);
    // The -1 takes one event off the count: under 0 when m_level is 0, otherwise under the event's
    // own level.
    emit signalLevelStatistic(m_level == 0 ? 0 : info.alarmlevel, -1);
    emit signalIgnoreAlarm(info.id);
}

void FlowLayoutWidget::onSlotResizeWidget(int height)
{
    setGeometry(0, 0, width(), height);
    // The measuring run moved nothing; this one places the items.
    m_layout->setGeometry(QRect(0, 0, width(), height));
    resize(width(), height);
}

void FlowLayoutWidget::scheduleFitHeight()
{
    // Several cards added in one go share a single fit, run when control is back in the event
    // loop. With this as the timer's context, it does not run after the widget is destroyed.
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_fitScheduled = false;
        fitHeight();
    });
}

void FlowLayoutWidget::fitHeight()
{
    const QWidget *holder = parentWidget();
    // With rows 300 high in a parent of 500 the height is 500; with rows of 800 it is 800, taller
    // than the parent.
    const int height = qMax(m_layout->layoutHeight(), holder ? holder->height() : 0);
    if (m_fixedHeight) {
        // resizeEvent() calls this method, so the height is set only when it differs; otherwise
        // each resize could start another.
        if (minimumHeight() != height || maximumHeight() != height)
            setFixedHeight(height);
    } else if (this->height() != height) {
        resize(width(), height);
    }
}

void FlowLayoutWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

void FlowLayoutWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background follows m_fixedHeight, so setPlanViewStyle() also turns it white.
    painter.fillRect(rect(), m_fixedHeight ? QColor(QStringLiteral("#e5e5e5")) : QColor(Qt::white));
}
