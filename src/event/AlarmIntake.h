#pragma once
// How an alarm notice becomes a stored event: which codes are taken, the
// stored type and sub-type, the stored level from the plan level, the items
// and plate texts of intelligent notices and the pre-alarm snapshot path.
// No widget and no store: the event centre queues what this builds.

#include "records/SharedRecords.h"

#include <QString>

#include <functional>

class DEVICENOTICE;

namespace AlarmIntake {

enum class Route { Drop, Plain, Intelligent };

// By the notice's alarm code: up to 5 and 231-233 plain, 50-230 intelligent.
Route route(int alarmCode);
// Stored type of a plain alarm code (crossing 2 and 3); 0 for none.
int plainStoredType(int alarmCode);
// Stored family type 100-105 of an intelligent code; 0 for none.
int intelligentStoredType(int alarmCode);
// Stored level 4 alarm .. 1 notice from a plan level (-1 and 3 notice).
int storedLevel(int planLevel);

// Seconds since 1970 (local time) of an alarm time text; 0 when it does not read.
qint64 alarmSeconds(const QString &alarmTime);

// "<folder>/pre_<base><suffix>" of a snapshot path, in "/" form.
QString preAlarmPath(const QString &snapshotPath);

// The plan level of (alarm code, device id, 1-based channel).
using LevelLookup = std::function<int(int alarmCode, int deviceId, int channel)>;

// Fills a cleared record from a notice; false (record untouched) for a code
// that is dropped. The notice is only read.
bool buildEventRecord(const DEVICENOTICE &notice, const LevelLookup &levelOf, EventDBInfo &record);

} // namespace AlarmIntake
