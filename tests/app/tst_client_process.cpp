// The built client as its own process: it starts with the automatic login,
// runs, and a SIGTERM ends it through its normal teardown.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LoginAuthenticator.h"

#include <QProcess>
#include <QtTest>

class ClientProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void runsAndEndsCleanlyOnSigterm();
};

void ClientProcessTest::runsAndEndsCleanlyOnSigterm()
{
    TestDataFolder folder;
    seedDataFolder();
    // The stored automatic login lets the child get past the login with nobody to type.
    QVERIFY(storeAutomaticFirstUser());

    // The key goes only into the child's environment; this process keeps the string to read the
    // child's segment from outside.
    const QString key = uniqueInstanceKey("process");
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALVEX_INSTANCE_KEY"), key);
    client.setProcessEnvironment(environment);
    client.setWorkingDirectory(folder.path());
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(qEnvironmentVariable("TALVEX_PROGRAM"), QStringList());
    QVERIFY(client.waitForStarted());

    // The waits go from the claimed segment to the log entry to the folder, so the signal below
    // meets a client that is past its start.
    QTRY_COMPARE_WITH_TIMEOUT(InstanceSegment::read(key), QByteArray("AAA"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(storedLogTypes().contains(1001), 20000);
    // The build-up has run once its folders exist.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder.filePath(QStringLiteral("download"))).isDir(), 20000);
    QCOMPARE(client.state(), QProcess::Running);

    // On Unix this sends SIGTERM. A client that died of the signal itself would be reported as
    // CrashExit, so NormalExit with code 0 shows that the signal was handled.
    client.terminate();
    QVERIFY(client.waitForFinished(30000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(InstanceSegment::read(key), QByteArray());
    QVERIFY(storedLogTypes().contains(1003));
}

QTEST_MAIN(ClientProcessTest)
#include "tst_client_process.moc"
