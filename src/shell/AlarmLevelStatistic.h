#pragma once
// The alarm counts by level that every bottom status bar shows. Each alarm is
// counted here once, however many bars are open: the bars are all alarm
// listeners, but only the first bar still open hands alarms on, so the plan
// engine is asked for the level of a notice once. Every bar of the client is
// made in the build-up, before a device is logged in, so bars with counts of
// their own would all show these same numbers; a bar made later shows the
// counts of the run rather than starting from zero.

#include <QList>
#include <QObject>

#include <functional>

class AlarmLevelStatistic : public QObject
{
    Q_OBJECT

public:
    enum Counter { Total, Alarm, Important, Normal, Notice, CounterCount };
    // The alarm plan level of an alarm type on a device's 1-based channel:
    // 0 alarm, 1 important, 2 normal, 3 notice, -1 when no plan covers it.
    using LevelSource = std::function<int(int alarmType, int deviceId, int channel)>;

    static AlarmLevelStatistic *instance();

    // Replaces where levels come from (the plan engine by default).
    void setLevelSource(LevelSource source);
    int count(Counter counter) const { return m_counts[counter]; }
    // Back to zero, without a change of the level source.
    void reset();

    // A bar registers itself while it is open; the first one counts the alarms.
    void attach(const void *bar);
    void detach(const void *bar);
    bool isCountingBar(const void *bar) const { return !m_bars.isEmpty() && m_bars.first() == bar; }

    // The counter a plan level raises; an alarm that no plan covers (-1) and any
    // unknown level count as notice.
    static Counter counterForPlanLevel(int level);
    // The counter of a stored alarm level (0 the total, 1 notice ... 4 alarm);
    // false for a level outside 0 to 4.
    static bool counterForStoredLevel(int level, Counter &counter);

public slots:
    void countAlarm(int deviceId, int channel, int alarmType);
    // The event views' corrections, in stored alarm levels; a counter never
    // goes below zero and a change of one level leaves the total alone.
    void onSlotLevelStatisticUpdate(int level, int changed);

signals:
    void countsChanged();

private:
    AlarmLevelStatistic();

    int m_counts[CounterCount] = {};
    QList<const void *> m_bars;
    LevelSource m_levelSource;
};
