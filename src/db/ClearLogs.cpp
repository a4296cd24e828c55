/*
 * Deletes log rows older than the configured number of days. clear reads the setting, opens the
 * database, collects the expired ids in one pass, deletes them one by one inside a transaction and
 * closes the database again. Failures are logged and not reported to the caller.
 */
#include "db/ClearLogs.h"

#include "db/ConfigFile.h"
#include "db/DbLogging.h"
#include "db/OperationLog.h"
#include "db/SqliteFile.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

namespace {

const QString ConnectionName = QStringLiteral("clearlogs");

} // namespace

ClearLogs::ClearLogs(QObject *parent) : QObject(parent) {}

ClearLogs::~ClearLogs()
{
    // The member's handle is let go first, since Qt wants no QSqlDatabase copy in use when its
    // connection is removed.
    m_database = QSqlDatabase();
    SqliteFile::remove(ConnectionName);
}

void ClearLogs::connectDB()
{
    m_database = QSqlDatabase();
    m_database = SqliteFile::open(ConnectionName, QStringLiteral("qellogs.db"));
    if (!m_database.isOpen())
        qCWarning(lcDb) << Q_FUNC_INFO << "Clearlogs_open_error!";
}

int ClearLogs::logKeepSetting()
{
    // config.ini of the data folder, read afresh: the settings page may have changed it.
    return ConfigFile().readInt(QStringLiteral("system/logkeep"));
}

// Settings 0 to 4 pick a period from the table, so 2 means 30 days; from 5 up the number is itself
// the days, so 45 means 45.
int ClearLogs::keepDays(int logKeep)
{
    static const int Periods[] = {7, 15, 30, 60, 90};
    if (logKeep >= 0 && logKeep < int(sizeof(Periods) / sizeof(Periods[0])))
        return Periods[logKeep];
    // A negative period would remove even today's entries; keep everything instead.
    if (logKeep < 0)
        return -1;
    return logKeep;
}

// With 7 days, a stamp of 1 March is kept through 8 March and expires on 9 March; one that cannot
// be parsed counts as expired.
bool ClearLogs::isExpired(const QString &alarmTime, const QDate &today, int days)
{
    const QDateTime stamp = OperationLog::parseTime(alarmTime);
    if (!stamp.isValid())
        return true;
    return today > stamp.date().addDays(days);
}

void ClearLogs::clear()
{
    clear(QDate::currentDate());
}

void ClearLogs::clear(const QDate &today)
{
    const int days = keepDays(logKeepSetting());
    if (days < 0)
        return;

    connectDB();
    {
        // Scoped so that the transaction and the queries are gone before the database is closed.
        SqlTransaction transaction(m_database);
        QVector<int> expired;
        {
            QSqlQuery select(m_database);
            select.setForwardOnly(true);
            if (!select.exec(QStringLiteral("select * from table_log"))) {
                qCWarning(lcDb) << Q_FUNC_INFO << "Clearlogs_delete_error!" << select.lastError().text();
            } else {
                while (select.next()) {
                    // Columns go by their position in the table: 4 is the time, 0 the id that the
                    // delete binds.
                    if (isExpired(select.value(4).toString(), today, days))
                        expired << select.value(0).toInt();
                }
            }
        }
        // Deleted after the read so that no row is removed under a running select.
        QSqlQuery remove(m_database);
        if (!expired.isEmpty() && remove.prepare(QStringLiteral("delete from table_log where id=:num"))) {
            for (int id : expired) {
                remove.bindValue(QStringLiteral(":num"), id);
                // One failed delete is logged and the rest still run.
                if (!remove.exec())
                    qCWarning(lcDb) << Q_FUNC_INFO << "Clearlogs_delete_error!" << remove.lastError().text();
            }
        } else if (!expired.isEmpty()) {
            qCWarning(lcDb) << Q_FUNC_INFO << "Clearlogs_delete_error!" << remove.lastError().text();
        }
        if (transaction.isActive() && !transaction.commit())
            qCWarning(lcDb) << Q_FUNC_INFO << "Clearlogs_delete_error!" << m_database.lastError().text();
    }
    m_database.close();
}
