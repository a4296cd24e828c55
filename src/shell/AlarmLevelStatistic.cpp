/*
 * Holds one set of counters for the whole process and turns alarm levels into the counter they
 * belong to. A new alarm raises its level's counter and the total together, while a correction
 * touches a single counter; either way countsChanged() tells the bars to read the counts again.
 */
#include "shell/AlarmLevelStatistic.h"

#include "shell/PlanLevelSource.h"

AlarmLevelStatistic::AlarmLevelStatistic() : m_levelSource(planAlarmLevelSource())
{
}

AlarmLevelStatistic *AlarmLevelStatistic::instance()
{
    static AlarmLevelStatistic *statistic = new AlarmLevelStatistic; // lives as long as the process
    return statistic;
}

void AlarmLevelStatistic::setLevelSource(LevelSource source)
{
    m_levelSource = std::move(source);
}

void AlarmLevelStatistic::reset()
{
    for (int &value : m_counts)
        value = 0;
    emit countsChanged();
}

void AlarmLevelStatistic::attach(const void *bar)
{
    if (bar && !m_bars.contains(bar))
        m_bars.append(bar);
}

void AlarmLevelStatistic::detach(const void *bar)
{
    m_bars.removeAll(bar);
}

AlarmLevelStatistic::Counter AlarmLevelStatistic::counterForPlanLevel(int level)
{
    switch (level) {
    case 0:
        return Alarm;
    case 1:
        return Important;
    case 2:
        return Normal;
    default:
        return Notice;
    }
}

// The two level scales run in opposite directions: stored level 4 is Alarm, whereas plan level 0
// is. On false the counter argument is left unwritten, so callers must test the result first.
bool AlarmLevelStatistic::counterForStoredLevel(int level, Counter &counter)
{
    static const Counter kByStoredLevel[] = {Total, Notice, Normal, Important, Alarm};
    if (level < 0 || level > 4)
        return false;
    counter = kByStoredLevel[level];
    return true;
}

void AlarmLevelStatistic::countAlarm(int deviceId, int channel, int alarmType)
{
    // With no level source the level is -1, which counts as a notice.
    const int level = m_levelSource ? m_levelSource(alarmType, deviceId, channel) : -1;
    ++m_counts[counterForPlanLevel(level)];
    ++m_counts[Total];
    emit countsChanged();
}

void AlarmLevelStatistic::onSlotLevelStatisticUpdate(int level, int changed)
{
    Counter counter;
    if (!counterForStoredLevel(level, counter))
        return;
    // A count of 2 corrected by -5 becomes 0, not -3.
    m_counts[counter] = qMax(0, m_counts[counter] + changed);
    emit countsChanged();
}
