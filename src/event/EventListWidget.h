#pragma once
// One tab of the event views: a scroll area around a card container of one
// level (0 every level).

#include "records/SharedRecords.h"

#include <QMutex>
#include <QWidget>

class FlowLayoutWidget;
class QScrollArea;

class EventListWidget : public QWidget
{
    Q_OBJECT

public:
    EventListWidget(int level, QWidget *parent = nullptr);

    void appendEventInfo(EventDBInfo &info);
    void refreshCards();
    // Lays the cards out for the scroll area's width.
    void relayoutCards();

    int level() const { return m_level; }
    FlowLayoutWidget *container() const { return m_container; }

signals:
    void currentEventInfoChanged(EventDBInfo &info);
    void stopCurrentPlayback();
    void signalIgnoreAlarm(int alarmId);
    void signalMoveToTarget(EventDBInfo &info);
    void signalLevelStatistic(int level, int changed);

public slots:
    void onSlotChangedEventInfo(EventDBInfo &info);
    void onSlotChangeAndMoveEventInfo(EventDBInfo &info);
    void onSlotIgnoreAlarm(int alarmId);
    void onSlotMarkAlarm(int alarmId);
    void onSlotMoveToTarget(EventDBInfo &info);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollArea *m_scrollArea = nullptr;
    FlowLayoutWidget *m_container = nullptr;
    QMutex m_lock;
    int m_level;
};
