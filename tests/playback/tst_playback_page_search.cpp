// The playback page's device search: what each window is asked for and on
// which stream, the condition's record type, view plans, the give-up, the
// tab switch and the device going away.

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

// Starts searches from the playback page against a simulated recorder and checks both ends: the
// requests in the simulator's log, and what the windows, the time line and the busy indicator
// show. A search binds window numbers, counted from 1, to device and channel; record counts, marks
// and cuts go through these bindings afterwards. onSlotSearchRecord() leaves the answers
// outstanding until the simulated clock moves, which is how the tests look at a search in
// progress, while search() is used where the records must already be there. Two tests call the
// search rules directly and need no search.
class TestPlaybackPageSearch : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void typeTables_data();
    void typeTables();
    void parseChanInfo();
    void fiveChannelsUseTheSubStreamInOrder();
    void recordTypeTravels_data();
    void recordTypeTravels();
    void searchGivesUpAfterAMinute();
    void tabSwitchEndsTheSearchIndicator();
    void recordCountThroughTheBindings();
    void viewPlanSearchWithReversedTimesSaysSo();
    void offlineDeviceKeepsItsBindings();
    void hiddenChannelTreeRefillsWhenShown();
    void viewPlanWindowsWithoutARowAreNotSearched();
};

void TestPlaybackPageSearch::typeTables_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<bool>("card");
    QTest::addColumn<int>("byList");
    QTest::addColumn<int>("byView");
    QTest::newRow("all") << 0 << false << 0 << 0;
    // The same record type has a different number on each path: motion is 2 in a channel list
    // search and 3 in a view plan search.
    QTest::newRow("motion detect") << 3 << false << 2 << 3;
    QTest::newRow("out alarm") << 7 << false << 1 << 0;
    QTest::newRow("alarm video") << 8 << false << 3 << 0;
    QTest::newRow("scene 102") << 102 << false << 3 << 3;
    // An unknown type falls back to 0, the same as for all records.
    QTest::newRow("unknown 9") << 9 << false << 0 << 0;
    // The card flag wins over the record type: 3 gives 5 on both paths, not 2 or 3.
    QTest::newRow("card") << 3 << true << 5 << 5;
}

void TestPlaybackPageSearch::typeTables()
{
    QFETCH(int, recordType);
    QFETCH(bool, card);
    QFETCH(int, byList);
    QFETCH(int, byView);
    QCOMPARE(PlaybackSearchRules::channelListType(recordType, card), byList);
    QCOMPARE(PlaybackSearchRules::viewPlanType(recordType, card), byView);
}

void TestPlaybackPageSearch::parseChanInfo()
{
    QString device = QStringLiteral("x");
    int channel = -1;
    int window = -1;
    PlaybackSearchRules::parseChanInfo(QStringLiteral("12,3,2"), device, channel, window);
    QCOMPARE(device, QStringLiteral("12"));
    QCOMPARE(channel, 3);
    QCOMPARE(window, 2);
    // Text with a single field sets the window only: device and channel keep 12 and 3 from the
    // call before, so a caller must not take them for parsed values.
    PlaybackSearchRules::parseChanInfo(QStringLiteral("7"), device, channel, window);
    QCOMPARE(device, QStringLiteral("12"));
    QCOMPARE(channel, 3);
    QCOMPARE(window, 7);
}

void TestPlaybackPageSearch::fiveChannelsUseTheSubStreamInOrder()
{
    const QDateTime now = simulatedNow();
    // Five windows are one more than the four that still use stream 0 in recordTypeTravels();
    // channel 2 is listed twice, for windows 2 and 5.
    const QList<QPair<int, int>> channels{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 2}};
    m_page->onSlotSearchRecord(channelSearch(channels, now.addSecs(-3 * 3600), now));
    QVERIFY(m_page->monitor()->wndNum() >= 5);
    const QList<QJsonObject> queries = BridgeFixture::requests(501);
    QCOMPARE(queries.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // The request counts channels from 0, the binding from 1: channel 4 goes out as 3.
        QCOMPARE(queries.at(i).value("p2").toInt(), channels.at(i).second - 1);
        QCOMPARE(queries.at(i).value("p5").toInt(), 1);
        const PlaybackRecordModel::Binding binding = m_page->records().binding(i + 1);
        QCOMPARE(binding.channel, channels.at(i).second);
        QCOMPARE(binding.bitstream, 1);
    }
    QVERIFY(m_page->busyOverlay()->isVisible());
    answer();
    QTRY_VERIFY(!m_page->busyOverlay()->isVisible());
    // The same channel twice fills both of its windows, in order.
    for (int window = 1; window <= 5; ++window)
        QVERIFY2(m_page->wndRecordCount(window) > 0, qPrintable(QString::number(window)));
    QCOMPARE(m_page->records().recordCount(2), m_page->records().recordCount(5));
    // Every channel's query object is released after its last answer.
    QCOMPARE(BridgeFixture::requests(502).size(), 4);

    int device = 0, channel = 0;
    m_page->getWndDeviceChannel(device, channel, 3);
    QCOMPARE(device, 1);
    QCOMPARE(channel, 3);
    // Window 9 has no binding, so the zero set here must still be in device after the call.
    device = channel = 0;
    m_page->getWndDeviceChannel(device, channel, 9);
    QCOMPARE(device, 0);
}

void TestPlaybackPageSearch::recordTypeTravels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("recordType");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("type");
    QTest::newRow("four channels, motion") << 4 << 3 << 0 << 2;
    QTest::newRow("one channel, out alarm") << 1 << 7 << 0 << 1;
}

void TestPlaybackPageSearch::recordTypeTravels()
{
    QFETCH(int, channels);
    QFETCH(int, recordType);
    QFETCH(int, stream);
    QFETCH(int, type);
    QList<QPair<int, int>> list;
    for (int i = 1; i <= channels; ++i)
        list.append({1, i});
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch(list, now.addSecs(-3600), now, recordType));
    const QList<QJsonObject> queries = BridgeFixture::requests(501);
    QCOMPARE(queries.size(), channels);
    // The type travels in the upper 16 bits: motion, type 2, gives 131072 + 1 = 131073; out alarm,
    // type 1, gives 65537.
    QCOMPARE(queries.first().value("p1").toInt(), (type << 16) + 1);
    QCOMPARE(queries.first().value("p5").toInt(), stream);
    // A single channel also gets a grid of four windows.
    QCOMPARE(m_page->monitor()->wndNum(), 4);
}

void TestPlaybackPageSearch::searchGivesUpAfterAMinute()
{
    // The recorder never answers.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, -1, 1);
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isVisible());
    // The log's time and VellixSim_now() are on the same simulated clock, so the wait can be
    // measured by subtraction.
    const qint64 sentAt = qint64(BridgeFixture::requests(501).first().value("time").toDouble());
    // Brackets the give-up: the indicator must outlast the first 60000 and be gone within 2000
    // more, and the check after that puts the end at 61000 or later.
    QVERIFY(!runUntil([this] { return !m_page->busyOverlay()->isVisible(); }, 60000, 1000));
    QVERIFY(runUntil([this] { return !m_page->busyOverlay()->isVisible(); }, 2000, 500));
    QVERIFY2(qint64(VellixSim_now()) - sentAt >= 61000, qPrintable(QString::number(VellixSim_now() - sentAt)));
    QCOMPARE(m_page->monitor()->singleScreen(1)->noticeLabel()->text(), QStringLiteral("The device did not answer!"));
    // Cancel ends the indicator at once.
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isVisible());
    // The clock is not moved between the search and this click, so nothing but the click can end
    // the indicator.
    m_page->busyOverlay()->cancelButton()->click();
    QVERIFY(!m_page->busyOverlay()->isVisible());
}

void TestPlaybackPageSearch::tabSwitchEndsTheSearchIndicator()
{
    // The simulated clock stands still: the answers come only when it moves.
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isRunning());
    QTabBar *tabs = m_page->tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(m_page->tabs()->currentIndex(), 1);
    QVERIFY(!m_page->busyOverlay()->isVisible());
    // isVisible() is also false for a widget whose parent is hidden, so isRunning() is asked to
    // show that the indicator really stopped.
    QVERIFY(!m_page->busyOverlay()->isRunning());
    // The dropped search's answers arrive and bring nothing back.
    m_fixture->advance(500);
    QCoreApplication::processEvents();
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(m_page->wndRecordCount(1), 0);
}

void TestPlaybackPageSearch::recordCountThroughTheBindings()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    // Above zero first, or the comparison below could pass with two empty counts.
    QVERIFY(m_page->wndRecordCountScan(1) > 0);
    QCOMPARE(m_page->wndRecordCountScan(1), m_page->wndRecordCount(1));
    // A window without a binding has no count at all.
    QCOMPARE(m_page->wndRecordCountScan(2), -1);
    // 0 also stands for a bound window whose records are gone, so the scan's -1 is what tells that
    // the binding is missing.
    QCOMPARE(m_page->wndRecordCount(2), 0);
}

void TestPlaybackPageSearch::viewPlanSearchWithReversedTimesSaysSo()
{
    PlanViewDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    PLANVIEW plan;
    plan.planviewId = 4;
    plan.name = QStringLiteral("Gate");
    plan.wndNum = 4;
    plan.switch_ = 0;
    CHANNELBIND bind;
    bind.wndIndex = 1;
    bind.deviceId = 1;
    bind.planViewId = 4;
    bind.channelId = 102;
    bind.waynum = 2;
    QVERIFY(store.addPlanViewWithBinds(plan, {bind}));
    store.disconnectSqlite();

    DeviceVideoWidget *panel = m_page->deviceSearch();
    panel->ExpandViewList();
    // The plan was written straight to the database, so the tree is told of it through its slot
    // before it is asked for the item.
    panel->viewTree()->addNewPlanViewSuccessSlot(4);
    QTreeWidgetItem *item = panel->viewTree()->itemOfPlanView(4);
    QVERIFY(item);
    panel->viewTree()->setCurrentItem(item);
    const QDateTime now = simulatedNow();
    panel->beginEdit()->setDateTime(now);
    panel->endEdit()->setDateTime(now.addSecs(-3600));
    BridgeFixture::clearLog();
    BoxAnswerer answerer;
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Begin time must less than end time!")});
    // The refusal has to come before anything is sent or shown as busy.
    QCOMPARE(BridgeFixture::requests(501).size(), 0);
    QVERIFY(!m_page->busyOverlay()->isVisible());
}

void TestPlaybackPageSearch::offlineDeviceKeepsItsBindings()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    QVERIFY(m_page->wndRecordCount(1) > 0);
    QSignalSpy resets(m_page.get(), &PlaybackWidget::resetTimeLineSearchLogInfo);
    BridgeFixture::clearLog();
    m_page->onSlotHandleDeviceOffline(1);
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QCOMPARE(m_page->wndRecordCount(2), 0);
    // One reset for each of the two windows is the least; further ones are let through.
    QVERIFY(resets.count() >= 2);
    QCOMPARE(BridgeFixture::requests(505).size(), 2);
    // The windows still know their channels: marks and cuts work once it is back.
    int device = 0, channel = 0;
    m_page->getWndDeviceChannel(device, channel, 2);
    QCOMPARE(device, 1);
    QCOMPARE(channel, 2);
    QSignalSpy marks(m_page.get(), &PlaybackWidget::signalRefreshMarkInfo);
    const QDateTime mark(m_page->timeLine()->currentDate(), QTime(10, 0));
    m_page->onSlotNewMarkTime(1, mark, true);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().at(1).value<QList<QDateTime>>(), QList<QDateTime>{mark});
    // The cut takes its channel from the selected window: window 2 is bound to channel 2, which
    // the task must carry.
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotCutTimeLine(mark, mark.addSecs(60));
    const DownloadTaskList &tasks = m_page->deviceSearch()->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.entries().first().task.channel, 2);
    // Another device's offline touches nothing.
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    m_page->onSlotHandleDeviceOffline(2);
    QVERIFY(m_page->wndRecordCount(1) > 0);
}

void TestPlaybackPageSearch::hiddenChannelTreeRefillsWhenShown()
{
    GroupPosTree *tree = m_page->deviceSearch()->orgTree();
    QVERIFY(tree->isVisible());
    // Kept to show that a refill replaces the groups instead of adding them again.
    const int groups = tree->topLevelItemCount();

    // Another area is looked at: a burst of device changes refills nothing ...
    m_page->hide();
    // The mark is lost when the tree is refilled, so finding it means that no refill took place.
    addStaleMark(tree);
    for (int i = 0; i < 50; ++i)
        emit CCommon::Instance()->deviceTableChanged();
    // Gives a queued refill the chance to run, so that the mark's survival means something.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(hasStaleMark(tree));
    QVERIFY(tree->isStale());

    // ... until the playback page is shown again, when the tree is refilled at once.
    m_page->show();
    // Checked without waiting, since the refill must happen within show(); the shown tree below
    // may refill later from the event loop, hence QTRY_VERIFY there.
    QVERIFY(!hasStaleMark(tree));
    QCOMPARE(tree->topLevelItemCount(), groups);
    QVERIFY(!tree->isStale());

    // Shown, it follows the changes by itself.
    addStaleMark(tree);
    emit CCommon::Instance()->deviceTableChanged();
    QTRY_VERIFY(!hasStaleMark(tree));
    QCOMPARE(tree->topLevelItemCount(), groups);
}

void TestPlaybackPageSearch::viewPlanWindowsWithoutARowAreNotSearched()
{
    BridgeFixture::clearLog();
    {
        BoxAnswerer answerer;
        // Windows 36 and 40 stand on either side of the limit: 36 still has a row, 40 and 64 make
        // the 2 windows in the message.
        searchViewPlan(5, {{1, 1}, {36, 2}, {40, 3}, {64, 4}});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("The time line has rows for windows 1-36 only: 2 "
                                                            "windows of this view plan are not searched.")});
    }
    // Windows 1 and 36 are searched and shown on their rows; 40 and 64 not.
    QCOMPARE(BridgeFixture::requests(501).size(), 2);
    QCOMPARE(m_page->records().boundWindows(), (QList<int>{1, 36}));
    answer();
    // Row 36 is the last one, so a record found there shows that the answers reach the outermost
    // row too.
    QVERIFY(m_page->timeLine()->hasRecordAt(36, simulatedNow().addSecs(-3600)));
}

QTEST_MAIN(TestPlaybackPageSearch)
#include "tst_playback_page_search.moc"
