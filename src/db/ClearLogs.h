#pragma once
// Removes operation-log entries older than the keep period chosen in the basic
// settings ("system/logkeep"). Runs once per start, through a connection of its
// own to the logs store's file, all deletions in one transaction.

#include <QDate>
#include <QObject>
#include <QSqlDatabase>

class ClearLogs : public QObject
{
    Q_OBJECT

public:
    explicit ClearLogs(QObject *parent = nullptr);
    ~ClearLogs() override;

    void connectDB();
    void clear();
    // The same, judged as of the given day.
    void clear(const QDate &today);

    // Days an entry is kept for a "system/logkeep" value; -1 keeps everything.
    static int keepDays(int logKeep);
    // Whether an entry stamped with this alarmtime text has expired: only its
    // date counts; a text that is not a stored time counts as expired.
    static bool isExpired(const QString &alarmTime, const QDate &today, int days);

private:
    static int logKeepSetting();

    QSqlDatabase m_database;
};
