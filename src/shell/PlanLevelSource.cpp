#include "shell/PlanLevelSource.h"

#include "plan/EventPlanManage.h"

AlarmLevelStatistic::LevelSource planAlarmLevelSource()
{
    // The plan engine is made on first use, when the first alarm is counted.
    return [](int alarmType, int deviceId, int channel) {
        return EventPlanManage::Instance()->GetAlarmLevel(alarmType, deviceId, channel);
    };
}
