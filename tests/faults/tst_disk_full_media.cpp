// The media files the recorder's library writes for the client, on a full
// disk (a file-size limit on this process, which hosts the simulated library):
// a download whose file could not be written whole is not listed as finished,
// says it failed, leaves no half file behind its name, and downloads whole once
// there is room again; a capture that could not be written leaves no half
// picture, and the next one with room is written.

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
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "widgets/PushButton.h"
#include "shell/SkinButtonWidget.h"

#include "VellixSim.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

int finishedRows()
{
    VideoDownDBInfo filter;
    VideoDownDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getVideoDownload(filter, &rows, count);
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return count;
}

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

private:
    InProcessClient client;
};

void DiskFullMediaTest::initTestCase()
{
    QVERIFY(client.start("disk-full-media"));
}

void DiskFullMediaTest::captureOnAFullDiskLeavesNoHalfPicture()
{
    MainWindow *window = client.mainWindow();
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                      Qt::LeftButton);
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor);
    DeviceTree *tree = monitor->livePage()->videoPanel()->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(tree), 10000);
    RealTimeScreen *screen = monitor->grid()->screen();
    SingleScreen *first = screen->singleScreen(1);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTRY_COMPARE(monitor->grid()->selectedWnd(), 1);
    QTreeWidgetItem *channel = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !channel; ++it) {
        if (TreeItemKey::kind((*it)->data(0, TreeItemKey::Role).toString()) == TreeItemKey::Channel)
            channel = *it;
    }
    QVERIFY(channel);
    doubleClickItem(tree, channel);
    QTRY_VERIFY_WITH_TIMEOUT(first->isLive(), 10000);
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
    const int rowsBefore = finishedRows();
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
    QCOMPARE(finishedRows(), rowsBefore);
    QCOMPARE(downloads->tasks().count(), 1);
    QCOMPARE(downloads->finishedWidget()->rowCount(), 0);
    QVERIFY(downloads->tasks().at(0).progress < 100);
    QVERIFY2(told.contains(DownloadTaskList::baseName(task)), qPrintable(told));
    QVERIFY(!QFileInfo::exists(file));

    // With room again the same task downloads whole.
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 40000);
    QCOMPARE(finishedRows(), rowsBefore + 1);
    QCOMPARE(QFileInfo(file).size(), 256 + 1024 * (task.start.secsTo(task.end) + 1) + 16);
    QCOMPARE(client.boxTitles(), QStringList());
    Faults::recordFigures(QStringLiteral("disk full: download"),
                          QStringLiteral("failed download not listed, no row, no half file at its name, told; "
                                         "whole with room again"),
                          QStringLiteral("limit 256 KiB; told \"%1\"").arg(told));
}

QTEST_MAIN(DiskFullMediaTest)
#include "tst_disk_full_media.moc"
