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

namespace {

QVariant channelSearch(const QList<QPair<int, int>> &channels, const QDateTime &begin, const QDateTime &end,
                       int recordType = 0)
{
    RecordSearchCond cond;
    cond.channels = channels;
    cond.beginTime = uint(begin.toSecsSinceEpoch());
    cond.endTime = uint(end.toSecsSinceEpoch());
    cond.recordType = recordType;
    cond.fileType = 1;
    cond.searchFlag = 1;
    return QVariant::fromValue(cond);
}

// Closes whatever modal box opens (the time line's own notices are not ours).
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++closed;
                modal->close();
            }
        });
        m_poll.start();
    }
    int closed = 0;

private:
    QTimer m_poll;
};

QDateTime simulatedNow()
{
    return QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
}

} // namespace

class TestPlaybackPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typeTables_data();
    void typeTables();
    void parseChanInfo();
    void fiveChannelsUseTheSubStreamInOrder();
    void recordTypeTravels_data();
    void recordTypeTravels();
    void lateAnswerOfAReplacedSearchChangesNothing();
    void firstDayWithRecordsShowsAndPagingClamps();
    void pickedTimeStartsThePlayback();
    void positionPastTheSearchedEndStops();
    void synchAlignsTheOtherWindows();
    void pauseStepAndSpeedShow();
    void searchGivesUpAfterAMinute();
    void tabSwitchEndsTheSearchIndicator();
    void stopClosesTheSoundOfItsChannel_data();
    void stopClosesTheSoundOfItsChannel();
    void selectingAWindowReadsItsVolume();
    void recordCountThroughTheBindings();
    void viewPlanSearchWithReversedTimesSaysSo();
    void localFilesPlayByTheirTrailer_data();
    void localFilesPlayByTheirTrailer();
    void offlineDeviceKeepsItsBindings();
    void hiddenChannelTreeRefillsWhenShown();
    void twoCutsSwitchTheModeAndCloseThePlayback();
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data();
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting();
    void cutSpanBecomesATaskOnTheShownDate_data();
    void cutSpanBecomesATaskOnTheShownDate();
    void marksPersistAndReload();
    void cuttingADownloadedSpanAgainKeepsItsFile();
    void cutModeEndsWithTheTabAndANewSearch_data();
    void cutModeEndsWithTheTabAndANewSearch();
    void timePickedInCutModeStartsLikeThePlayButton();
    void doubleClickPlaysFromItsTimeInAndOutOfCutMode_data();
    void doubleClickPlaysFromItsTimeInAndOutOfCutMode();
    void cancelEndsTheSearch();
    void searchAfterACancelTheDeviceHonouredShowsItsRecords();
    void searchAfterACancelShowsOnlyItsOwnRecords_data();
    void searchAfterACancelShowsOnlyItsOwnRecords();
    void searchWaitingBehindACancelledOne_data();
    void searchWaitingBehindACancelledOne();
    void searchAfterAGivenUpOneShowsOnlyItsOwnRecords();
    void searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords_data();
    void searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords();
    void channelInTwoWindowsFillsBoth_data();
    void channelInTwoWindowsFillsBoth();
    void playingAChannelLeavesItsAnswerWhole_data();
    void playingAChannelLeavesItsAnswerWhole();
    void searchAfterTheDeviceDroppedMidAnswerShowsItsRecords();
    void resetRowTakesNothingOfTheReleasedSearch_data();
    void resetRowTakesNothingOfTheReleasedSearch();
    void doubleClickInCutModeStartsOnce_data();
    void doubleClickInCutModeStartsOnce();
    void viewPlanWindowsWithoutARowAreNotSearched();
    void frameSnapsAndAddsTheAlarmBarOnce();

private:
    void search(const QVariant &cond);
    // The operator's cut of window 1's bar: a double click at the point, then Cut twice.
    void cutAt(const QPoint &onBar);
    // Opens the download window with its button, starts every task and lets the
    // simulator run until one more download has finished.
    bool downloadAll();
    // Lets the simulator answer and waits for the end of the search.
    void answer();
    // Stores the view plan (window, channel of device 1) unless it is stored,
    // picks it in the view list, sets the last three hours and presses Search.
    void searchViewPlan(int planviewId, const QList<QPair<int, int>> &windowChannels);
    // The point of window 1's bar two hours ago.
    QPoint pointOnFirstBar() const;
    // Puts channels 1-4 of device 1 into a group, so that the search panel's
    // tree lists them.
    void listChannelsInPanel();
    // Ticks exactly these channels in the panel's tree, sets the span and
    // presses Search.
    void searchInPanel(const QList<int> &channels, const QDateTime &begin, const QDateTime &end);
    // The record searches (501) and releases (502) sent so far, as their codes.
    static QList<int> searchRequests();

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<PlaybackWidget> m_page;
};

void TestPlaybackPage::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    m_page = std::make_unique<PlaybackWidget>();
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    BridgeFixture::clearLog();
}

void TestPlaybackPage::cleanup()
{
    VellixSim_honourSearchStop(0);
    m_page.reset();
    m_fixture.reset();
}

void TestPlaybackPage::search(const QVariant &cond)
{
    m_page->onSlotSearchRecord(cond);
    answer();
}

void TestPlaybackPage::cutAt(const QPoint &onBar)
{
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
}

void TestPlaybackPage::searchViewPlan(int planviewId, const QList<QPair<int, int>> &windowChannels)
{
    PlanViewDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    PLANVIEW plan;
    plan.wndNum = 0;
    store.getPlanView(&plan, planviewId);
    if (plan.wndNum <= 0) {
        plan.planviewId = planviewId;
        plan.name = QStringLiteral("Plan %1").arg(planviewId);
        plan.wndNum = windowChannels.last().first > 36 ? 64 : 4;
        plan.switch_ = 0;
        QList<CHANNELBIND> binds;
        for (const QPair<int, int> &windowChannel : windowChannels) {
            CHANNELBIND bind;
            bind.wndIndex = windowChannel.first;
            bind.deviceId = 1;
            bind.planViewId = planviewId;
            bind.channelId = 100 + windowChannel.second;
            bind.waynum = windowChannel.second;
            binds.append(bind);
        }
        QVERIFY(store.addPlanViewWithBinds(plan, binds));
        m_page->deviceSearch()->viewTree()->addNewPlanViewSuccessSlot(planviewId);
    }
    store.disconnectSqlite();

    DeviceVideoWidget *panel = m_page->deviceSearch();
    panel->ExpandViewList();
    QTreeWidgetItem *item = panel->viewTree()->itemOfPlanView(planviewId);
    QVERIFY(item);
    panel->viewTree()->setCurrentItem(item);
    const QDateTime now = simulatedNow();
    panel->beginEdit()->setDateTime(now.addSecs(-3 * 3600));
    panel->endEdit()->setDateTime(now);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
}

QPoint TestPlaybackPage::pointOnFirstBar() const
{
    const ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = simulatedNow().addSecs(-2 * 3600);
    return QPoint(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
}

void TestPlaybackPage::listChannelsInPanel()
{
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    CCommon::Instance()->addGroup(lobby);
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL bound;
        bound.channelId = 100 + waynum;
        bound.waynum = waynum;
        bound.myDevice = 1;
        bound.name = QStringLiteral("channel %1").arg(waynum);
        bound.myGroup = lobby.groupId;
        bound.chanBindId = waynum;
        CCommon::Instance()->addChanBindGroup(bound);
    }
    emit CCommon::Instance()->deviceTableChanged();
    QTreeWidget *tree = m_page->deviceSearch()->orgTree();
    QTRY_COMPARE([tree] {
        int channels = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            channels += (*it)->type() == GroupPosTree::ChannelItem ? 1 : 0;
        return channels;
    }(), 4);
}

void TestPlaybackPage::searchInPanel(const QList<int> &channels, const QDateTime &begin, const QDateTime &end)
{
    DeviceVideoWidget *panel = m_page->deviceSearch();
    for (QTreeWidgetItemIterator it(panel->orgTree()); *it; ++it) {
        if ((*it)->type() != GroupPosTree::ChannelItem)
            continue;
        const bool ticked = channels.contains((*it)->text(0).section(QLatin1Char(' '), -1).toInt());
        (*it)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(end);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
}

QList<int> TestPlaybackPage::searchRequests()
{
    QList<int> codes;
    for (const QJsonObject &request : BridgeFixture::requestLog()) {
        const int code = request.value("code").toInt();
        if (code == 501 || code == 502)
            codes.append(code);
    }
    return codes;
}

bool TestPlaybackPage::downloadAll()
{
    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();
    if (!downloads->isVisible())
        QTest::mouseClick(m_page->deviceSearch()->downButton(), Qt::LeftButton);
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    for (int step = 0; step < 120 && finished.isEmpty(); ++step)
        m_fixture->advance(500);
    return !finished.isEmpty();
}

void TestPlaybackPage::answer()
{
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QCoreApplication::processEvents();
}

void TestPlaybackPage::typeTables_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<bool>("card");
    QTest::addColumn<int>("byList");
    QTest::addColumn<int>("byView");
    QTest::newRow("all") << 0 << false << 0 << 0;
    QTest::newRow("motion detect") << 3 << false << 2 << 3;
    QTest::newRow("out alarm") << 7 << false << 1 << 0;
    QTest::newRow("alarm video") << 8 << false << 3 << 0;
    QTest::newRow("scene 102") << 102 << false << 3 << 3;
    QTest::newRow("unknown 9") << 9 << false << 0 << 0;
    QTest::newRow("card") << 3 << true << 5 << 5;
}

void TestPlaybackPage::typeTables()
{
    QFETCH(int, recordType);
    QFETCH(bool, card);
    QFETCH(int, byList);
    QFETCH(int, byView);
    QCOMPARE(PlaybackSearchRules::channelListType(recordType, card), byList);
    QCOMPARE(PlaybackSearchRules::viewPlanType(recordType, card), byView);
}

void TestPlaybackPage::parseChanInfo()
{
    QString device = QStringLiteral("x");
    int channel = -1;
    int window = -1;
    PlaybackSearchRules::parseChanInfo(QStringLiteral("12,3,2"), device, channel, window);
    QCOMPARE(device, QStringLiteral("12"));
    QCOMPARE(channel, 3);
    QCOMPARE(window, 2);
    PlaybackSearchRules::parseChanInfo(QStringLiteral("7"), device, channel, window);
    QCOMPARE(device, QStringLiteral("12"));
    QCOMPARE(channel, 3);
    QCOMPARE(window, 7);
}

void TestPlaybackPage::fiveChannelsUseTheSubStreamInOrder()
{
    const QDateTime now = simulatedNow();
    const QList<QPair<int, int>> channels{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 2}};
    m_page->onSlotSearchRecord(channelSearch(channels, now.addSecs(-3 * 3600), now));
    QVERIFY(m_page->monitor()->wndNum() >= 5);
    const QList<QJsonObject> queries = BridgeFixture::requests(501);
    QCOMPARE(queries.size(), 5);
    for (int i = 0; i < 5; ++i) {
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
    device = channel = 0;
    m_page->getWndDeviceChannel(device, channel, 9);
    QCOMPARE(device, 0);
}

void TestPlaybackPage::recordTypeTravels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("recordType");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("type");
    QTest::newRow("four channels, motion") << 4 << 3 << 0 << 2;
    QTest::newRow("one channel, out alarm") << 1 << 7 << 0 << 1;
}

void TestPlaybackPage::recordTypeTravels()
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
    QCOMPARE(queries.first().value("p1").toInt(), (type << 16) + 1);
    QCOMPARE(queries.first().value("p5").toInt(), stream);
    QCOMPARE(m_page->monitor()->wndNum(), 4);
}

void TestPlaybackPage::lateAnswerOfAReplacedSearchChangesNothing()
{
    const QDateTime now = simulatedNow();
    // The first search's answers are still under way when the second replaces it.
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addDays(-2), now.addDays(-2).addSecs(3600)));
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addSecs(-1800), now));
    answer();
    QVERIFY(m_page->wndRecordCount(1) > 0);
    const QList<RecordAttribute *> today = m_page->records().recordsOfDay(1, now.date());
    QCOMPARE(today.size(), m_page->wndRecordCount(1));
    for (RecordAttribute *record : today)
        QVERIFY(record->endTime() > now.addSecs(-1800).toSecsSinceEpoch());
    QCOMPARE(m_page->currentDay().date(), now.date());
    // Released once, after the new search's end: the replaced search's end
    // came while the new query was out.
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
}

void TestPlaybackPage::firstDayWithRecordsShowsAndPagingClamps()
{
    const QDateTime now = simulatedNow();
    const QDateTime begin(now.date().addDays(-2), QTime(0, 0));
    search(channelSearch({{1, 1}, {1, 2}}, begin, now));
    const QDate first = m_page->records().firstDayWithRecords(begin.date(), now.date());
    QVERIFY(first.isValid());
    QCOMPARE(m_page->currentDay().date(), first);
    // Back before the begin stays at the begin; forward past the end stays at the end.
    for (int i = 0; i < 4; ++i)
        m_page->onSlotPagePrevDay();
    QCOMPARE(m_page->currentDay(), begin);
    for (int i = 0; i < 5; ++i)
        m_page->onSlotPageNextDay();
    QCOMPARE(m_page->currentDay(), now);
}

void TestPlaybackPage::pickedTimeStartsThePlayback()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    const QDateTime picked = now.addSecs(-3600);
    QVERIFY(m_page->timeLine()->hasRecordAt(1, picked));
    BridgeFixture::clearLog();
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(picked);
    // Both windows show a record at that time: both start from it.
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    QCOMPARE(starts.size(), 2);
    QCOMPARE(starts.at(0).value("p3").toInt(), m_page->monitor()->wndHwnd(1));
    QCOMPARE(qint64(starts.at(0).value("start").toDouble()), picked.toSecsSinceEpoch());
    QCOMPARE(qint64(starts.at(0).value("end").toDouble()),
             QDateTime(picked.date(), QTime(23, 59, 59)).toSecsSinceEpoch());
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, picked.toSecsSinceEpoch());
    // The window shows the simulator's picture of the recording at that position.
    QWidget *surface = m_page->monitor()->singleScreen(1)->videoWidget();
    QTRY_VERIFY(PlayersFixture::sinkOf(surface));
    const QImage expected = PlayersFixture::simulatorPicture(hwnd, surface->size());
    QVERIFY(!expected.isNull());
    QTRY_COMPARE(PlayersFixture::grabOf(surface), expected);
    QCOMPARE(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
}

void TestPlaybackPage::synchAlignsTheOtherWindows()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}, {1, 3}, {1, 4}}, now.addSecs(-3 * 3600), now));
    {
        BoxAnswerer answerer;
        ModalCloser closer;
        m_page->monitor()->setSelectedWnd(2);
        m_page->onSlotSynchPlayback();
        // Nothing plays yet: no target.
        QCOMPARE(BridgeFixture::requests(503).size(), 0);
    }
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(2000);
    const int selected = m_page->monitor()->wndHwnd(2);
    QCOMPARE(PlayersFixture::windowInfo(selected).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    BridgeFixture::clearLog();
    m_page->onSlotSynchPlayback();
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    const QList<QJsonObject> synchs = BridgeFixture::requests(506);
    QCOMPARE(starts.size(), 3);
    QCOMPARE(synchs.size(), 3);
    const int windows[] = {1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(starts.at(i).value("p3").toInt(), m_page->monitor()->wndHwnd(windows[i]));
        QCOMPARE(synchs.at(i).value("p3").toInt(), m_page->monitor()->wndHwnd(windows[i]));
        QCOMPARE(synchs.at(i).value("p4").toInt(), int(CCommon::Instance()->getDownloadProgress(selected)));
    }
}

void TestPlaybackPage::pauseStepAndSpeedShow()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 3}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(now.addSecs(-7200));
    m_fixture->advance(1000);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QWidget *surface = m_page->monitor()->singleScreen(1)->videoWidget();
    m_page->onSlotPausePlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).paused, 1);
    const int64_t held = PlayersFixture::windowInfo(hwnd).position;
    m_fixture->advance(3000);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, held);
    // Ten frame steps move the recording one second on, and the window shows it.
    for (int frame = 0; frame < 10; ++frame)
        m_page->onSlotNextPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, held + 1);
    QTRY_COMPARE(PlayersFixture::grabOf(surface), PlayersFixture::simulatorPicture(hwnd, surface->size()));
    m_page->onSlotPlaybackNormal();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).step, 0);
    m_page->onSlotSpeedAddPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).speed, 50);
    QSignalSpy rates(m_page.get(), &PlaybackWidget::signalRateChanged);
    m_page->onSlotSpeedSubPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).speed, 25);
    QCOMPARE(rates.last().first().toInt(), 25);
}

void TestPlaybackPage::searchGivesUpAfterAMinute()
{
    // The simulated clock stands still: no answer comes.
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isVisible());
    for (int tick = 0; tick < PlaybackWidget::kSearchGiveUpSeconds; ++tick)
        m_page->timeOutSlot();
    QVERIFY(m_page->busyOverlay()->isVisible());
    m_page->timeOutSlot();
    QVERIFY(!m_page->busyOverlay()->isVisible());
    // Cancel ends the indicator at once.
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isVisible());
    m_page->busyOverlay()->cancelButton()->click();
    QVERIFY(!m_page->busyOverlay()->isVisible());
}

void TestPlaybackPage::tabSwitchEndsTheSearchIndicator()
{
    // The simulated clock stands still: the answers come only when it moves.
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3600), now));
    QVERIFY(m_page->busyOverlay()->isRunning());
    QTabBar *tabs = m_page->tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(m_page->tabs()->currentIndex(), 1);
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(!m_page->busyOverlay()->isRunning());
    // The dropped search's answers arrive and bring nothing back.
    m_fixture->advance(500);
    QCoreApplication::processEvents();
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(m_page->wndRecordCount(1), 0);
}

void TestPlaybackPage::stopClosesTheSoundOfItsChannel_data()
{
    QTest::addColumn<int>("soundChannel");
    QTest::addColumn<bool>("closed");
    QTest::newRow("sound of the stopped channel") << 1 << true;
    QTest::newRow("sound of another channel") << 2 << false;
}

void TestPlaybackPage::stopClosesTheSoundOfItsChannel()
{
    QFETCH(int, soundChannel);
    QFETCH(bool, closed);
    const QDateTime now = simulatedNow();
    // Channel 1 in windows 1 and 2; only window 2 plays it back.
    search(channelSearch({{1, 1}, {1, 1}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(500);
    QCOMPARE(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    // The sound is open on a live view of a channel elsewhere in the client.
    QWidget live;
    live.setAttribute(Qt::WA_NativeWindow);
    live.resize(320, 240);
    live.show();
    int handle = int(live.winId());
    int stream = 0;
    int channel = soundChannel;
    QCOMPARE(m_fixture->bridge()->startRealPlay(&handle, &stream, &channel, QStringLiteral("1")), 0);
    m_fixture->advance(500);
    PLAYDATA play;
    play.hwnd = handle;
    QCOMPARE(m_fixture->bridge()->openSound(QStringLiteral("1"), &channel, &play), 0);

    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotStopPlayback();
    int on = 0;
    m_fixture->bridge()->getSoundState(nullptr, nullptr, &on, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(on == 0, closed);
    m_fixture->advance(500);
    QVERIFY(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind != int(VELLIX_SIM_WINDOW_PLAYBACK));
    m_fixture->bridge()->stopRealPlay(&handle, &stream, &channel, QStringLiteral("1"));
    m_fixture->advance(500);
}

void TestPlaybackPage::selectingAWindowReadsItsVolume()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(500);
    // The library keeps the volume the control bar set for the window.
    m_page->onSlotVolumnChanged(35);
    SingleScreen *second = m_page->monitor()->singleScreen(2);
    second->setVolume(0);
    // The operator clicks window 1, then window 2 again.
    QTest::mouseClick(m_page->monitor()->singleScreen(1), Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(m_page->monitor()->selectedWnd(), 2);
    QCOMPARE(second->volume(), 35);
    QCOMPARE(m_page->monitor()->singleScreen(1)->volume(), 0);
}

void TestPlaybackPage::recordCountThroughTheBindings()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QVERIFY(m_page->wndRecordCountScan(1) > 0);
    QCOMPARE(m_page->wndRecordCountScan(1), m_page->wndRecordCount(1));
    // A window without a binding has no count at all.
    QCOMPARE(m_page->wndRecordCountScan(2), -1);
    QCOMPARE(m_page->wndRecordCount(2), 0);
}

void TestPlaybackPage::viewPlanSearchWithReversedTimesSaysSo()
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
    QCOMPARE(BridgeFixture::requests(501).size(), 0);
    QVERIFY(!m_page->busyOverlay()->isVisible());
}

void TestPlaybackPage::localFilesPlayByTheirTrailer_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message");
    QTest::newRow("no colon") << QByteArray("VXDAV1").leftJustified(16, '\0') << "File is not a video!";
    QTest::newRow("under 16 bytes") << QByteArray("VX:1") << "File is not a video!";
}

void TestPlaybackPage::localFilesPlayByTheirTrailer()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);
    m_page->tabs()->setCurrentIndex(1);
    const QString recording = m_fixture->recordFile(m_fixture->dataFolder(), 2, 10);
    QVERIFY(!recording.isEmpty());
    // A real recording plays by its trailer's type.
    m_page->localInfo()->updateLocalRecord({recording});
    m_page->localInfo()->table()->setCurrentIndex(m_page->localInfo()->model()->index(0, 0));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotShowSelectedFileInfo(QString());
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_FILE));
    m_page->onSlotStopPlayback();
    QVERIFY(PlayersFixture::windowInfo(hwnd).kind != int(VELLIX_SIM_WINDOW_FILE));

    const QString broken = m_fixture->dataFolder() + QStringLiteral("/1_1_20240301080000.dav");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tail);
    file.close();
    m_page->localInfo()->updateLocalRecord({broken});
    m_page->localInfo()->table()->setCurrentIndex(m_page->localInfo()->model()->index(0, 0));
    BoxAnswerer answerer;
    m_page->onSlotShowSelectedFileInfo(QString());
    QCOMPARE(answerer.texts, QStringList{message});
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, 0);
}

void TestPlaybackPage::positionPastTheSearchedEndStops()
{
    const QDateTime now = simulatedNow();
    const QDateTime end = now.addSecs(-3600 + 3);
    search(channelSearch({{1, 1}}, now.addSecs(-2 * 3600), end));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(now.addSecs(-3600));
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    BridgeFixture::clearLog();
    for (int second = 0; second < 6; ++second) {
        m_fixture->advance(1000);
        m_page->onSlotPlayTimeUpdate();
    }
    QVERIFY(!BridgeFixture::requests(505).isEmpty());
    m_fixture->advance(500);
    QVERIFY(PlayersFixture::windowInfo(hwnd).kind != int(VELLIX_SIM_WINDOW_PLAYBACK));
}

void TestPlaybackPage::offlineDeviceKeepsItsBindings()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    QVERIFY(m_page->wndRecordCount(1) > 0);
    QSignalSpy resets(m_page.get(), &PlaybackWidget::resetTimeLineSearchLogInfo);
    BridgeFixture::clearLog();
    m_page->onSlotHandleDeviceOffline(1);
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QCOMPARE(m_page->wndRecordCount(2), 0);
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

namespace {

// An item no refill from the model would make: it stands for what the tree
// showed before the devices changed.
QTreeWidgetItem *addStaleMark(QTreeWidget *tree)
{
    return new QTreeWidgetItem(tree, {QStringLiteral("stale mark")});
}

bool hasStaleMark(QTreeWidget *tree)
{
    return !tree->findItems(QStringLiteral("stale mark"), Qt::MatchExactly).isEmpty();
}

} // namespace

void TestPlaybackPage::hiddenChannelTreeRefillsWhenShown()
{
    GroupPosTree *tree = m_page->deviceSearch()->orgTree();
    QVERIFY(tree->isVisible());
    const int groups = tree->topLevelItemCount();

    // Another area is looked at: a burst of device changes refills nothing ...
    m_page->hide();
    addStaleMark(tree);
    for (int i = 0; i < 50; ++i)
        emit CCommon::Instance()->deviceTableChanged();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(hasStaleMark(tree));
    QVERIFY(tree->isStale());

    // ... until the playback page is shown again, when the tree is refilled at once.
    m_page->show();
    QVERIFY(!hasStaleMark(tree));
    QCOMPARE(tree->topLevelItemCount(), groups);
    QVERIFY(!tree->isStale());

    // Shown, it follows the changes by itself.
    addStaleMark(tree);
    emit CCommon::Instance()->deviceTableChanged();
    QTRY_VERIFY(!hasStaleMark(tree));
    QCOMPARE(tree->topLevelItemCount(), groups);
}

void TestPlaybackPage::twoCutsSwitchTheModeAndCloseThePlayback()
{
    {
        BoxAnswerer answerer;
        m_page->onSlotCutRecord();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Channel has no records!")});
    }
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QSignalSpy modes(m_page.get(), &PlaybackWidget::signalEnableCutTimeLine);
    BridgeFixture::clearLog();
    m_page->onSlotCutRecord();
    QVERIFY(m_page->isCutMode());
    QCOMPARE(BridgeFixture::requests(505).size(), 0);
    ModalCloser closer;
    m_page->onSlotCutRecord();
    QVERIFY(!m_page->isCutMode());
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes.at(0).first().toBool(), true);
    QCOMPARE(modes.at(1).first().toBool(), false);
    const QList<QJsonObject> controls = BridgeFixture::requests(505);
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first().value("p3").toInt(), 0);
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
}

void TestPlaybackPage::cutSpanBecomesATaskOnTheShownDate_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<bool>("task");
    // The date of the arguments does not count; the time line's date does.
    const QDate other(2020, 1, 1);
    QTest::newRow("ten to five past") << QDateTime(other, QTime(10, 0)) << QDateTime(other, QTime(10, 5)) << true;
    QTest::newRow("reversed") << QDateTime(other, QTime(10, 5)) << QDateTime(other, QTime(10, 0)) << false;
    QTest::newRow("empty") << QDateTime(other, QTime(10, 0)) << QDateTime(other, QTime(10, 0)) << false;
    QTest::newRow("invalid") << QDateTime() << QDateTime(other, QTime(10, 0)) << false;
}

void TestPlaybackPage::cutSpanBecomesATaskOnTheShownDate()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(bool, task);
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 2}}, now.addSecs(-3600), now));
    m_page->timeLine()->setDateText(QStringLiteral("2024-05-03"));
    BoxAnswerer answerer;
    m_page->onSlotCutTimeLine(from, to);
    const DownloadTaskList &tasks = m_page->deviceSearch()->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), task ? 1 : 0);
    if (!task) {
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("The cut span is not valid!")});
        return;
    }
    const TaskDownInfo &made = tasks.entries().first().task;
    QCOMPARE(made.deviceId, QStringLiteral("1"));
    QCOMPARE(made.channel, 2);
    QCOMPARE(made.start, QDateTime(QDate(2024, 5, 3), QTime(10, 0)));
    QCOMPARE(made.end, QDateTime(QDate(2024, 5, 3), QTime(10, 5)));
}

void TestPlaybackPage::marksPersistAndReload()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    const QDate day = m_page->currentDay().date();
    QSignalSpy marks(m_page.get(), &PlaybackWidget::signalRefreshMarkInfo);
    {
        BoxAnswerer answerer;
        m_page->onSlotNewMarkTime(1, QDateTime(), true);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Please select a mark at first!")});
    }
    // Midnight is a mark like any other.
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(0, 0)), true);
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 0)), true);
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 3)), true);
    QCOMPARE(marks.last().at(1).value<QList<QDateTime>>().size(), 3);
    // Rows outside the windows and unbound windows are ignored.
    const int before = marks.size();
    m_page->onSlotNewMarkTime(37, QDateTime(day, QTime(11, 0)), true);
    m_page->onSlotNewMarkTime(3, QDateTime(day, QTime(11, 0)), true);
    QCOMPARE(marks.size(), before);
    // Deleting at 10:00:30 takes the marks within a minute of it.
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 0, 30)), false);
    const QList<QDateTime> left = marks.last().at(1).value<QList<QDateTime>>();
    QCOMPARE(left, (QList<QDateTime>{QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(10, 3))}));

    // A new page reads them back from the store with its next search.
    m_page.reset();
    m_page = std::make_unique<PlaybackWidget>();
    QSignalSpy reloaded(m_page.get(), &PlaybackWidget::signalRefreshMarkInfo);
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, QDateTime(day, QTime(0, 0)), now));
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(reloaded.first().at(1).value<QList<QDateTime>>(), left);
    answer();
}

void TestPlaybackPage::frameSnapsAndAddsTheAlarmBarOnce()
{
    m_page.reset();
    QueryRecordWidget frame;
    frame.resize(800, 600);
    frame.show();
    QVERIFY(!frame.hasAlarmBar());
    frame.setDragoutMode();
    QCOMPARE(frame.size(), QSize(1024, 780));
    frame.setDragoutMode();
    QVERIFY(frame.hasAlarmBar());
    QCOMPARE(frame.findChildren<BottomWidget *>().size(), 1);
    frame.resize(900, 500);
    QCOMPARE(frame.size(), QSize(1024, 780));
    frame.setEmbeddedMode();
    frame.setEmbeddedMode();
    QVERIFY(!frame.hasAlarmBar());
    QVERIFY(frame.closeButton()->isHidden());
    QSignalSpy closed(&frame, &QueryRecordWidget::closeWindow);
    frame.closeClicked();
    QCOMPARE(closed.count(), 1);
}

void TestPlaybackPage::cuttingADownloadedSpanAgainKeepsItsFile()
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

void TestPlaybackPage::cutModeEndsWithTheTabAndANewSearch_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tab change") << "tab";
    QTest::newRow("new search") << "search";
}

void TestPlaybackPage::cutModeEndsWithTheTabAndANewSearch()
{
    QFETCH(QString, how);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QList<QPair<int, int>> plan{{1, 1}, {2, 2}};
    searchViewPlan(6, plan);
    answer();
    const int windows = m_page->records().boundWindows().size();
    QCOMPARE(windows, 2);
    QVERIFY(m_page->timeLine()->hasRecordAt(2, simulatedNow().addSecs(-2 * 3600)));
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    QVERIFY(bars->isCutShown());

    if (how == "tab") {
        QTabBar *tabs = m_page->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 1);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
        QVERIFY(!m_page->isCutMode());
        QVERIFY(!bars->isCutShown());
    }
    searchViewPlan(6, plan);
    answer();
    QVERIFY(!m_page->isCutMode());
    QVERIFY(!bars->isCutShown());

    // A double click starts every window with a record there, not only the
    // selected one, and the play line follows it.
    BridgeFixture::clearLog();
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QCOMPARE(BridgeFixture::requests(503).size(), windows);
    QVERIFY(!bars->isCutShown());
    // The next Cut starts cutting again; nothing becomes a download on the way.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    QVERIFY(bars->isCutShown());
    QVERIFY(panel->downloadWidget()->tasks().isEmpty());
}

namespace {

// Reads and closes the attention boxes (MsgBox) that open.
class AttentionReader : public QObject
{
public:
    AttentionReader()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<MsgBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->textLabel()->text());
            box->reject();
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
};

} // namespace

void TestPlaybackPage::timePickedInCutModeStartsLikeThePlayButton()
{
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());

    // The device drops; before its notice reaches the page the operator picks
    // a time on the bar.
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    VellixSim_waitIdle(5000);
    BridgeFixture::clearLog();
    AttentionReader reader;
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar() + QPoint(3, 0));
    QCOMPARE(reader.texts, QStringList{QStringLiteral("Device is offline already...")});
    QCOMPARE(BridgeFixture::requests(503).size(), 0);
}

namespace {

// The whole double click a user makes: in Qt 5 mouseDClick sends only the
// double-click event, while the bars act on its press and releases too.
void operatorDoubleClick(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

void TestPlaybackPage::doubleClickPlaysFromItsTimeInAndOutOfCutMode_data()
{
    QTest::addColumn<bool>("cutMode");
    QTest::addColumn<QString>("place");
    QTest::newRow("left of the cut handles") << true << "left";
    QTest::newRow("between the cut handles") << true << "between";
    QTest::newRow("right of the cut handles") << true << "right";
    QTest::newRow("outside cut mode") << false << "left";
}

void TestPlaybackPage::doubleClickPlaysFromItsTimeInAndOutOfCutMode()
{
    QFETCH(bool, cutMode);
    QFETCH(QString, place);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    const QPoint first = pointOnFirstBar();
    operatorDoubleClick(bars, first);
    if (cutMode) {
        QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
        QVERIFY(m_page->isCutMode());
        QVERIFY(bars->isCutShown());
    }
    // The handles stand at the first double click and 25 px to its right.
    const int start = first.x();
    const int end = start + 25;
    const int x = place == "left" ? start - 14 : place == "between" ? (start + end) / 2 : end + 10;
    const QPoint picked(x, first.y());
    QVERIFY(m_page->timeLine()->hasRecordAt(1, bars->timeAtX(x)));
    const QDateTime expected(m_page->currentDay().date(), bars->timeAtX(x).time());

    BridgeFixture::clearLog();
    operatorDoubleClick(bars, picked);
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    QCOMPARE(starts.size(), 1);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(starts.first().value("p3").toInt(), hwnd);
    QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(starts.first().value("start").toDouble())), expected);
    m_fixture->advance(500);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, expected.toSecsSinceEpoch());
    if (!cutMode)
        return;

    // The double click took the cut start with it: the span Cut ends with
    // begins where the playback did.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(!m_page->isCutMode());
    const DownloadTaskList &tasks = panel->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.entries().first().task.start, expected);
    QVERIFY(tasks.entries().first().task.end > expected);
}

void TestPlaybackPage::secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data()
{
    QTest::addColumn<int>("minutesBeforeNow");
    QTest::addColumn<bool>("recorded");
    // The search finds only the third hour before now: the handles (25 px, about
    // an hour at this width) stand on it from 150 minutes before now, beside it from 60.
    QTest::newRow("span over a recording") << 150 << true;
    QTest::newRow("span without a recording") << 60 << false;
}

void TestPlaybackPage::secondCutStopsThePlaybackAndLeavesTheTaskWaiting()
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
    // The task waits for the operator's start.
    QCOMPARE(BridgeFixture::requests(510).size(), 0);
    QAbstractItemModel *rows = panel->downloadWidget()->detailWidget()->table()->model();
    QCOMPARE(rows->index(0, 2).data(DownloadTaskModel::StateTextRole).toString(),
             QStringLiteral("Waiting: press start"));
}

void TestPlaybackPage::cancelEndsTheSearch()
{
    const QDateTime now = simulatedNow();
    m_page->onSlotSearchRecord(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    QVERIFY(m_page->busyOverlay()->isVisible());
    BridgeFixture::clearLog();
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(!m_page->isSearching());
    // Both channels' query objects are released ...
    const QList<QJsonObject> released = BridgeFixture::requests(502);
    QCOMPARE(released.size(), 2);
    QCOMPARE(released.at(0).value("p1").toInt() + released.at(1).value("p1").toInt(), 0 + 1);
    // ... and their answers, arriving later, fill nothing.
    m_fixture->advance(500);
    for (int turn = 0; turn < 20; ++turn) {
        QTest::qWait(10);
        m_fixture->advance(100);
    }
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QCOMPARE(m_page->wndRecordCount(2), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, now.addSecs(-3600)));
    QVERIFY(!m_page->busyOverlay()->isVisible());

    // The next search of the same channel gets its own answers only.
    search(channelSearch({{1, 1}}, now.addSecs(-1800), now));
    QVERIFY(m_page->wndRecordCount(1) > 0);
    for (RecordAttribute *record : m_page->records().recordsOfDay(1, now.date()))
        QVERIFY(record->endTime() > now.addSecs(-1800).toSecsSinceEpoch());
}

// A device that honours the release of a cancelled search never ends its answer:
// the next search of that channel must not wait behind it.
void TestPlaybackPage::searchAfterACancelTheDeviceHonouredShowsItsRecords()
{
    VellixSim_honourSearchStop(1);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    // Channel 1 of the recorder in a group, so that the panel's tree lists it.
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    CCommon::Instance()->addGroup(lobby);
    CHANNEL bound;
    bound.channelId = 101;
    bound.waynum = 1;
    bound.myDevice = 1;
    bound.name = QStringLiteral("channel 1");
    bound.myGroup = lobby.groupId;
    bound.chanBindId = 1;
    CCommon::Instance()->addChanBindGroup(bound);
    emit CCommon::Instance()->deviceTableChanged();
    QTreeWidgetItem *channelItem = nullptr;
    QTRY_VERIFY((channelItem = [panel]() -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(panel->orgTree()); *it; ++it) {
            if ((*it)->type() == GroupPosTree::ChannelItem)
                return *it;
        }
        return nullptr;
    }()));
    channelItem->setCheckState(0, Qt::Checked);
    const QDateTime now = simulatedNow();
    panel->beginEdit()->setDateTime(now.addSecs(-3 * 3600));
    panel->endEdit()->setDateTime(now);
    SingleScreen *first = m_page->monitor()->singleScreen(1);

    // The first search's answers are under way when the operator cancels it.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QCOMPARE(BridgeFixture::requests(501).size(), 1);
    QVERIFY(m_page->busyOverlay()->isVisible());
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
    // The device sends nothing more for the cancelled search.
    m_fixture->advance(1500);
    QCoreApplication::processEvents();
    QCOMPARE(m_page->wndRecordCount(1), 0);

    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    // Asked once the channel has kept quiet for a while.
    QTRY_COMPARE(BridgeFixture::requests(501).size(), 2);
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(m_page->wndRecordCount(1) > 0);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-3600)));
    QVERIFY(!first->noticeLabel()->isVisible());
    VellixSim_honourSearchStop(0);
}

namespace {

// Every record window 1 holds lies in [begin, end].
bool recordsWithin(const PlaybackRecordModel &records, const QDateTime &begin, const QDateTime &end)
{
    for (QDate day = begin.date().addDays(-1); day <= end.date().addDays(1); day = day.addDays(1)) {
        for (const RecordAttribute *record : records.recordsOfDay(1, day)) {
            if (record->startTime() < begin.toSecsSinceEpoch() || record->endTime() > end.toSecsSinceEpoch())
                return false;
        }
    }
    return true;
}

// The recorder records in whole hours: the records a search of whole hours finds.
int hoursIn(const QDateTime &begin, const QDateTime &end)
{
    return int((end.toSecsSinceEpoch() - begin.toSecsSinceEpoch() + 3599) / 3600);
}

// The rows of a search that follows another of its channel: the device
// ignores or honours the release of a query object, and the later search asks
// for another day or for the earlier one's span again.
void addReleaseAndSpanRows(const char *ignores, const char *honours)
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<bool>("sameSpan");
    for (const bool honoursStop : {false, true}) {
        const char *device = honoursStop ? honours : ignores;
        QTest::addRow("%s, another day", device) << honoursStop << false;
        QTest::addRow("%s, the same span", device) << honoursStop << true;
    }
}

// An earlier search of the three days before today, and the later one: the
// same span again, or three hours of five days ago.
struct EarlierAndLaterSpans
{
    explicit EarlierAndLaterSpans(bool sameSpan) : EarlierAndLaterSpans(simulatedNow().date(), sameSpan) {}
    EarlierAndLaterSpans(const QDate &today, bool sameSpan)
        : earlierBegin(today.addDays(-3), QTime(0, 0))
        , earlierEnd(today.addDays(-1), QTime(23, 59, 59))
        , begin(sameSpan ? earlierBegin : QDateTime(today.addDays(-5), QTime(10, 0)))
        , end(sameSpan ? earlierEnd : QDateTime(today.addDays(-5), QTime(13, 0)))
    {
    }

    const QDateTime earlierBegin;
    const QDateTime earlierEnd;
    const QDateTime begin;
    const QDateTime end;
};

// Counts the ends of the record answers the bridge hands to the page.
class RecordAnswerEnds : public QObject
{
public:
    RecordAnswerEnds()
    {
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, [this](void *data) {
            const auto *notice = static_cast<const DEVICENOTICE *>(data);
            if (notice->subType == 1010 && notice->count <= 0)
                ++count;
        });
    }

    int count = 0;
};

} // namespace

void TestPlaybackPage::searchAfterACancelShowsOnlyItsOwnRecords_data()
{
    addReleaseAndSpanRows("device answers on", "device stops");
}

// Cancel while the answers are under way, then a search of the same channel:
// the new window holds its own records, and its search ends with its own end,
// whether the device honours the release of the cancelled search or answers
// it to its end (the simulator's default).
void TestPlaybackPage::searchAfterACancelShowsOnlyItsOwnRecords()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, sameSpan);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(sameSpan);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QVERIFY(m_page->busyOverlay()->isVisible());
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));

    searchInPanel({1}, begin, end);
    QVERIFY(m_page->isSearching());
    // Nothing goes out while the cancelled search may still be answering.
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));
    // The new search's answer comes a moment after its request.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    m_fixture->advance(1500);
    if (honoursStop) {
        // The device keeps quiet: the query goes out after a while.
        QCOMPARE(searchRequests(), (QList<int>{501, 502}));
        QTRY_COMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    } else {
        // The cancelled search's rest and its end came: the query went out after them.
        QCOMPARE(searchRequests(), (QList<int>{501, 502, 502, 501}));
    }
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QVERIFY(m_page->isSearching());
    QVERIFY(!m_page->records().binding(1).searchDone);

    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(1).searchDone);
    // Its own records, each once, and one end of its own.
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QCOMPARE(searchRequests().mid(searchRequests().lastIndexOf(501)), (QList<int>{501, 502}));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
}

void TestPlaybackPage::searchWaitingBehindACancelledOne_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("a third search replaces it") << "third search" << false;
    QTest::newRow("the tab is switched and back, then searched") << "tab switch" << false;
    QTest::newRow("its device drops") << "device drop" << true;
    QTest::newRow("the page closes") << "page closes" << false;
}

// The roads into and out of a search that waits behind a cancelled one of its
// channel.
void TestPlaybackPage::searchWaitingBehindACancelledOne()
{
    QFETCH(QString, road);
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(false);
    const QDate today = simulatedNow().date();
    const QDateTime begin(today.addDays(-4), QTime(8, 0));
    const QDateTime end(today.addDays(-4), QTime(10, 0));

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    searchInPanel({1}, spans.begin, spans.end);
    QVERIFY(m_page->records().queryWaits(1));
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));

    if (road == QLatin1String("page closes")) {
        m_page.reset();
        m_fixture->advance(1500);
        // The cancelled search ended; nobody is left to ask.
        QCOMPARE(searchRequests(), (QList<int>{501, 502}));
        return;
    }
    if (road == QLatin1String("device drop")) {
        // The device keeps quiet after the cancel, then goes away before the
        // query went out.
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
        m_fixture->advance(1500);
        QCOMPARE(CCommon::Instance()->getDeviceStatus(1) == 1, false);
        QVERIFY(!m_page->records().hasWaitingQueries());
        QVERIFY(!m_page->isSearching());
        QVERIFY(!m_page->busyOverlay()->isVisible());
        QCOMPARE(BridgeFixture::requests(501).size(), 1);
        QCOMPARE(m_page->wndRecordCount(1), 0);
        return;
    }
    if (road == QLatin1String("tab switch")) {
        QTabBar *tabs = m_page->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QVERIFY(!m_page->records().hasWaitingQueries());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
    }
    // The next search waits in turn; only it goes out, after the cancelled one's end.
    searchInPanel({1}, begin, end);
    QVERIFY(m_page->records().queryWaits(1));
    // Its answer comes a moment after the cancelled search's end.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    m_fixture->advance(1500);
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 502, 501}));
    QCOMPARE(m_page->wndRecordCount(1), 0);
    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 502, 501, 502}));
    QCOMPARE(qint64(BridgeFixture::requests(501).last().value("p3").toDouble()), begin.toSecsSinceEpoch());
}

// The page gave a search up while the device was still to answer it; the
// next search of the channel waits for that answer's end, and shows its own.
void TestPlaybackPage::searchAfterAGivenUpOneShowsOnlyItsOwnRecords()
{
    listChannelsInPanel();
    m_page->setSearchGiveUpSeconds(1);
    const EarlierAndLaterSpans spans(false);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 5000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QTRY_VERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(!m_page->isSearching());

    searchInPanel({1}, begin, end);
    QVERIFY(m_page->isSearching());
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    m_fixture->advance(6000);
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    QCOMPARE(m_page->wndRecordCount(1), 0);
    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
}

void TestPlaybackPage::searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords_data()
{
    addReleaseAndSpanRows("device ignores releases", "device honours releases");
}

// Search is pressed again, without Cancel, while the device still answers the
// first search of the channel: the first search's rest and its end are the
// replaced search's, and the release of its query object must not stop the
// new search on a device that honours releases.
void TestPlaybackPage::searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, sameSpan);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(sameSpan);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;
    const RecordAnswerEnds ends;

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    m_fixture->advance(500);
    // The new search's answer comes a second after the replaced one's end.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, begin, end);
    QCOMPARE(searchRequests(), (QList<int>{501, 501}));
    QVERIFY(m_page->isSearching());

    // The replaced search's rest and its end.
    m_fixture->advance(600);
    QTRY_COMPARE(ends.count, 1);
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QVERIFY(m_page->isSearching());

    // The new search's own answer and its end.
    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    // The channel's query object is released once, after the last search's end.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
}

void TestPlaybackPage::channelInTwoWindowsFillsBoth_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device ignores releases") << false;
    QTest::newRow("device honours releases") << true;
}

// One channel searched into two windows: the first window's end comes while
// the second window's query is out, and releases nothing.
void TestPlaybackPage::channelInTwoWindowsFillsBoth()
{
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    const RecordAnswerEnds ends;
    const QDateTime now = simulatedNow();
    // The second window's answer comes a second after the first's.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 0, 1);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    m_page->onSlotSearchRecord(channelSearch({{1, 2}, {1, 2}}, now.addSecs(-3 * 3600), now));
    m_fixture->advance(500);
    QTRY_COMPARE(ends.count, 1);
    QVERIFY(m_page->wndRecordCount(1) > 0);
    QVERIFY(m_page->isSearching());
    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QVERIFY(m_page->records().binding(2).searchDone);
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
}

void TestPlaybackPage::playingAChannelLeavesItsAnswerWhole_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("a second double click") << "double click";
    QTest::newRow("cut on and off") << "cut";
}

// A view plan shows channel 1 in windows 1 and 2 (bound twice). Window 1's
// answer has come and plays while window 2's is still under way: stopping or
// restarting window 1's playback must not release the channel's query object,
// which a device that honours releases would take as the end of window 2's
// search.
void TestPlaybackPage::playingAChannelLeavesItsAnswerWhole()
{
    QFETCH(QString, road);
    VellixSim_honourSearchStop(1);
    const int planviewId = 7;
    {
        PlanViewDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        PLANVIEW plan;
        plan.planviewId = planviewId;
        plan.name = QStringLiteral("Door twice");
        plan.wndNum = 4;
        plan.switch_ = 0;
        QList<CHANNELBIND> binds;
        for (int window = 1; window <= 2; ++window) {
            CHANNELBIND bind;
            bind.wndIndex = window;
            bind.deviceId = 1;
            bind.planViewId = planviewId;
            bind.channelId = 100 * window + 1;
            bind.waynum = 1;
            binds.append(bind);
        }
        QVERIFY(store.addPlanViewWithBinds(plan, binds));
        store.disconnectSqlite();
        m_page->deviceSearch()->viewTree()->addNewPlanViewSuccessSlot(planviewId);
    }
    // Window 2's answer comes five seconds after window 1's.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 0, 1);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 5000, 1);
    searchViewPlan(planviewId, {});
    QCOMPARE(BridgeFixture::requests(501).size(), 2);
    m_fixture->advance(500);
    const QDateTime now = simulatedNow();
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    QCOMPARE(m_page->wndRecordCount(2), 0);

    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QPoint first = pointOnFirstBar();
    if (road == QLatin1String("double click")) {
        operatorDoubleClick(bars, first);
        m_fixture->advance(100);
        operatorDoubleClick(bars, first + QPoint(30, 0));
    } else {
        operatorDoubleClick(bars, first);
        m_fixture->advance(100);
        QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
        QVERIFY(m_page->isCutMode());
        QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
        QVERIFY(!m_page->isCutMode());
    }
    // Window 1's playback was stopped on the way; nothing was released.
    QVERIFY(!BridgeFixture::requests(505).isEmpty());
    QCOMPARE(searchRequests(), (QList<int>{501, 501}));

    m_fixture->advance(5000);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(2).searchDone);
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(2, now.addSecs(-2 * 3600)));
    // Released once the channel's last answer has ended.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
}

// The recorder drops while it answers a search, comes back, and the same
// channel is searched again: the dropped search's answer never ends, and the
// new search shows its own records all the same.
void TestPlaybackPage::searchAfterTheDeviceDroppedMidAnswerShowsItsRecords()
{
    listChannelsInPanel();
    BridgeFixture &bridge = m_fixture->simulator();
    const EarlierAndLaterSpans spans(false);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;

    // The connection breaks before the answer leaves the device: none comes.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, -1, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    m_fixture->advance(500);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    m_fixture->advance(500);
    QTRY_VERIFY(CCommon::Instance()->getDeviceStatus(1) != 1);
    // Nothing more is to come of that search.
    QVERIFY(!m_page->isSearching());
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    QVERIFY(bridge.logIn());

    searchInPanel({1}, begin, end);
    m_fixture->advance(500);
    QTRY_VERIFY(BridgeFixture::requests(501).size() == 2);
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
}

namespace {

// The test site again, with channels 1 and 2 of the recorder holding `count`
// two-second records on the day, four seconds apart.
bool recordBusyDay(const QDate &day, int count)
{
    QJsonArray spans;
    const qint64 first = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    for (int n = 0; n < count; ++n)
        spans.append(QJsonArray{first + 4 * n, first + 4 * n + 2});
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert("recording", QJsonObject{{"segments", QJsonObject{{"1", spans}, {"2", spans}}}});
    devices.replace(0, recorder);
    return VellixSim_configure(BridgeFixture::siteJson(devices).constData()) == 0;
}

} // namespace

void TestPlaybackPage::resetRowTakesNothingOfTheReleasedSearch_data()
{
    QTest::addColumn<QString>("reset");
    QTest::newRow("a search of another channel") << "search";
    QTest::newRow("the device drops") << "device drop";
}

// Two rows of more records than the time line takes at once are reset before
// they took them: a new search, or the device going away. The records of the
// released search are freed (the bridge's recent notices aged), and the rows
// take none of them.
void TestPlaybackPage::resetRowTakesNothingOfTheReleasedSearch()
{
    QFETCH(QString, reset);
    constexpr int kRecords = 20000;
    const QDate day = simulatedNow().date().addDays(-1);
    QVERIFY(recordBusyDay(day, kRecords));
    listChannelsInPanel();
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    BridgeFixture &bridge = m_fixture->simulator();

    // The moment both rows were handed their lists, before they took a slice.
    bool resetDone = false;
    QObject hook;
    connect(m_page.get(), &PlaybackWidget::refreshPlaybackRecord, &hook,
            [&](int row, const QList<RecordAttribute *> &list) {
                if (resetDone || row != 2 || list.size() <= kRecords / 2)
                    return;
                resetDone = true;
                QCOMPARE(bars->rowRecordCount(1), 0);
                if (reset == QLatin1String("search")) {
                    searchInPanel({3}, begin, end);
                } else {
                    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
                    bridge.settle();
                }
                bridge.monotonicMs += 20000;
                CCommon::Instance()->ageNotices();
            });
    searchInPanel({1, 2}, begin, end);
    m_fixture->advance(500);
    QTRY_VERIFY(resetDone);
    QVERIFY(!QTest::currentTestFailed());

    if (reset == QLatin1String("device drop")) {
        QVERIFY(m_page->records().recordCount(1) == 0 && m_page->records().recordCount(2) == 0);
        // Back again, and the other channel searched.
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
        QVERIFY(bridge.logIn());
        searchInPanel({3}, begin, end);
    }
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    // Row 1 shows channel 3's day (recorded in whole hours); row 2 was searched no more.
    QTRY_COMPARE(bars->rowRecordCount(1), 24);
    QCOMPARE(m_page->wndRecordCount(1), 24);
    QCOMPARE(bars->rowRecordCount(2), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(2, begin.addSecs(4 * 100)));
}

void TestPlaybackPage::doubleClickInCutModeStartsOnce_data()
{
    QTest::addColumn<bool>("clickedBefore");
    QTest::newRow("the first release in cut mode") << false;
    QTest::newRow("half a second after a click") << true;
}

// In cut mode, a double click right of the cut handles on a recording starts
// the window once, whether or not its first release already picked the time.
void TestPlaybackPage::doubleClickInCutModeStartsOnce()
{
    QFETCH(bool, clickedBefore);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    qint64 clockMs = 100000;
    bars->setClock([&clockMs] { return clockMs; });
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    const QPoint first = pointOnFirstBar();
    operatorDoubleClick(bars, first);
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    if (clickedBefore) {
        QTest::mouseClick(bars, Qt::LeftButton, Qt::NoModifier, first + QPoint(30, 0));
        clockMs += CutHandles::kReleaseInterval + 100;
    }
    const QPoint picked = first + QPoint(40, 0);
    QVERIFY(m_page->timeLine()->hasRecordAt(1, bars->timeAtX(picked.x())));

    BridgeFixture::clearLog();
    operatorDoubleClick(bars, picked);
    // One start: the window's and the channel's playback stopped, the search
    // released, the playback started.
    QList<int> codes;
    for (const QJsonObject &request : BridgeFixture::requestLog())
        codes.append(request.value("code").toInt());
    QCOMPARE(codes, (QList<int>{505, 505, 502, 503}));
    const QDateTime expected(m_page->currentDay().date(), bars->timeAtX(picked.x()).time());
    QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(BridgeFixture::requests(503).first().value("start").toDouble())),
             expected);
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, expected.toSecsSinceEpoch());
}

void TestPlaybackPage::viewPlanWindowsWithoutARowAreNotSearched()
{
    BridgeFixture::clearLog();
    {
        BoxAnswerer answerer;
        searchViewPlan(5, {{1, 1}, {36, 2}, {40, 3}, {64, 4}});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("The time line has rows for windows 1-36 only: 2 "
                                                            "windows of this view plan are not searched.")});
    }
    // Windows 1 and 36 are searched and shown on their rows; 40 and 64 not.
    QCOMPARE(BridgeFixture::requests(501).size(), 2);
    QCOMPARE(m_page->records().boundWindows(), (QList<int>{1, 36}));
    answer();
    QVERIFY(m_page->timeLine()->hasRecordAt(36, simulatedNow().addSecs(-3600)));
}

QTEST_MAIN(TestPlaybackPage)
#include "tst_playback_page.moc"
