// The media files the recorder's library writes for the client, on a full
// disk (a file-size limit on this process, which hosts the simulated library):
// a download whose file could not be written whole is not listed as finished,
// says it failed, leaves no half file behind its name, and downloads whole once
// there is room again; a capture that could not be written leaves no half
// picture, says so on its window, and the next one with room is written; a
// recording whose file cannot grow ends as a whole file, says so on its
// window, and the next recording with room runs.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "videogrid/DeviceTree.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "live/RealVideoWidget.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/PlaybackWidget.h"
#include "playback/PlayerRules.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"
#include "shell/SkinButtonWidget.h"

#include "VellixSim.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList picturesIn(const QString &folder)
{
    QStringList found;
    QDirIterator files(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

} // namespace

class DiskFullMediaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadOnAFullDiskFails();
    void captureOnAFullDiskLeavesNoHalfPicture();
    void recordingOnAFullDiskEndsWhole();

private:
    // Monitor 1 with window 1 live and the tool bar bound to it.
    void showLiveWindow();

    InProcessClient client;
    RealTimeScreen *m_screen = nullptr;
    SingleScreen *m_first = nullptr;
};

void DiskFullMediaTest::initTestCase()
{
    QVERIFY(client.start("disk-full-media"));
}

void DiskFullMediaTest::showLiveWindow()
{
    MainWindow *window = client.mainWindow();
    // The home page's tile opens the first monitor; once open, its title tab brings it back.
    if (!m_screen)
        QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                          Qt::LeftButton);
    else
        QTest::mouseClick(window->titleBar()->navigationButton(TitleWidget::Real1), Qt::LeftButton);
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor);
    QTRY_VERIFY(monitor->isVisible());
    DeviceTree *tree = monitor->livePage()->videoPanel()->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(tree), 10000);
    m_screen = monitor->grid()->screen();
    m_first = m_screen->singleScreen(1);
    if (!m_first->isLive()) {
        QTest::mousePress(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::mouseRelease(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTRY_COMPARE(monitor->grid()->selectedWnd(), 1);
        QTreeWidgetItem *channel = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !channel; ++it) {
            if (TreeItemKey::kind((*it)->data(0, TreeItemKey::Role).toString()) == TreeItemKey::Channel)
                channel = *it;
        }
        QVERIFY(channel);
        doubleClickItem(tree, channel);
        QTRY_VERIFY_WITH_TIMEOUT(m_first->isLive(), 10000);
    }
    m_screen->BindScreenCtrlBar(1);
    m_screen->showBarSet(1);
}

void DiskFullMediaTest::captureOnAFullDiskLeavesNoHalfPicture()
{
    showLiveWindow();
    RealTimeScreen *screen = m_screen;
    QString folder;
    GlobalDataCenter::instance()->getCaptureFilePath(folder);
    screen->BindScreenCtrlBar(1);
    screen->showBarSet(1);
    QPushButton *capture = screen->toolBar()->button(SingleCtrlBar::Capture);
    {
        const FileSizeLimit full(4096);
        VellixSim_clearLog();
        capture->click();
        QVERIFY(VellixSim_waitIdle(5000) == 1);
        QTRY_VERIFY(VellixSim_requestLog(nullptr, 0) > 0);
        QVERIFY(VellixSim_waitIdle(5000) == 1);
        // The window the operator captured from says the picture was not taken.
        QTRY_VERIFY(m_first->noticeLabel()->isVisible());
        QCOMPARE(m_first->noticeLabel()->text(), QStringLiteral("Capture failed: the picture was not taken!"));
    }
    QCOMPARE(picturesIn(folder), QStringList());
    capture->click();
    QTRY_COMPARE_WITH_TIMEOUT(picturesIn(folder).size(), 1, 10000);
    QVERIFY(QFileInfo(picturesIn(folder).first()).size() > 4096);
    Faults::recordFigures(QStringLiteral("disk full: capture"),
                          QStringLiteral("no half picture left under its name; next capture written"),
                          QStringLiteral("limit 4 KiB; pictures left 0; next %1 bytes")
                              .arg(QFileInfo(picturesIn(folder).first()).size()));
}

void DiskFullMediaTest::downloadOnAFullDiskFails()
{
    MainWindow *window = client.mainWindow();
    window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    DeviceVideoWidget *panel = frame->playbackWidget()->deviceSearch();
    VideoDownloadWidget *downloads = panel->downloadWidget();

    // Half an hour of channel 1: some 1.8 MB, far past the room left.
    const QDate yesterday = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-1);
    TaskDownInfo task;
    task.deviceId = QStringLiteral("1");
    task.channel = 1;
    task.start = QDateTime(yesterday, QTime(10, 0));
    task.end = task.start.addSecs(1800);
    task.filePath = DownloadFolder::current();
    downloads->newDownloadTask(task);
    const QString file = DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(task)
                         + QLatin1String(".dav");
    QTest::mouseClick(panel->downButton(), Qt::LeftButton);
    QTRY_VERIFY(downloads->isVisible());
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    const int rowsBefore = Faults::finishedRows();
    QString told;
    {
        const FileSizeLimit full(256 * 1024);
        QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
        // The library ends the download; the client finds its file incomplete.
        QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().isEmpty()
                                     || downloads->tasks().at(0).state != DownloadTaskList::State::Running,
                                 40000);
        told = downloads->noticeText();
    }
    QCOMPARE(finished.size(), 0);
    QCOMPARE(Faults::finishedRows(), rowsBefore);
    QCOMPARE(downloads->tasks().count(), 1);
    QCOMPARE(downloads->finishedWidget()->rowCount(), 0);
    QVERIFY(downloads->tasks().at(0).progress < 100);
    QVERIFY2(told.contains(DownloadTaskList::baseName(task)), qPrintable(told));
    QVERIFY(!QFileInfo::exists(file));

    // With room again the same task downloads whole.
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 40000);
    QCOMPARE(Faults::finishedRows(), rowsBefore + 1);
    QCOMPARE(QFileInfo(file).size(), 256 + 1024 * (task.start.secsTo(task.end) + 1) + 16);
    QCOMPARE(client.boxTitles(), QStringList());
    Faults::recordFigures(QStringLiteral("disk full: download"),
                          QStringLiteral("failed download not listed, no row, no half file at its name, told; "
                                         "whole with room again"),
                          QStringLiteral("limit 256 KiB; told \"%1\"").arg(told));
}

void DiskFullMediaTest::recordingOnAFullDiskEndsWhole()
{
    showLiveWindow();
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    auto recordings = [&folder] {
        QStringList found;
        QDirIterator files(folder, {QStringLiteral("*.dav")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    };
    const QStringList before = recordings();
    SingleCtrlBar *bar = m_screen->toolBar();
    QPushButton *record = bar->button(SingleCtrlBar::Record);
    record->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_first->isRecording() && bar->isRecordOn(), 10000);
    QTRY_COMPARE(recordings().size(), before.size() + 1);
    QString file;
    for (const QString &path : recordings()) {
        if (!before.contains(path))
            file = path;
    }
    // Some seconds on the disk first.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() >= 256 + 2 * 1024 + 16, 10000);
    qint64 kept = 0;
    {
        // Room for less than one more second.
        const FileSizeLimit full(QFileInfo(file).size() + 100);
        // The recording ends by itself, and its window says why.
        QTRY_VERIFY_WITH_TIMEOUT(!m_first->isRecording(), 10000);
        QVERIFY(!bar->isRecordOn());
        QTRY_VERIFY(m_first->noticeLabel()->isVisible());
        QCOMPARE(m_first->noticeLabel()->text(), QStringLiteral("Recording stopped: its file could not be written!"));
        QVERIFY(VellixSim_waitIdle(5000) == 1);
        kept = QFileInfo(file).size();
    }
    // What stands under its name is a whole recording of the seconds written.
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes.size(), kept);
    QCOMPARE((bytes.size() - 256 - 16) % 1024, 0);
    QVERIFY(bytes.size() >= 256 + 2 * 1024 + 16);
    QCOMPARE(QByteArray(bytes.right(16).constData()), QByteArray("VXDAV:1"));
    int type = 0;
    QVERIFY(PlayerRules::readFileType(file, &type));
    QCOMPARE(recordings().size(), before.size() + 1);

    // With room again the next recording runs, and stops when asked.
    record->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_first->isRecording() && bar->isRecordOn(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(recordings().size(), before.size() + 2, 10000);
    record->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_first->isRecording() && !bar->isRecordOn(), 10000);
    QCOMPARE(client.boxTitles(), QStringList());
    Faults::recordFigures(QStringLiteral("disk full: recording"),
                          QStringLiteral("recording ends itself, told on its window; a whole file under its name; "
                                         "next recording runs"),
                          QStringLiteral("limit its size + 100 B; kept %1 bytes (%2 s)")
                              .arg(kept)
                              .arg((kept - 256 - 16) / 1024));
}

QTEST_MAIN(DiskFullMediaTest)
#include "tst_disk_full_media.moc"
