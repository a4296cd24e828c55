// The media files the recorder's library writes for the client, on a full
// disk (a file-size limit on this process, which hosts the simulated library):
// a download whose file could not be written whole is not listed as finished,
// says it failed, leaves no half file behind its name, and downloads whole once
// there is room again.

#include "faults_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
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
#include "shell/PushButton.h"
#include "shell/SkinButtonWidget.h"

#include "VellixSim.h"

#include <QFileInfo>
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

} // namespace

class DiskFullMediaTest : public QObject
{
    Q_OBJECT

private slots:
    void downloadOnAFullDiskFails();
};

void DiskFullMediaTest::downloadOnAFullDiskFails()
{
    InProcessClient client;
    QVERIFY(client.start("disk-full-media"));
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
