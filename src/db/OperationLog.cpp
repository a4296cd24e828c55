/*
 * Builds operation-log rows and hands them to the logs store. A type picks a sentence from a fixed
 * table, which is translated and filled with the user and item; entry() adds the current time, and
 * write() stores the row. parseTime() reads stored time texts back strictly.
 */
#include "db/OperationLog.h"

#include "db/SqlNlogDatabase.h"
#include "records/SharedRecords.h"

#include <QCoreApplication>

namespace {

// `source` is the untranslated sentence; translation happens on each use in text().
struct LogText
{
    int type;
    const char *source;
};

// The context "OperationLog" must match the one passed to translate(), or the lookup finds no
// translation.
const LogText LogTexts[] = {
    {OperationLog::Login, QT_TRANSLATE_NOOP("OperationLog", "user %1 succeed to login system!")},
    {OperationLog::Logout, QT_TRANSLATE_NOOP("OperationLog", "user %1 succeed to logout system!")},
    {OperationLog::Shutdown, QT_TRANSLATE_NOOP("OperationLog", "user %1 succeed to shutdown the app!")},
    {OperationLog::VideoDownload, QT_TRANSLATE_NOOP("OperationLog", "user %1 add new download(%2) task!")},
    {OperationLog::PtzControl, QT_TRANSLATE_NOOP("OperationLog", "user %1 add new preSet point(%2)!")},
    {OperationLog::PlanConfiguration, QT_TRANSLATE_NOOP("OperationLog", "user %1 add new plan config(%2)!")},
};

} // namespace

QDateTime OperationLog::parseTime(const QString &text)
{
    // Ten characters of date, a space and eight of time make 19; any other length or separator
    // gives an invalid result.
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return QDateTime();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // UTC has no daylight-saving jumps, so adding or subtracting seconds never skips or repeats an
    // hour.
    return QDateTime(date, time, Qt::UTC);
}

// A type not in the table gives a null string; the item is dropped when the sentence has no "%2".
QString OperationLog::text(int type, const QString &user, const QString &item)
{
    for (const LogText &entry : LogTexts) {
        if (entry.type != type)
            continue;
        const QString translated = QCoreApplication::translate("OperationLog", entry.source);
        // One multi-argument call, so a "%2" inside a user name stays literal.
        return translated.contains(QLatin1String("%2")) ? translated.arg(user, item) : translated.arg(user);
    }
    return QString();
}

SysLogDBInfo OperationLog::entry(int type, const QString &user, const QString &item)
{
    SysLogDBInfo row;
    row.type = type;
    copyFixedText(row.alarmtime, timeText(QDateTime::currentDateTime()));
    copyFixedText(row.user, user);
    copyFixedText(row.log, text(type, user, item));
    return row;
}

// The row's id starts at 0, so a non-zero result is one that addSystemLog() put there; 0 also
// reports failure.
int OperationLog::write(int type, const QString &user, const QString &item)
{
    SysLogDBInfo row = entry(type, user, item);
    return SqlNlogDatabase::instance()->addSystemLog(row) ? row.id : 0;
}
