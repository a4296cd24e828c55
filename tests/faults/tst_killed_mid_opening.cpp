// A client killed (SIGKILL) while the door it opened is open: its switch-off
// never went out, so the recorder's door stays open. At the next start of the
// client in that data folder the recorder hears the door switched off as soon
// as it is logged in, and the record of it goes once a logout's reply proves
// the recorder heard it. The door is opened in a child process (this program
// again, in a child role) that is the client itself, logged in to the
// simulated site of its data folder.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "shell/MainWindow.h"
#include "visitor/DoorOutput.h"

#include "VellixSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <csignal>

// Named, not anonymous: the cases of this folder are compiled together.
namespace KilledMidOpening {

const QString kOutputsLeftOn = QStringLiteral("alarmoutputs.json");

// The client in the current folder opens the recorder's door, tells "open"
// once the recorder took the switch-on, and waits to be killed.
int openDoorUntilKilled()
{
    ClientSession session;
    if (!openWithDeviceOnline(session, uniqueInstanceKey("killed-mid-opening")))
        return 2;
    DoorOutput door;
    // Its switch-off never comes: the kill lands inside the opening however
    // long the parent takes to deliver it.
    door.setScheduler([](int, std::function<void()>) {});
    if (door.pulse(QStringLiteral("1")) != DoorOutput::Pulse::Opened)
        return 3;
    Faults::tell("open");
    for (;;)
        QTest::qWait(20);
}

// The recorder's door switches its simulated device heard: {value, heard}.
QList<QPair<int, bool>> doorSwitches()
{
    QByteArray text(1 << 20, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    QList<QPair<int, bool>> switches;
    for (const QJsonValue &entry : QJsonDocument::fromJson(text.constData()).array()) {
        const QJsonObject output = entry.toObject();
        if (output.value(QStringLiteral("id")).toString() == QLatin1String("1") && output.value(QStringLiteral("output")).toInt() == 0)
            switches.append({output.value(QStringLiteral("value")).toInt(), output.value(QStringLiteral("known")).toBool()});
    }
    return switches;
}

} // namespace KilledMidOpening

class KilledMidOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void doorLeftOpenIsShutAtTheNextStart();
};

void KilledMidOpeningTest::doorLeftOpenIsShutAtTheNextStart()
{
    using namespace KilledMidOpening;
    TestDataFolder folder;
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(folder.path()));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Faults::kChildRole), QStringLiteral("open door"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    QByteArray told;
    QElapsedTimer waited;
    waited.start();
    while (told != "open" && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(20);
        while (child.canReadLine() && told != "open")
            told = child.readLine().trimmed();
    }
    // Killed inside the opening.
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    QCOMPARE(told, QByteArray("open"));
    QElapsedTimer opened;
    opened.start();
    // What the killed client knew of the open door is in the data folder, for the operator alone.
    QVERIFY(QFileInfo::exists(kOutputsLeftOn));
    QCOMPARE(QFileInfo(kOutputsLeftOn).permissions() & 0x0077, QFileDevice::Permissions());

    // The next start, in this process: the recorder logs in and hears the door shut.
    ClientSession session;
    QVERIFY(openWithDeviceOnline(session, uniqueInstanceKey("after-mid-opening")));
    QTRY_COMPARE(doorSwitches(), (QList<QPair<int, bool>>{{0, true}}));
    // Kept until an answer of the recorder proves it heard the off: the reply
    // to the logout that follows it.
    QVERIFY(QFileInfo::exists(kOutputsLeftOn));
    DEVICE recorder;
    QVERIFY(CCommon::Instance()->getDevice(&recorder, 1));
    int style = recorder.style.toInt();
    int port = recorder.port;
    CCommon::Instance()->logoutDevice(&style, &port, recorder.ip, QStringLiteral("1"));
    QTRY_VERIFY(!QFileInfo::exists(kOutputsLeftOn));
    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("killed mid door opening"),
                          QStringLiteral("door switched off at the recorder's first login after the restart; "
                                         "record of outputs left on owner-only and cleared"),
                          QStringLiteral("door shut %1 ms after the kill").arg(opened.elapsed()));
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(Faults::kChildRole);
    QApplication application(argc, argv);
    if (role == "open door")
        return KilledMidOpening::openDoorUntilKilled();
    KilledMidOpeningTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_mid_opening.moc"
