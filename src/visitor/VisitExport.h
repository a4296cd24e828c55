#pragma once
// Writing visit records into an .xlsx workbook: one row per visit (number,
// name, visit type, time, detail), no header. Runs on any thread; the caller
// may cancel it and follow its progress.

#include "visitor/VisitorRecords.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

namespace VisitExport {

struct Row
{
    int number = 0;
    QString name;
    int passReason = 0;
    QString time;
    QString detail;
};

// The name of a visit type in the workbooks ("Unknown" for any other code).
QString workbookTypeName(int passReason);
// The chosen file name with ".xlsx" appended when it does not end so.
QString withSuffix(const QString &fileName);

struct Progress
{
    std::atomic<int> written{0};
    std::atomic<bool> cancel{false};
};

enum class Result { Saved, Cancelled, Failed };

// Rows already at hand (the page on show).
Result writeRows(const QString &path, const QVector<Row> &rows, Progress &progress);
// Every visit of the filter, streamed from the store file in the data folder
// through a connection of this thread's own.
Result writeAll(const QString &path, const VistorDBInfo &filter, Progress &progress);

} // namespace VisitExport
