#pragma once
// Operation-log exports to .xlsx: order, time, log type, detail and user, one
// line per entry. The writing runs on a worker thread; Export All reads the
// logs store through a connection of the worker's own, page after page.

#include "db/NlogRecords.h"

#include "event/ExportSheet.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace LogExport {

// The words of a log type (1001..1006; "Unknown" for any other).
QString typeText(int type);

using Progress = ExportProgress;

// Writes the entries, numbered from 1, to path; on failure or cancel no file is
// left at path and error says why.
bool writeLogs(const QString &path, const std::vector<SysLogDBInfo> &entries, const Progress &progress,
               QString *error);
// Streams every entry the filter selects, newest first, from the logs store file.
bool writeStoredLogs(const QString &path, const QString &storeFile, const SysLogDBInfo &filter,
                     const Progress &progress, QString *error);

} // namespace LogExport
