#pragma once
// The where clauses of the logs store's queries and deletions, built from the
// set fields of a row record. Terms are tested in a fixed order per operation.
// Every value is a bound parameter, so names and paths are matched literally,
// quotes included.

#include "db/NlogRecords.h"
#include "db/SqlConditions.h"

#include <QString>
#include <QtGlobal>

namespace NlogFilter {

// The terms of each operation.
SqlConditions role(const RoleDBInfo &filter);
SqlConditions user(const UserDBInfo &filter);
SqlConditions chanRight(const ChanRightDBInfo &filter);
SqlConditions systemLog(const SysLogDBInfo &filter);
SqlConditions videoDownloadQuery(const VideoDownDBInfo &filter);
SqlConditions videoDownloadDeletion(const VideoDownDBInfo &filter);
SqlConditions chanMarkQuery(const ChanMarkDBInfo &filter);
SqlConditions chanMarkDeletion(const ChanMarkDBInfo &filter);
SqlConditions searchHistory(const RecordSearchDBInfo &filter);
SqlConditions keepQuery(const VideoKeepDBInfo &filter);
SqlConditions keepDeletion(const VideoKeepDBInfo &filter);

// Device ids held as doubles are whole numbers, bound as integers.
qint64 deviceIdValue(double devid);
// A LIKE pattern matching every text that starts with the given one.
QString prefixPattern(const QString &prefix);

} // namespace NlogFilter
