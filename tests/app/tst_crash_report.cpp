/*
 * Each signal is raised in a forked child, because it has to end the process that takes it. The
 * child installs CrashReport and raises; the parent waits, checks that the same signal ended the
 * child, then reads the report from the folder both share. That folder must therefore exist before
 * the fork.
 */
#include "app/CrashReport.h"

#include "TestDataFolder.h"

#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class CrashReportTest : public QObject
{
    Q_OBJECT

private slots:
    void crashWritesReportAndReraises_data();
    void crashWritesReportAndReraises();
    void noMarkerNoReport();
};

void CrashReportTest::crashWritesReportAndReraises_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("segmentation fault") << int(SIGSEGV) << QByteArray("SIGSEGV");
    QTest::newRow("abort") << int(SIGABRT) << QByteArray("SIGABRT");
    QTest::newRow("floating point") << int(SIGFPE) << QByteArray("SIGFPE");
}

void CrashReportTest::crashWritesReportAndReraises()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, name);
    TestDataFolder folder;
    const pid_t child = fork();
    if (child == 0) {
        CrashReport::install();
        raise(signalNumber);
        // Reached only if raise() returns, and WIFSIGNALED is then false in the parent. _exit()
        // keeps the child from running destructors and the remaining tests.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signalNumber);

    QFile report(folder.filePath(QStringLiteral("123.dmp")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    QVERIFY(text.contains("signal: " + name));
    QVERIFY(text.contains("backtrace:"));
    QCOMPARE(report.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QVERIFY(CrashReport::takePendingReport());
    // The first call takes the pending report, so an immediate second one finds none.
    QVERIFY(!CrashReport::takePendingReport());
}

void CrashReportTest::noMarkerNoReport()
{
    TestDataFolder folder;
    QVERIFY(!CrashReport::takePendingReport());
}

QTEST_GUILESS_MAIN(CrashReportTest)
#include "tst_crash_report.moc"
