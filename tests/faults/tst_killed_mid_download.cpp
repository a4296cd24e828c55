// A client killed (SIGKILL) while it downloads a recording: after the kill
// the part it wrote is not listed as a finished download, no finished row was
// stored for it, and every store passes SQLite's check. The download runs in
// a child process (this program again, in a child role) that is the client
// itself, logged in to the simulated site of its data folder.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "widgets/PushButton.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// The client in the current folder downloads an hour of channel 1, telling
// "file <path>" and then each progress it shows, until it is killed.
int downloadUntilKilled()
{
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("killed-mid-download").toUtf8());
    initWidgetResources();
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    ClientSession session;
    if (!Faults::startSession(session))
        return 2;
    MainWindow *window = session.mainWindow();
    QElapsedTimer waited;
    waited.start();
    while (CCommon::Instance()->getDeviceStatus(1) != 1 && waited.elapsed() < 20000)
        QTest::qWait(50);
    window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    if (!frame)
        return 3;
    VideoDownloadWidget *downloads = frame->playbackWidget()->deviceSearch()->downloadWidget();
    const QDate yesterday = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-1);
    TaskDownInfo task;
    task.deviceId = QStringLiteral("1");
    task.channel = 1;
    task.start = QDateTime(yesterday, QTime(10, 0));
    task.end = task.start.addSecs(3600);
    task.filePath = DownloadFolder::current();
    downloads->newDownloadTask(task);
    Faults::tell("file " + QFile::encodeName(DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(task)
                                     + QLatin1String(".dav")));
    downloads->onSlotStartAll();
    int told = -1;
    for (;;) {
        QTest::qWait(20);
        const int progress = downloads->tasks().isEmpty() ? -1 : downloads->tasks().at(0).progress;
        if (progress != told) {
            told = progress;
            Faults::tell(QByteArray::number(progress));
        }
    }
}

int runDownloadChild(const QByteArray &role)
{
    if (role == "download")
        return downloadUntilKilled();
    return 2;
}

} // namespace

class KilledMidDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void partialDownloadIsNotListedAsFinished();
};

void KilledMidDownloadTest::partialDownloadIsNotListedAsFinished()
{
    TestDataFolder folder;
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(folder.path()));
    // Kill at a different point of the download in the full form.
    const int killAt = Faults::fullForm() ? 60 : 15;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Faults::kChildRole), QStringLiteral("download"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    QString file;
    int progress = -1;
    QElapsedTimer waited;
    waited.start();
    while (progress < killAt && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(50);
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("file "))
                file = QFile::decodeName(line.mid(5));
            else
                progress = line.toInt();
        }
    }
    const qint64 killed = child.processId();
    ::kill(pid_t(killed), SIGKILL);
    child.waitForFinished(10000);
    releaseKilledClientInstance(instanceKeyOf("killed-mid-download", killed));
    QVERIFY2(progress >= killAt && progress < 100, qPrintable(QStringLiteral("progress %1").arg(progress)));
    QVERIFY(!file.isEmpty());
    // The part written before the kill is on disk ...
    QVERIFY(QFileInfo::exists(file));
    const qint64 partSize = QFileInfo(file).size();

    // ... and the next start lists no finished download.
    for (const QString &store : Faults::storeFiles(folder.path()))
        QCOMPARE(Faults::integrity(store), QStringLiteral("ok"));
    QCOMPARE(Faults::finishedRows(), 0);
    {
        // What the download window's finished page shows at the next start.
        DownloadFinishedWidget finished;
        finished.loadDownloaded();
        QCOMPARE(finished.rowCount(), 0);
    }
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    Faults::recordFigures(QStringLiteral("killed mid download"),
                          QStringLiteral("partial file not listed as finished, no finished row, integrity_check"),
                          QStringLiteral("killed at %1%; part on disk %2 bytes; finished rows 0; stores %3 ok")
                              .arg(progress)
                              .arg(partSize)
                              .arg(Faults::storeFiles(folder.path()).size()));
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(Faults::kChildRole);
    QApplication application(argc, argv);
    if (!role.isEmpty())
        return runDownloadChild(role);
    KilledMidDownloadTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_mid_download.moc"
