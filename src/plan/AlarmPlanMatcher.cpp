/*
 * Answers plan questions by linear search through three lists that it holds by reference. Results
 * follow the lists' current contents, and list order decides between several matches. The lists
 * must outlive the matcher.
 */
#include "plan/AlarmPlanMatcher.h"

AlarmPlanMatcher::AlarmPlanMatcher(const QList<EPDATA> &plans, const QList<EPCHANNEL> &channels,
                                   const QList<linkchannel> &links)
    : m_plans(plans), m_channels(channels), m_links(links)
{
}

bool AlarmPlanMatcher::covers(const EPCHANNEL &entry, int deviceId, int num, int alarmType)
{
    if (entry.DeviceId != deviceId || entry.AlarmType != alarmType)
        return false;
    // An entry for device 5, channel 1, type 233 covers an offline alarm with channel 7; for type
    // 2 the channels would have to be equal.
    return entry.Num == num || alarmType == kDeviceOfflineAlarm;
}

int AlarmPlanMatcher::findPlanIdOfChannel(int deviceId, int num, int alarmType) const
{
    for (const EPCHANNEL &entry : m_channels) {
        if (covers(entry, deviceId, num, alarmType))
            return entry.parentSN;
    }
    return -1;
}

int AlarmPlanMatcher::matchPlan(int deviceId, int num, int alarmType, const WeekSchedule::Moment &moment) const
{
    // A covering entry whose plan fails a test does not end the search. If entries lead to plans 3
    // (disabled) and 8 (enabled, armed, linked), the result is 8, while findPlanIdOfChannel gives
    // 3.
    for (const EPCHANNEL &entry : m_channels) {
        if (!covers(entry, deviceId, num, alarmType))
            continue;
        const EPDATA *candidate = plan(entry.parentSN);
        if (!candidate || candidate->Active == 0 || !WeekSchedule::isArmed(candidate->Time, moment))
            continue;
        if (isPlanWithoutLink(candidate->ID))
            continue;
        return candidate->ID;
    }
    return -1;
}

int AlarmPlanMatcher::alarmLevel(int alarmType, int deviceId, int num) const
{
    const int planId = findPlanIdOfChannel(deviceId, num, alarmType);
    return planId == -1 ? -1 : planLevel(planId);
}

// The pointer leads into the caller's list, so use it before that list changes.
const EPDATA *AlarmPlanMatcher::plan(int planId) const
{
    for (const EPDATA &candidate : m_plans) {
        if (candidate.ID == planId)
            return &candidate;
    }
    return nullptr;
}

int AlarmPlanMatcher::planLevel(int planId) const
{
    const EPDATA *found = plan(planId);
    return found ? found->Level : -1;
}

bool AlarmPlanMatcher::isPlanWithoutLink(int planId) const
{
    if (planId == -1)
        return true;
    for (const linkchannel &link : m_links) {
        if (link.parentSN == planId)
            return false;
    }
    return true;
}

bool AlarmPlanMatcher::isPlanArmed(int planId, const WeekSchedule::Moment &moment) const
{
    const EPDATA *found = plan(planId);
    return found && WeekSchedule::isArmed(found->Time, moment);
}
