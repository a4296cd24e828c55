/*
 * Checks how old log rows are cleared, from the configured retention value down to the rows left
 * in the database. Two table-driven tests cover the pure rules: how a setting becomes a number of
 * days, and when a timestamp counts as expired. The others write the setting to config.ini, run a
 * clear against a fixed date and look at the result: the surviving rows, a database file that was
 * not created, or a logged warning.
 */
#include "db/ClearLogs.h"
#include "db/SqlNlogDatabase.h"

#include "records/SharedRecords.h"
#include "nlog_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name.
class ClearLogsTest : public QObject
{
    Q_OBJECT

private slots:
    void keepDays_data();
    void keepDays();
    void expiry_data();
    void expiry();
    void clearRemovesExactlyTheOlderRows_data();
    void clearRemovesExactlyTheOlderRows();
    void keepEverythingTouchesNothing();
    void missingTableIsReported();
};

namespace {

// A fixed date keeps the row ages stable whenever the tests run; with 7 days kept, the oldest
// surviving day is 2024-05-13.
const QDate Today(2024, 5, 20);

void writeLogKeep(const QVariant &value)
{
    // The path is relative, so the file lands in the directory current at the call; both callers
    // construct their fixture or folder before calling. The destructor writes pending changes, so
    // the value is on disk before a clear starts.
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    if (value.isValid())
        settings.setValue(QStringLiteral("system/logkeep"), value);
    else
        settings.remove(QStringLiteral("system/logkeep"));
}

QString daysAgo(int days, const char *time = "23:59:59")
{
    return Today.addDays(-days).toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

} // namespace

// Values 0 to 4 act as choices from a fixed list, larger ones are taken as the number of days
// itself, and any negative becomes -1.
void ClearLogsTest::keepDays_data()
{
    QTest::addColumn<int>("logKeep");
    QTest::addColumn<int>("days");
    QTest::newRow("7 days") << 0 << 7;
    QTest::newRow("15 days") << 1 << 15;
    QTest::newRow("30 days") << 2 << 30;
    QTest::newRow("60 days") << 3 << 60;
    QTest::newRow("90 days") << 4 << 90;
    QTest::newRow("keep everything") << -1 << -1;
    QTest::newRow("other negative keeps everything") << -3 << -1;
    QTest::newRow("larger value is days") << 10 << 10;
}

void ClearLogsTest::keepDays()
{
    QFETCH(int, logKeep);
    QFETCH(int, days);
    QCOMPARE(ClearLogs::keepDays(logKeep), days);
}

// The day exactly the given number of days back is still kept, whatever the time: on 2024-05-08
// with 7 days, 2024-05-01 stays, and a day later it expires. Text that is not a real date and time
// in the stored format counts as expired, even when its date is today.
void ClearLogsTest::expiry_data()
{
    QTest::addColumn<QString>("alarmTime");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("expired");
    QTest::newRow("last second of the kept day") << "2024-05-01 23:59:59" << QDate(2024, 5, 8) << 7 << false;
    QTest::newRow("day after the kept day") << "2024-05-01 23:59:59" << QDate(2024, 5, 9) << 7 << true;
    QTest::newRow("first second, day after") << "2024-05-01 00:00:00" << QDate(2024, 5, 9) << 7 << true;
    QTest::newRow("written today, 7 days") << "2024-05-09 08:00:00" << QDate(2024, 5, 9) << 7 << false;
    QTest::newRow("written today, 90 days") << "2024-05-09 08:00:00" << QDate(2024, 5, 9) << 90 << false;
    QTest::newRow("across a year") << "2023-12-30 12:00:00" << QDate(2024, 1, 7) << 7 << true;
    QTest::newRow("empty text") << "" << QDate(2024, 5, 9) << 90 << true;
    QTest::newRow("date only") << "2024-05-09" << QDate(2024, 5, 9) << 90 << true;
    QTest::newRow("slashes") << "2024/05/09 08:00:00" << QDate(2024, 5, 9) << 90 << true;
    QTest::newRow("no such day") << "2024-02-30 08:00:00" << QDate(2024, 3, 1) << 90 << true;
}

void ClearLogsTest::expiry()
{
    QFETCH(QString, alarmTime);
    QFETCH(QDate, today);
    QFETCH(int, days);
    QFETCH(bool, expired);
    QCOMPARE(ClearLogs::isExpired(alarmTime, today, days), expired);
}

void ClearLogsTest::clearRemovesExactlyTheOlderRows_data()
{
    QTest::addColumn<QVariant>("logKeep");
    QTest::addColumn<QStringList>("kept");

    // Ordered from newest to oldest, so each expected result is a prefix: mid(0, 4) holds the rows
    // aged 0, 7, 8 and 10 days.
    const QStringList all = {daysAgo(0, "00:00:00"), daysAgo(7), daysAgo(8, "23:59:59"), daysAgo(10, "00:00:00"),
                             daysAgo(11), daysAgo(90), daysAgo(91)};
    QTest::newRow("missing key keeps 7 days") << QVariant() << QStringList(all.mid(0, 2));
    QTest::newRow("0 keeps 7 days") << QVariant(0) << QStringList(all.mid(0, 2));
    QTest::newRow("10 keeps 10 days") << QVariant(10) << QStringList(all.mid(0, 4));
    QTest::newRow("4 keeps 90 days") << QVariant(4) << QStringList(all.mid(0, 6));
    // Unreadable times survive only here, because nothing is deleted; every limited retention
    // removes them.
    QTest::newRow("-1 keeps everything") << QVariant(-1) << (all + QStringList{"", "garbage"});
}

void ClearLogsTest::clearRemovesExactlyTheOlderRows()
{
    QFETCH(QVariant, logKeep);
    QFETCH(QStringList, kept);
    NlogTestStore fixture;
    writeLogKeep(logKeep);
    const QStringList times = {daysAgo(0, "00:00:00"), daysAgo(7), daysAgo(8, "23:59:59"), daysAgo(10, "00:00:00"),
                               daysAgo(11), daysAgo(90), daysAgo(91), "", "garbage"};
    for (const QString &time : times) {
        SysLogDBInfo entry;
        entry.type = 1001;
        copyFixedText(entry.alarmtime, time);
        copyFixedText(entry.user, "admin");
        QVERIFY(fixture.store->addSystemLog(entry));
    }

    {
        // The inner scope destroys the object first, since the check below expects its named
        // connection to be gone by then.
        ClearLogs clearLogs;
        clearLogs.clear(Today);
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("clearlogs")));

    QStringList left;
    for (const SysLogDBInfo &row : fixture.fetch(&SqlNlogDatabase::getSystemLog))
        left << QString::fromUtf8(row.alarmtime);
    // Both lists are sorted because the order of the fetched rows is not under test.
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
}

void ClearLogsTest::keepEverythingTouchesNothing()
{
    TestDataFolder folder;
    writeLogKeep(-1);
    {
        ClearLogs clearLogs;
        clearLogs.clear(Today);
    }
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("qellogs.db"))));
}

void ClearLogsTest::missingTableIsReported()
{
    TestDataFolder folder;
    // The expectation must be set before the clear; the test fails if the warning never arrives.
    // No retention is written here, and a missing key means 7 days, so a deletion is attempted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Clearlogs_delete_error!")));
    ClearLogs clearLogs;
    clearLogs.clear(Today);
}

QTEST_GUILESS_MAIN(ClearLogsTest)
#include "tst_nlog_clearlogs.moc"
