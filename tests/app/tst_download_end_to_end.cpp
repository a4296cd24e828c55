// The client as main runs it, with the simulated site in real time: a span of
// one channel added to the download window is downloaded once it is started,
// recorded as finished and listed on the finished page; the window closes with
// the client. A client closed or logged out of while a download runs says so
// first and leaves no partial file under the whole span's name.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

} // namespace

class DownloadEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void addedSpanDownloadsAndIsListed_data();
    void addedSpanDownloadsAndIsListed();
};

void DownloadEndToEndTest::addedSpanDownloadsAndIsListed_data()
{
    QTest::addColumn<int>("endingButton");
    QTest::addColumn<int>("queued");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("exitCode");
    const QString running =
        QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted.\n");
    const QString waiting =
        QStringLiteral("2 downloads are waiting to start. They will be removed from the download list.\n");
    const QString exit = QStringLiteral("Exit the program?");
    const QString logout = QStringLiteral("Logout current user?");
    const int restart = int(ClientSession::RestartExitCode);
    QTest::newRow("exit") << int(TitleWidget::CloseButton) << 0 << running + exit << 0;
    // Two more spans of the channel queue behind the running one.
    QTest::newRow("exit-two-queued") << int(TitleWidget::CloseButton) << 2 << running + waiting + exit << 0;
    // Last: a client of this process logs in no more after a logout.
    QTest::newRow("logout") << int(TitleWidget::UserButton) << 0 << running + logout << restart;
}

void DownloadEndToEndTest::addedSpanDownloadsAndIsListed()
{
    QFETCH(int, endingButton);
    QFETCH(int, queued);
    QFETCH(QString, question);
    QFETCH(int, exitCode);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"))}}));

    // Each row's client claims an instance of its own.
    ClientSession session;
    MainWindow *window = openWithDeviceOnline(
        session, uniqueInstanceKey("download-end-to-end") + QLatin1Char('-') + QLatin1String(QTest::currentDataTag()));
    QVERIFY(window);

    // The download window of the playback page's search panel, opened by its button.
    VideoDownloadWidget *downloads = openDownloadWindow(window);
    QVERIFY(downloads);
    const int listedBefore = downloads->finishedWidget()->rowCount();

    TaskDownInfo task = recentDownload(2, 20);
    downloads->newDownloadTask(task);
    QCOMPARE(downloads->tasks().count(), 1);

    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QVERIFY(downloads->tasks().isEmpty());
    QCOMPARE(downloads->finishedWidget()->rowCount(), listedBefore + 1);
    const QString file =
        DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QCOMPARE(downloads->finishedWidget()->rowAt(listedBefore).name, DownloadTaskList::baseName(task));

    // Two hours of another channel take the simulator some twenty seconds.
    TaskDownInfo running = recentDownload(1, 2 * 3600);
    downloads->newDownloadTask(running);
    QStringList partials;
    for (int behind = 1; behind <= queued; ++behind) {
        TaskDownInfo later = running;
        later.end = running.start.addSecs(-(behind - 1) * 2 * 3600);
        later.start = later.end.addSecs(-2 * 3600);
        downloads->newDownloadTask(later);
        partials << DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(later)
                        + QLatin1String(".dav");
    }
    QCOMPARE(downloads->tasks().count(), 1 + queued);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    const QString partial =
        DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(running) + QLatin1String(".dav");
    QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().count() == 1 + queued && downloads->tasks().at(0).progress > 0,
                             15000);
    QVERIFY2(QFile::exists(partial), qPrintable(partial));
    QVERIFY(downloads->tasks().at(0).progress < 100);
    for (int behind = 1; behind <= queued; ++behind)
        QCOMPARE(downloads->tasks().at(behind).state, DownloadTaskList::State::Queued);

    // The operator ends the client, or logs out, from the title bar while it
    // runs: the question says so, and after Yes the download window goes with
    // the client and no partial file stays under the whole span's name.
    QVERIFY(downloads->isVisible());
    const int stopsBefore = simulatorRequests(CMD_STOP_DOWNLOAD).size();
    const int startsBefore = simulatorRequests(CMD_DOWNLOAD_RECORD).size();
    {
        BoxAnswerer yes(QStringLiteral("Yes"));
        QWidget *button = window->titleBar()->systemButton(TitleWidget::SystemButton(endingButton));
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(session.exec(), exitCode);
        QCOMPARE(yes.texts, QStringList{question});
    }
    QVERIFY(!downloads->isVisible());
    // Every task the question named is dropped.
    QVERIFY(downloads->tasks().isEmpty());
    QVERIFY2(!QFile::exists(partial), qPrintable(partial));
    // The device was told to stop: once it has taken the stop, nothing writes the
    // file again; and no queued span was started.
    QTRY_VERIFY(simulatorRequests(CMD_STOP_DOWNLOAD).size() > stopsBefore);
    QCOMPARE(simulatorRequests(CMD_DOWNLOAD_RECORD).size(), startsBefore);
    QVERIFY(!QFile::exists(partial));
    for (const QString &never : qAsConst(partials))
        QVERIFY2(!QFile::exists(never), qPrintable(never));
    // The finished download stays.
    QVERIFY(QFile::exists(file));

    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

QTEST_MAIN(DownloadEndToEndTest)
#include "tst_download_end_to_end.moc"
