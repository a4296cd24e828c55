#pragma once
// The matching rules between an alarm and the plans, over the engine's three
// lists as they stand: which plan an alarm pushes, and which level it carries.

#include "plan/PlanRecords.h"
#include "plan/WeekSchedule.h"

#include <QList>

class AlarmPlanMatcher
{
public:
    // A device-offline alarm concerns the whole device: it matches a source
    // channel of that device whatever the channel number.
    static constexpr int kDeviceOfflineAlarm = 233;

    AlarmPlanMatcher(const QList<EPDATA> &plans, const QList<EPCHANNEL> &channels, const QList<linkchannel> &links);

    // True when the source channel entry lists this (device, channel number from 1, alarm type).
    static bool covers(const EPCHANNEL &entry, int deviceId, int num, int alarmType);

    // Plan of the first source channel entry that covers the alarm; -1 when none.
    int findPlanIdOfChannel(int deviceId, int num, int alarmType) const;

    // The plan that an alarm pushes: the first covering entry whose plan exists,
    // is enabled, is armed at the alarm's moment and has linked channels.
    int matchPlan(int deviceId, int num, int alarmType, const WeekSchedule::Moment &moment) const;

    // Level of the plan of the first covering entry, whatever its state and
    // schedule; -1 when no entry covers the alarm or its plan is gone.
    int alarmLevel(int alarmType, int deviceId, int num) const;

    const EPDATA *plan(int planId) const;
    int planLevel(int planId) const;
    bool isPlanWithoutLink(int planId) const;
    bool isPlanArmed(int planId, const WeekSchedule::Moment &moment) const;

private:
    const QList<EPDATA> &m_plans;
    const QList<EPCHANNEL> &m_channels;
    const QList<linkchannel> &m_links;
};
