// A client killed (SIGKILL) while the event detail saves the minute around an
// alarm leaves the part it wrote in the staging folder; the next start in the
// same data folder removes it, while the save another running client makes in
// that folder goes on untouched. Each client is this program again, in a child
// role, logged in to its own simulated recorder whose clock stands still, so
// that its save stays under way until it is killed.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "event/EventCenterWidget.h"
#include "event/EventDetailWidget.h"
#include "event/EventPlayWidget.h"
#include "event/StagedDownload.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const char kChannelVariable[] = "TALVEX_SAVE_CHANNEL";

// Files and folders.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The client in the current folder saves the minute around an alarm of ten
// minutes ago on the channel it is given, tells "staged <path>" once the part
// is in the staging folder, and waits to be killed.
int saveUntilKilled()
{
    const int channel = qEnvironmentVariableIntValue(kChannelVariable);
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("killed-mid-save").toUtf8());
    initWidgetResources();
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    ClientSession session;
    if (!Faults::startSession(session))
        return 3;
    QElapsedTimer waited;
    waited.start();
    while (CCommon::Instance()->getDeviceStatus(1) != 1 && waited.elapsed() < 20000)
        QTest::qWait(50);
    auto *centre = qobject_cast<EventCenterWidget *>(session.mainWindow()->workArea(TitleWidget::EventCenter).widget);
    if (!centre)
        return 4;
    EventDBInfo event;
    event.id = 1;
    event.dev = 1;
    event.chan = channel;
    event.alarmtype = 3;
    const QByteArray time = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000 - 600)
                                .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                .toLatin1();
    qstrncpy(event.alarmtime, time.constData(), sizeof event.alarmtime);
    EventDetailWidget *detail = centre->detail();
    detail->onSlotChangeCurrentEventInfo(event);
    detail->pane()->downloadButton()->click();
    QString videoFolder;
    GlobalDataCenter::instance()->getVideoFilePath(videoFolder);
    const QString part = QStringLiteral("1_%1_").arg(channel - 1);
    const QString staging = StagedDownload::stagingFolderOf(videoFolder);
    for (waited.restart(); waited.elapsed() < 20000;) {
        // The save writes into a folder of its own in the staging folder.
        QDirIterator staged(staging, {part + QLatin1String("*.dav")}, QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
        if (staged.hasNext()) {
            Faults::tell("staged " + QFile::encodeName(staged.next()));
            for (;;)
                QTest::qWait(50);
        }
        QTest::qWait(50);
    }
    return 5;
}

class SavingClient
{
public:
    explicit SavingClient(int channel) : m_channel(channel) {}
    ~SavingClient() { kill(); }

    // Starts the client and waits until its save is under way; the staged file.
    QString start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(Faults::kChildRole), QStringLiteral("save"));
        environment.insert(QString::fromLatin1(kChannelVariable), QString::number(m_channel));
        // The recorder's clock stands still: the download never ends by itself.
        environment.insert(QStringLiteral("VELLIX_SIM_CLOCK"), QStringLiteral("manual"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!m_process.waitForStarted())
            return QString();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000 && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(50);
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("staged "))
                    return QFile::decodeName(line.mid(7));
            }
        }
        qWarning("the saving client on channel %d stopped with %d", m_channel,
                 m_process.state() == QProcess::Running ? -1 : m_process.exitCode());
        return QString();
    }

    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const qint64 killed = m_process.processId();
        ::kill(pid_t(killed), SIGKILL);
        m_process.waitForFinished(10000);
        releaseKilledClientInstance(instanceKeyOf("killed-mid-save", killed));
    }

private:
    int m_channel;
    QProcess m_process;
};

} // namespace

class KilledMidSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void startSweepsTheKilledClientsSaveOnly();
};

void KilledMidSaveTest::startSweepsTheKilledClientsSaveOnly()
{
    TestDataFolder folder;
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(folder.path()));
    SavingClient killed(1);
    const QString leftPath = killed.start();
    QVERIFY(!leftPath.isEmpty());
    SavingClient running(2);
    const QString keptPath = running.start();
    QVERIFY(!keptPath.isEmpty());
    // Each save's folder, and its lock beside it.
    const QString staging = QFileInfo(QFileInfo(leftPath).path()).path();
    const QString left = QFileInfo(QFileInfo(leftPath).path()).fileName();
    const QString kept = QFileInfo(QFileInfo(keptPath).path()).fileName();
    killed.kill();
    // The part and the lock of the killed save stay behind ...
    QVERIFY(QFileInfo::exists(leftPath));
    QVERIFY(entriesOf(staging).contains(left + QLatin1String(".lock")));

    // ... until the next start in this folder, in this process.
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("killed-mid-save").toUtf8());
    initWidgetResources();
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    ClientSession session;
    QVERIFY(Faults::startSession(session));
    QVERIFY(session.mainWindow()->isBuilt());
    QCOMPARE(entriesOf(staging), (QStringList{kept, kept + QLatin1String(".lock")}));
    QVERIFY(QFileInfo::exists(keptPath));

    // Once the other client is gone as well, the next panel that starts sweeps its part too.
    running.kill();
    { EventDetailWidget another; }
    QCOMPARE(entriesOf(staging), QStringList());

    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("killed mid save"),
                          QStringLiteral("the killed client's staged part swept at the next start, a running "
                                         "client's kept"),
                          QStringLiteral("left %1, kept %2").arg(left, kept));
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(Faults::kChildRole);
    QApplication application(argc, argv);
    if (role == "save")
        return saveUntilKilled();
    KilledMidSaveTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_mid_save.moc"
