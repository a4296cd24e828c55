#pragma once
// A container that wraps its widgets into rows, newest first. In its plain mode
// it holds tiles (the view-plan editor's); in event mode it holds at most 18
// event cards and carries out their buttons (raise, handle, mark, ignore) on
// the alarm store. The cards come from a factory the event views hand in, so
// this library does not depend on them.

#include "records/SharedRecords.h"

#include <QWidget>

#include <functional>

class FlowEventCard;
class FlowLayout;

class FlowLayoutWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCards = 18;

    explicit FlowLayoutWidget(QWidget *parent = nullptr);

    using CardFactory = std::function<FlowEventCard *(QWidget *parent)>;
    void setCardFactory(CardFactory factory) { m_cardFactory = std::move(factory); }

    void addEventInfo(EventDBInfo &info);
    void addItemWidget(QWidget *widget);
    void removeItemWidget(QWidget *widget);
    void removeEventCard(EventDBInfo &info);
    void removeCardById(int id);
    void findEventInfo(int id, EventDBInfo *out) const;
    bool containsEvent(EventDBInfo &info) const;
    void updateEventInfo(EventDBInfo &info);
    void relayout(int width);
    void setLevel(int level) { m_level = level; }
    int level() const { return m_level; }
    void setEventMode() { m_mode = EventMode; }
    void setPlanViewStyle();
    // Every card rebuilds its body from its own record.
    void refreshCards();

    FlowLayout *flowLayout() const { return m_layout; }
    int itemCount() const;
    // The widget at a place in the order, 0 the newest.
    QWidget *itemWidget(int index) const;
    QList<FlowEventCard *> cards() const;

signals:
    void currentEventInfoChanged(EventDBInfo &info);
    void signalIgnoreAlarm(int alarmId);
    void stopCurrentPlayback();
    void signalUpdateToTarget(EventDBInfo &info);
    void signalTurntoHandlePage(EventDBInfo &info, bool bShowPop);
    void signalDelViewPlan(int id);
    // A change of the bottom bars' counters (stored level, 0 the total).
    void signalLevelStatistic(int level, int changed);

public slots:
    void selectedCurrentEventInfo();
    void improveEventLevel();
    void handleEventAlarm();
    void markEventFlag();
    void ignoreEventInfo();
    void onSlotResizeWidget(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Mode { TileMode = 0, EventMode = 1 };

    FlowEventCard *senderCard() const;
    void connectCard(FlowEventCard *card);
    void disconnectCard(FlowEventCard *card);
    void takeOut(QWidget *widget);
    void fitHeight();
    // Adds and removals come in bursts: the height is fitted once, from the event loop.
    void scheduleFitHeight();

    FlowLayout *m_layout = nullptr;
    bool m_fixedHeight = true;
    int m_level = 0;
    int m_mode = TileMode;
    CardFactory m_cardFactory;
    bool m_fitScheduled = false;
};
