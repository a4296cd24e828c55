// A client killed (SIGKILL) while the door it opened is open: its switch-off
// never went out, so the recorder's door stays open. At the next start of the
// client in that data folder the recorder hears the door switched off once
// it is logged in and the killed client's opening has had its time and
// margin (a running client can't tell it from a killed one before); nothing
// the recorder says proves it heard the off, so it goes again a fixed number
// of times, and the record of it stays until then. The door is opened in a
// child process (this program
// again, in a child role) that is the client itself, logged in to the
// simulated site of its data folder. Meanwhile a second client on the same
// folder (an instance key of its own) may have had its own switch-on refused
// by its library and ended: the first client's owed off survives its writes.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/DeviceRequests.h"
#include "core/SwitchedOnOutputs.h"
#include "shell/MainWindow.h"
#include "visitor/DoorOutput.h"

#include "VellixSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <csignal>

// Named, not anonymous: the cases of this folder are compiled together.
namespace KilledMidOpening {

const QString kOutputsLeftOn = QStringLiteral("alarmoutputs.json");

// The client in the current folder opens the recorder's door, tells "open"
// once the recorder took the switch-on; told "again" on its input, opens it
// again and tells "open again"; and waits to be killed.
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
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 4;
    if (input.readLine().trimmed() == "again") {
        if (door.pulse(QStringLiteral("1")) != DoorOutput::Pulse::Opened)
            return 5;
        Faults::tell("open again");
    }
    for (;;)
        QTest::qWait(20);
}

// A second client on the folder, whose library refuses its switch-on: the
// door opens nowhere, its off goes, and it ends as the client does on quit.
int refusedOpeningThenQuit()
{
    ClientSession session;
    if (!openWithDeviceOnline(session, uniqueInstanceKey("refused-opening")))
        return 2;
    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
    DoorOutput door;
    if (door.pulse(QStringLiteral("1")) == DoorOutput::Pulse::Opened)
        return 3;
    Faults::settleSimulator();
    tearDownSession(session);
    releaseStores();
    return 0;
}

// Starts this program in the given child role in the current folder.
void startChild(QProcess &child, const QString &role)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Faults::kChildRole), role);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
}

// Waits up to a minute for the child to tell that line.
bool toldBy(QProcess &child, const QByteArray &line)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(20);
        while (child.canReadLine()) {
            if (child.readLine().trimmed() == line)
                return true;
        }
    }
    return false;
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
    void doorLeftOpenIsShutAtTheNextStart_data();
    void doorLeftOpenIsShutAtTheNextStart();
};

void KilledMidOpeningTest::doorLeftOpenIsShutAtTheNextStart_data()
{
    QTest::addColumn<bool>("secondClient");
    QTest::newRow("one client") << false;
    QTest::newRow("a second client's switch-on refused meanwhile") << true;
}

void KilledMidOpeningTest::doorLeftOpenIsShutAtTheNextStart()
{
    using namespace KilledMidOpening;
    QFETCH(bool, secondClient);
    TestDataFolder folder;
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(folder.path()));

    QProcess child;
    startChild(child, QStringLiteral("open door"));
    QVERIFY(child.waitForStarted());
    QVERIFY2(toldBy(child, "open"), qPrintable(QStringLiteral("the client ended with %1").arg(child.exitCode())));
    if (secondClient) {
        QProcess second;
        startChild(second, QStringLiteral("refused opening"));
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(second.exitCode(), 0);
        // Whatever the second client left, the first opens again.
        QFile::remove(kOutputsLeftOn);
        child.write("again\n");
        QVERIFY(toldBy(child, "open again"));
    } else {
        child.write("\n");
    }
    // Killed inside the opening.
    const qint64 killed = child.processId();
    ::kill(pid_t(killed), SIGKILL);
    child.waitForFinished(10000);
    releaseKilledClientInstance(instanceKeyOf("killed-mid-opening", killed));
    QElapsedTimer opened;
    opened.start();
    // What the killed client knew of the open door is in the data folder, for the operator alone.
    QVERIFY(QFileInfo::exists(kOutputsLeftOn));
    QCOMPARE(QFileInfo(kOutputsLeftOn).permissions() & 0x0077, QFileDevice::Permissions());

    // The next start, in this process: the recorder logs in and hears the door shut.
    ClientSession session;
    QVERIFY(openWithDeviceOnline(session, uniqueInstanceKey("after-mid-opening")));
    QTRY_VERIFY_WITH_TIMEOUT(!doorSwitches().isEmpty(), SwitchedOnOutputs::kLeaseBoundMs + 30000);
    const qint64 shutMs = opened.elapsed();
    // No reply to the off proves the recorder heard it: it goes again a
    // fixed number of times, past the bound of a link dead unnoticed, and
    // no more; then nothing is kept.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(kOutputsLeftOn),
                             DeviceRequests::kOffRepeatMs * (DeviceRequests::kOffRepeats + 2));
    const QList<QPair<int, bool>> offs = doorSwitches();
    QCOMPARE(offs.size(), 1 + DeviceRequests::kOffRepeats);
    QCOMPARE(offs.count({0, true}), offs.size());
    DEVICE recorder;
    QVERIFY(CCommon::Instance()->getDevice(&recorder, 1));
    int style = recorder.style.toInt();
    int port = recorder.port;
    CCommon::Instance()->logoutDevice(&style, &port, recorder.ip, QStringLiteral("1"));
    Faults::settleSimulator();
    QCOMPARE(doorSwitches(), offs);
    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(secondClient ? QStringLiteral("killed mid door opening, a second client on the folder")
                                       : QStringLiteral("killed mid door opening"),
                          QStringLiteral("door switched off after the restart once the killed client's opening had "
                                         "had its time; record of outputs left on owner-only, settled once the off's "
                                         "repeats ran out"),
                          QStringLiteral("door shut %1 ms after the kill").arg(shutMs));
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(Faults::kChildRole);
    QApplication application(argc, argv);
    if (role == "open door")
        return KilledMidOpening::openDoorUntilKilled();
    if (role == "refused opening")
        return KilledMidOpening::refusedOpeningThenQuit();
    KilledMidOpeningTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_mid_opening.moc"
