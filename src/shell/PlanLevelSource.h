#pragma once
// Where the status bars take an alarm's level from: the plan engine.

#include "shell/AlarmLevelStatistic.h"

AlarmLevelStatistic::LevelSource planAlarmLevelSource();
