#include "shell/PlanLevelSource.h"

AlarmLevelStatistic::LevelSource planAlarmLevelSource()
{
    // No plan engine in this build yet: every alarm counts as uncovered.
    return [](int, int, int) { return -1; };
}
