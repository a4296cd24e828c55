// The playback page's cut spans as download tasks: the task a cut makes,
// the playback a second cut stops, and a span cut again once downloaded.

#include "core/CCommon.h"
#include "db/ConfigFile.h"
#include "db/PlanViewDatabase.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/RowGeometry.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadTaskList.h"
#include "widgets/GroupPosTree.h"
#include "playback/LocalFilesModel.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalTableWidget.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "players_fixture.h"
#include "shell/BottomWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/ViewWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/PushButton.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

class TestPlaybackPageDownloads : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data();
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting();
    void cutSpanBecomesATaskOnTheShownDate_data();
    void cutSpanBecomesATaskOnTheShownDate();
    void cuttingADownloadedSpanAgainKeepsItsFile();
};

void TestPlaybackPageDownloads::secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data()
{
    QTest::addColumn<int>("minutesBeforeNow");
    QTest::addColumn<bool>("recorded");
    // The search finds only the third hour before now: the handles (25 px, about
    // an hour at this width) stand on it from 150 minutes before now, beside it from 60.
    QTest::newRow("span over a recording") << 150 << true;
    QTest::newRow("span without a recording") << 60 << false;
}

void TestPlaybackPageDownloads::secondCutStopsThePlaybackAndLeavesTheTaskWaiting()
{
    QFETCH(int, minutesBeforeNow);
    QFETCH(bool, recorded);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now.addSecs(-2 * 3600)));
    const QDateTime start = now.addSecs(-minutesBeforeNow * 60);
    QCOMPARE(m_page->timeLine()->hasRecordAt(1, start), recorded);
    const QPoint at(int(bars->xOfTime(start)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    AttentionReader reader;
    operatorDoubleClick(bars, at);
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    reader.texts.clear();

    BridgeFixture::clearLog();
    BoxAnswerer told;
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(!m_page->isCutMode());
    // The selected window's playback is closed, with a task or without.
    const QList<QJsonObject> closes = BridgeFixture::requests(505);
    QCOMPARE(closes.size(), 1);
    QCOMPARE(closes.first().value("p3").toInt(), 0);
    const DownloadTaskList &tasks = panel->downloadWidget()->tasks();
    if (!recorded) {
        QCOMPARE(reader.texts, QStringList{QStringLiteral("No records here!")});
        QCOMPARE(tasks.count(), 0);
        return;
    }
    QCOMPARE(reader.texts, QStringList());
    QCOMPARE(tasks.count(), 1);
    // The span runs past the hour found: the operator is told what it keeps.
    QCOMPARE(told.texts.size(), 1);
    QVERIFY2(told.texts.first().startsWith(QStringLiteral("The records found end at %1: the download keeps ")
                                               .arg(now.addSecs(-2 * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))),
             qPrintable(told.texts.first()));
    // The task waits for the operator's start.
    QCOMPARE(BridgeFixture::requests(510).size(), 0);
    QAbstractItemModel *rows = panel->downloadWidget()->detailWidget()->table()->model();
    QCOMPARE(rows->index(0, 2).data(DownloadTaskModel::StateTextRole).toString(),
             QStringLiteral("Waiting: press start"));
}

void TestPlaybackPageDownloads::cutSpanBecomesATaskOnTheShownDate_data()
{
    // The handles' times as minutes before now (-1: no time); the date they
    // carry does not count, the time line's does. The time line shows the day
    // searched, or a day without records.
    QTest::addColumn<int>("fromMinutes");
    QTest::addColumn<int>("toMinutes");
    QTest::addColumn<bool>("dayWithoutRecords");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("fifty to forty-five minutes ago") << 50 << 45 << false << QString();
    QTest::newRow("reversed") << 45 << 50 << false << "The cut span is not valid!";
    QTest::newRow("empty") << 50 << 50 << false << "The cut span is not valid!";
    QTest::newRow("invalid") << -1 << 45 << false << "The cut span is not valid!";
    QTest::newRow("on a day without records") << 50 << 45 << true << "No records here!";
}

void TestPlaybackPageDownloads::cutSpanBecomesATaskOnTheShownDate()
{
    QFETCH(int, fromMinutes);
    QFETCH(int, toMinutes);
    QFETCH(bool, dayWithoutRecords);
    QFETCH(QString, refusal);
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 2}}, now.addSecs(-3600), now));
    if (dayWithoutRecords)
        m_page->timeLine()->setDateText(QStringLiteral("2024-05-03"));
    const QDate shown = m_page->timeLine()->currentDate();
    const QDate other(2020, 1, 1);
    const auto handle = [&](int minutes) {
        return minutes < 0 ? QDateTime() : QDateTime(other, now.addSecs(-minutes * 60).time());
    };
    QVERIFY(now.addSecs(-fromMinutes * 60).date() == shown || dayWithoutRecords);
    BoxAnswerer answerer;
    m_page->onSlotCutTimeLine(handle(fromMinutes), handle(toMinutes));
    const DownloadTaskList &tasks = m_page->deviceSearch()->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty()) {
        QCOMPARE(answerer.texts, QStringList{refusal});
        return;
    }
    QCOMPARE(answerer.texts, QStringList());
    const TaskDownInfo &made = tasks.entries().first().task;
    QCOMPARE(made.deviceId, QStringLiteral("1"));
    QCOMPARE(made.channel, 2);
    QCOMPARE(made.start, QDateTime(shown, handle(fromMinutes).time()));
    QCOMPARE(made.end, QDateTime(shown, handle(toMinutes).time()));
}

void TestPlaybackPageDownloads::cuttingADownloadedSpanAgainKeepsItsFile()
{
    const QString folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QVERIFY(QDir().mkpath(folder));
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), folder);
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = now.addSecs(-2 * 3600);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, aimed));
    const QPoint onBar(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();

    cutAt(onBar);
    QCOMPARE(downloads->tasks().count(), 1);
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    QVERIFY(downloadAll());
    const QString file = folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    QVERIFY(downloads->finishedWidget()->listsFile(file));
    const QByteArray downloaded = [&file] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    QVERIFY(downloaded.size() > 256);

    // The same span cut again is refused with a word, and the finished file,
    // still offered on the downloaded page, keeps what it holds.
    {
        BoxAnswerer answerer;
        cutAt(onBar);
        QCOMPARE(answerer.texts,
                 QStringList{QStringLiteral("The span %1 is downloaded already. Delete it from the downloaded "
                                            "list to download it again.")
                                 .arg(DownloadTaskList::baseName(task))});
    }
    QVERIFY(downloads->tasks().isEmpty());
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    for (int step = 0; step < 20; ++step)
        m_fixture->advance(500);
    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), downloaded);
    QCOMPARE(downloads->finishedWidget()->rowCount(), 1);
}

QTEST_MAIN(TestPlaybackPageDownloads)
#include "tst_playback_page_downloads.moc"
