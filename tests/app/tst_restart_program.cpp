/*
 * Runs the program named by TOVIK_PROGRAM as a child process and judges it from outside, by its
 * exit code and by the time a fake client script writes to a file. One case hands it the process
 * id of a live sleep and compares clock readings; the other starts it with no arguments and
 * expects exit code 2. The environment variable must be set before the test runs.
 */
#include "TestDataFolder.h"

#include <QtTest>

// The restart program must not start the client again before the old client has ended.
class RestartProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void startsClientOnlyAfterTheOldOneEnded();
    void refusesWithoutProgram();
};

void RestartProgramTest::startsClientOnlyAfterTheOldOneEnded()
{
    TestDataFolder folder;
    // The fake client records when it was started, in the working folder.
    const QString client = folder.filePath(QStringLiteral("fake-client.sh"));
    QFile script(client);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ndate +%s%N > started\n");
    script.close();
    // The script is started as a program, so it needs the execute bit, and it is closed first
    // because Linux refuses to run a file still open for writing.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Read before the sleep starts, so the sleep cannot end earlier than this plus 1.5 s; scaled
    // to nanoseconds to match date +%s%N.
    const qint64 oldClientStartNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    QProcess oldClient;
    oldClient.start(QStringLiteral("sleep"), {QStringLiteral("1.5")});
    QVERIFY(oldClient.waitForStarted());

    QProcess tovik;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOVIK_CLIENT_PID"), QString::number(oldClient.processId()));
    environment.insert(QStringLiteral("TALVEX_INSTANCE_KEY"),
                       QStringLiteral("talvex-test-tovik-%1").arg(QCoreApplication::applicationPid()));
    tovik.setProcessEnvironment(environment);
    tovik.setWorkingDirectory(folder.path());
    tovik.start(qEnvironmentVariable("TOVIK_PROGRAM"), {client});
    QVERIFY(tovik.waitForStarted());

    // Waited for first: on Unix an ended child keeps its process id until its parent collects it.
    QVERIFY(oldClient.waitForFinished(5000));
    QVERIFY(tovik.waitForFinished(10000));
    QCOMPARE(tovik.exitCode(), 0);
    // Gives 0 while the file is missing or still empty, so the poll below also covers the moment
    // between its creation and the write.
    const auto startedNs = [&folder] {
        QFile started(folder.filePath(QStringLiteral("started")));
        return started.open(QIODevice::ReadOnly) ? started.readAll().trimmed().toLongLong() : 0;
    };
    QTRY_VERIFY(startedNs() > 0);
    // The old client slept 1.5 s: the new one may not start before that.
    QVERIFY2(startedNs() >= oldClientStartNs + 1400000000LL, "client restarted while the old one was alive");
}

void RestartProgramTest::refusesWithoutProgram()
{
    QProcess tovik;
    tovik.start(qEnvironmentVariable("TOVIK_PROGRAM"), QStringList());
    QVERIFY(tovik.waitForFinished(5000));
    QCOMPARE(tovik.exitCode(), 2);
}

QTEST_GUILESS_MAIN(RestartProgramTest)
#include "tst_restart_program.moc"
