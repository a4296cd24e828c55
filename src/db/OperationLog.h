#pragma once
// Operation-log entries: the type codes, the texts each writer stores, and the
// fixed time form shared by every time column of the logs store.

#include "db/NlogRecords.h"

#include <QDateTime>
#include <QString>

class OperationLog
{
public:
    enum Type {
        Login = 1001,
        Logout = 1002,
        Shutdown = 1003,
        VideoDownload = 1004,
        PtzControl = 1005,
        PlanConfiguration = 1006,
    };

    // Time texts are local wall-clock time in this form, so text order is time order.
    static QString timeFormat() { return QStringLiteral("yyyy-MM-dd hh:mm:ss"); }
    static QString timeText(const QDateTime &moment) { return moment.toString(timeFormat()); }
    // A stored time text as a wall-clock moment (in UTC so no daylight-saving rule
    // can shift or void it); invalid unless the text has exactly the stored form.
    static QDateTime parseTime(const QString &text);

    // The entry's text in the language in use: %1 the user, %2 the new item.
    // Empty for an unknown type.
    static QString text(int type, const QString &user, const QString &item = QString());

    // A cleared row of the given type stamped now, ready for addSystemLog.
    static SysLogDBInfo entry(int type, const QString &user, const QString &item = QString());
    // Writes such a row into the logs store; the id is returned, 0 on failure.
    static int write(int type, const QString &user, const QString &item = QString());
};
