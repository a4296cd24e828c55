#include "shell/PlanLevelSource.h"

#include "plan/EventPlanManage.h"

AlarmLevelStatistic::LevelSource planAlarmLevelSource()
{
    // The main window's build-up makes the plan engine; a bar outside it
    // (tests) makes it here on first use.
    return [](int alarmType, int deviceId, int channel) {
        return EventPlanManage::Instance()->GetAlarmLevel(alarmType, deviceId, channel);
    };
}
