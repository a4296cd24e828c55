#pragma once
// What the record and file tests share: times written as text, the day the
// time-line tests draw, the kept-file history and files read back whole.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace PlaybackRecords {

// "yyyy-MM-dd HH:mm:ss" as a local time.
QDateTime at(const char *text);
// The day the time-line tests lay their records on.
extern const QDate kDay;
// The paths of the kept-file history, in the store's order.
QStringList keptPaths();
// The whole file, or nothing when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace PlaybackRecords
