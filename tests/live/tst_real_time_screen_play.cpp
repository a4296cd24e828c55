// Live play in the screen grid against the simulated library: which window a
// play goes to and on which stream, group drops, what a close posts, and how
// the library's replies and device events reach the windows, also when they
// come late.

#include "live_fixture.h"

#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/RealTimeScreen.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The live opens and closes posted since the last clear, as "open|close <window> <stream>".
QStringList windowRequests(const QList<SingleScreen *> &windows)
{
    // The log names windows by native handle in p3, while the expectations use grid positions, so
    // each handle is looked up again among the grid's current windows on every call.
    auto indexOf = [&windows](int handle) {
        for (SingleScreen *window : windows) {
            if (window->videoHwnd() == handle)
                return window->wndIndex();
        }
        // A handle that belongs to none of the given windows gives 0. Window numbers start at 1,
        // so a request for another grid's window shows up as "open 0 ..." instead of vanishing
        // from the list.
        return 0;
    };
    // Lines keep the log's order, which lets a test compare "close 1 0", "open 1 0" as a sequence
    // and so check that the close went out first.
    QStringList lines;
    for (const QJsonObject &r : BridgeFixture::requestLog()) {
        const int code = r.value("code").toInt();
        // For 201 and 203, p3 is the window handle and p1 the stream. The record requests below
        // carry the stream in p3 and name no window, so "record 0" means stream 0, not window 0.
        if (code == 201 || code == 203)
            lines << QStringLiteral("%1 %2 %3")
                         .arg(code == 201 ? "open" : "close")
                         .arg(indexOf(r.value("p3").toInt()))
                         .arg(r.value("p1").toInt());
        else if (code == 206 || code == 207)
            lines << QStringLiteral("%1 %2").arg(code == 206 ? "record" : "stop record").arg(r.value("p3").toInt());
    }
    return lines;
}

// A play that names its own target window, so the grid's selection does not decide where it goes.
// Stream 0 is the main stream and 1 the sub stream; a grid of many windows may still open 1 when 0
// was asked.
PLAYDATA dropOn(int window, int waynum, int stream = 0)
{
    PLAYDATA play = LiveFixture::channel(waynum, stream);
    play.wndIndex = window;
    return play;
}

// Builds a library reply by hand, for cases the simulator is not asked to produce. The caller
// takes a reference with AddRef before handing it to a grid and gives it back with Release
// afterwards, because each receiving grid also takes and returns one.
DEVICENOTICE *notice(int type, int result, int channel, int handle)
{
    auto *made = new DEVICENOTICE;
    made->type = type;
    made->result = result;
    made->deviceId = QStringLiteral("1");
    // Counts from 0, while the waynum of a play counts from 1: a window playing waynum 3 is
    // answered with channel 2.
    made->channel = channel;
    // The window handle travels in value1; it is what tells a grid whether the reply concerns one
    // of its windows.
    made->value1 = handle;
    return made;
}

} // namespace

// Each test gets a fresh fixture from init() and builds its own grid with makeGrid(). The usual
// pattern is to trigger something, compare requests() at once, then call deliver() and check the
// state the replies left behind.
class TestRealTimeScreenPlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectionAndStream_data();
    void selectionAndStream();
    void groupDrop_data();
    void groupDrop();

    void playIntoIdleWindowPostsNoClose();
    void stopAllClosesOnlyBusyWindows();
    void closeReplyBeforeNewerOpenKeepsItPending();
    void areaLeaveClosesPlayingAndWaitingWindows();
    void unansweredOpenIsGivenUp_data();
    void unansweredOpenIsGivenUp();

    void noticeOfAnotherGridChangesNothing();
    void closeReplyOfSelectedWindowClearsPresetKey_data();
    void closeReplyOfSelectedWindowClearsPresetKey();
    void recordReplyMarksEveryWindowOfTheChannel();
    void playbackEndReopensLiveUnlessAPlayWasAsked_data();
    void playbackEndReopensLiveUnlessAPlayWasAsked();
    void talkFollowsItsChannelAndEndsWithItsLastWindow();
    void deviceLogoutResetsItsWindows();
    void instantPlaybackLeavesTheTourUntilLiveReturns();
    void switchStream_data();
    void switchStream();
    void deviceOfflineClosesItsWindows();
    void deviceDownClosesItsWindows();
    void lostLiveWindowsSayWhyAndComeBack();

    void maximiseSwitchesTheStream_data();
    void maximiseSwitchesTheStream();
    void pushPlayRecordsIntoTheVideoFolder();
    void pushPlayToAnOfflineDeviceReportsTheChannel();

private:
    RealTimeScreen &makeGrid(int split);
    // Nothing is answered until this runs, so the code between a request and deliver() sees the
    // window still waiting.
    void deliver(int ms = kReplyMs);
    // Knows only the windows of m_grid; it must not be called before makeGrid().
    QStringList requests() { return windowRequests(m_grid->gridWindows()); }

    // Declared before m_grid so that, should the members be destroyed without cleanup(), the grid
    // still goes before the fixture it was built on.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RealTimeScreen> m_grid;
};

void TestRealTimeScreenPlay::init()
{
    m_live = std::make_unique<LiveFixture>();
}

// The order matters: the grid was built on the fixture's top() and has to be gone before the
// fixture is.
void TestRealTimeScreenPlay::cleanup()
{
    m_grid.reset();
    m_live.reset();
}

// Replaces any grid of the same test, so references taken from an earlier call are dead
// afterwards. The returned reference is owned by m_grid and lasts until cleanup().
RealTimeScreen &TestRealTimeScreenPlay::makeGrid(int split)
{
    m_grid = std::make_unique<RealTimeScreen>(&m_live->top());
    m_grid->setGeometry(0, 0, 800, 600);
    m_grid->setMonitorIndex(1);
    m_grid->splitScreen(split);
    return *m_grid;
}

// Advances the simulator's clock by ms, then settles, so the replies due by then have reached the
// grid on return. Passing more than an overridden delay lets a late reply in; passing less leaves
// it outstanding.
void TestRealTimeScreenPlay::deliver(int ms)
{
    m_live->simulator().advance(ms);
    m_live->simulator().settle();
}

// ---- Where a play goes

void TestRealTimeScreenPlay::selectionAndStream_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("maximised");
    // The stream really opened can differ from the one asked for: with 9 or 16 windows on show it
    // is 1, with 4 windows or a single maximised one it stays 0.
    QTest::addColumn<int>("openedStream");
    // Moving on differs by path at the end of the grid: from window 9 of 9 a double click stays on
    // 9, while a push wraps to 1. A maximised window keeps the selection on all three paths.
    QTest::addColumn<int>("selectedAfter");

    // Main stream asked for each time.
    QTest::newRow("double click, 9, last window stays") << "select" << 9 << 9 << false << 1 << 9;
    QTest::newRow("double click, 9, moves on") << "select" << 9 << 3 << false << 1 << 4;
    QTest::newRow("double click, 4, main stream") << "select" << 4 << 1 << false << 0 << 2;
    QTest::newRow("double click, 16 maximised") << "select" << 16 << 5 << true << 0 << 5;
    QTest::newRow("drop, 16, sub stream") << "drop" << 16 << 5 << false << 1 << 6;
    QTest::newRow("drop, 16 maximised keeps main") << "drop" << 16 << 5 << true << 0 << 5;
    QTest::newRow("push, 9, wraps to the first") << "push" << 9 << 9 << false << 1 << 1;
    QTest::newRow("push, 9, moves on") << "push" << 9 << 3 << false << 1 << 4;
    QTest::newRow("push, 16 maximised stays") << "push" << 16 << 5 << true << 0 << 5;
}

void TestRealTimeScreenPlay::selectionAndStream()
{
    QFETCH(QString, path);
    QFETCH(int, split);
    QFETCH(int, selected);
    QFETCH(bool, maximised);
    QFETCH(int, openedStream);
    QFETCH(int, selectedAfter);
    RealTimeScreen &grid = makeGrid(split);
    // The target has to be selected before the play, since playVideo() and pvPlaySlot() take no
    // window and use the selection.
    grid.setSelectedWnd(selected);
    if (maximised)
        grid.hideAndShowSetSlot(selected);
    // Created after the selection and the maximise, so that signals from the setup are not
    // counted.
    QSignalSpy preset(&grid, &RealTimeScreen::presetPointMsg);

    if (path == "select")
        grid.playVideo(LiveFixture::channel(2));
    else if (path == "drop")
        grid.playDataSlot(dropOn(selected, 2));
    else
        grid.pvPlaySlot(LiveFixture::channel(2), false);

    // Compared before any reply is delivered. The whole list has to match, so a close posted for
    // the idle window would fail here too.
    QCOMPARE(requests(), QStringList{QStringLiteral("open %1 %2").arg(selected).arg(openedStream)});
    QCOMPARE(grid.selectedIndex(), selectedAfter);
    QCOMPARE(grid.singleScreen(selected)->openState(), int(GridWindowState::LiveOpenRequested));
    if (path != "push") {
        // Only the last signal counts, as a play may send several. In the row "drop, 16, sub
        // stream" the selection goes from 5 to 6 and the channel's key is no longer expected; a
        // double click that moves from 3 to 4 still ends with it.
        QVERIFY(!preset.isEmpty());
        // The channel's key, unless a drop moved the selection on.
        const bool moved = path == "drop" && selectedAfter != selected;
        QCOMPARE(preset.last().first().toString(), moved ? QString() : QStringLiteral("000102"));
    }

    deliver();
    QVERIFY(grid.singleScreen(selected)->isLive());
    // Idle means that no open is outstanding, not that the window is empty: here it is live and
    // Idle at the same time.
    QCOMPARE(grid.singleScreen(selected)->openState(), int(GridWindowState::Idle));
    // Asks the simulator rather than the grid, so a window that only believes it shows the right
    // stream is caught.
    QCOMPARE(m_live->windowInfo(grid.singleScreen(selected)->videoHwnd()).stream, openedStream);
}

// Channels fill the free windows from the drop window onwards and skip the playing ones. The grid
// grows when too few are free: 4 windows with 1 and 4 playing offer only window 3 for five
// channels, so it becomes 8 and uses 3, 5, 6, 7 and 8.
void TestRealTimeScreenPlay::groupDrop_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<QList<int>>("playing");
    QTest::addColumn<int>("dropWindow");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("splitAfter");
    QTest::addColumn<QList<int>>("opened");

    QTest::newRow("5 on window 3 of 4, 1 and 4 playing")
        << 4 << QList<int>{1, 4} << 3 << 5 << 8 << QList<int>{3, 5, 6, 7, 8};
    QTest::newRow("fits without growing") << 9 << QList<int>{2} << 1 << 3 << 9 << QList<int>{1, 3, 4};
    QTest::newRow("36 grows to 64") << 36 << QList<int>{} << 34 << 5 << 64 << QList<int>{34, 35, 36, 37, 38};
    // At 64 windows there is nothing left to grow into. From 61 on, with 63 playing, three windows
    // are free, so only three of the five channels are opened.
    QTest::newRow("capped at 64 windows") << 64 << QList<int>{63} << 61 << 5 << 64 << QList<int>{61, 62, 64};
}

void TestRealTimeScreenPlay::groupDrop()
{
    QFETCH(int, split);
    QFETCH(QList<int>, playing);
    QFETCH(int, dropWindow);
    QFETCH(int, channels);
    QFETCH(int, splitAfter);
    QFETCH(QList<int>, opened);
    RealTimeScreen &grid = makeGrid(split);
    for (int window : playing)
        grid.playDataSlot(dropOn(window, 1));
    // The windows must be live before the drop; the next loop checks this, as the rows are about
    // skipping windows that play.
    deliver();
    for (int window : playing)
        QVERIFY(grid.singleScreen(window)->isLive());
    // Fills group 9 with channels 1 to n of device 1, in the order in which the drop is expected
    // to open them.
    for (int i = 1; i <= channels; ++i) {
        CHANNEL binding;
        binding.channelId = 100 + i;
        binding.waynum = i;
        binding.myDevice = 1;
        binding.myGroup = 9;
        m_live->bridge()->addChanBindGroup(binding);
    }
    // Removes the opens of the setup, so that requests() below holds only what the group drop
    // posts.
    BridgeFixture::clearLog();
    // Spied on only after makeGrid() has split the screen. One signal is expected even in rows
    // where the window count stays the same, such as 9 to 9.
    QSignalSpy splits(&grid, &RealTimeScreen::realmonitorWndnumSignal);
    // Starts the selection on window 1, so that in rows with another drop window the final check
    // shows that the drop moved it.
    grid.setSelectedWnd(1);

    grid.playGroupVideoSlot(dropWindow, 9);

    QCOMPARE(grid.wndNum(), splitAfter);
    QCOMPARE(splits.size(), 1);
    QCOMPARE(splits.first().first().toInt(), splitAfter);
    // The stream follows the split after growing, not before: the first row starts at 4 windows,
    // but its opens go out on stream 1 because the grid has 8 by then.
    QStringList expected;
    for (int window : opened)
        expected << QStringLiteral("open %1 %2").arg(window).arg(splitAfter < 5 ? 0 : 1);
    QCOMPARE(requests(), expected);
    // Channels go out in the group's order.
    const QList<QJsonObject> posted = BridgeFixture::requests(201);
    // p2 is the channel counted from 0, so waynum 1 is posted as 0. With the grid capped, this
    // also shows that the first channels of the group get the windows and the last ones are left
    // out.
    for (int i = 0; i < posted.size(); ++i)
        QCOMPARE(posted.at(i).value("p2").toInt(), i);
    QCOMPARE(grid.selectedIndex(), dropWindow);
}

// ---- What a close posts

void TestRealTimeScreenPlay::playIntoIdleWindowPostsNoClose()
{
    RealTimeScreen &grid = makeGrid(4);
    // A play may move the selection on, as it does from 1 to 2 here, so the window is selected
    // again before the second play.
    grid.setSelectedWnd(1);
    grid.playVideo(LiveFixture::channel(1));
    QCOMPARE(requests(), QStringList{"open 1 0"});
    deliver();
    BridgeFixture::clearLog();

    // A window that shows something is closed first.
    grid.setSelectedWnd(1);
    grid.playVideo(LiveFixture::channel(2));
    QCOMPARE(requests(), (QStringList{"close 1 0", "open 1 0"}));
}

// Windows 3 to 9 are idle and must get no close, while window 2 counts as busy although its open
// has not been answered. The closes carry stream 1, since a grid of 9 opens the sub stream.
void TestRealTimeScreenPlay::stopAllClosesOnlyBusyWindows()
{
    RealTimeScreen &grid = makeGrid(9);
    grid.playDataSlot(dropOn(1, 1));
    deliver();
    // Window 2's open is still out when Stop All comes.
    VellixSim_override(201, VELLIX_SIM_KEEP_RESULT, 5000, 1);
    grid.playDataSlot(dropOn(2, 2));
    BridgeFixture::clearLog();

    grid.closeAllVideoSlot();
    QCOMPARE(requests(), (QStringList{"close 1 1", "close 2 1"}));
    // The closes are answered after the late open of window 2.
    deliver(6000);
    // 6000 ms is past the 5000 ms delay of window 2's open, so its reply has come by now and must
    // not have left a picture, neither in the grid nor on the simulator's side.
    for (SingleScreen *window : grid.gridWindows()) {
        QVERIFY(!window->isPlaying());
        QCOMPARE(m_live->windowInfo(window->videoHwnd()).kind, int(VELLIX_SIM_WINDOW_NONE));
    }
}

// Playing into a live window posts a close and an open. The reply to that close must not be taken
// for the end of the newer open, or the window would accept another play while one is still on its
// way.
void TestRealTimeScreenPlay::closeReplyBeforeNewerOpenKeepsItPending()
{
    RealTimeScreen &grid = makeGrid(4);
    SingleScreen *window = grid.singleScreen(1);
    grid.setSelectedWnd(1);
    grid.playVideo(LiveFixture::channel(1));
    deliver();
    QVERIFY(window->isLive());

    // The new open's reply comes well after the close reply.
    VellixSim_override(201, VELLIX_SIM_KEEP_RESULT, 2000, 1);
    grid.setSelectedWnd(1);
    grid.playVideo(LiveFixture::channel(2));
    // The default time is enough for the close reply but stays short of the open's 2000 ms, so
    // exactly the state between the two replies is examined.
    deliver();
    QCOMPARE(window->openState(), int(GridWindowState::LiveOpenRequested));
    QVERIFY(!grid.isOpenFinished());

    // Still waiting: another play is refused.
    BridgeFixture::clearLog();
    grid.setSelectedWnd(1);
    grid.playVideo(LiveFixture::channel(3));
    PLAYDATA dropped = dropOn(1, 3);
    grid.playDataSlot(dropped);
    // Both ways in are refused, by selection and by drop, and neither posts even a close that
    // would hit the pending open.
    QCOMPARE(requests(), QStringList());

    // Takes the clock past the 2000 ms delay, so the open that was kept pending now completes.
    deliver(2500);
    QCOMPARE(window->openState(), int(GridWindowState::Idle));
    QVERIFY(window->isLive());
    // Channel 2 is the play that was waiting; the refused channel 3 left no trace. The simulator
    // reports channels from 1 here, unlike p2 of an open request, which starts at 0.
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).channel, 2);
}

void TestRealTimeScreenPlay::areaLeaveClosesPlayingAndWaitingWindows()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    deliver();
    // Holds back only the next open, so window 2 is still waiting when the grid is closed while
    // window 1 already plays.
    VellixSim_override(201, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    grid.playDataSlot(dropOn(2, 2));
    BridgeFixture::clearLog();

    // What the work area runs on its grid when it closes.
    grid.setLiveRequestMarks(1);
    grid.setClosePending(1);
    grid.closeAllVideoSlot();
    // Both windows are closed, the waiting one as well, each on stream 0, because a grid of 4
    // keeps the main stream.
    QCOMPARE(requests(), (QStringList{"close 1 0", "close 2 0"}));
    BridgeFixture::clearLog();
    // 1500 ms covers the 1000 ms delay of window 2's open as well as the closes. The log was
    // cleared just before, so a reopen set off by one of these replies would show up in the next
    // check.
    deliver(1500);
    // The late open of window 2 is answered before its close: nothing stays shown.
    QCOMPARE(requests(), QStringList());
    for (SingleScreen *window : grid.gridWindows()) {
        QVERIFY(!window->isPlaying());
        QCOMPARE(window->openState(), int(GridWindowState::Idle));
        QCOMPARE(m_live->windowInfo(window->videoHwnd()).kind, int(VELLIX_SIM_WINDOW_NONE));
    }
}

// ---- Replies and device events

void TestRealTimeScreenPlay::unansweredOpenIsGivenUp_data()
{
    // The reply's delay in simulated ms; below 0 it never comes.
    QTest::addColumn<int>("replyDelayMs");
    QTest::newRow("never answered") << -1;
    QTest::newRow("answered after the time-out") << 3000;
}

// Two clocks are at work: the reply's delay runs in simulated time through deliver(), while the
// open's time-out runs out during QTRY_COMPARE, which keeps the event loop going while it waits.
void TestRealTimeScreenPlay::unansweredOpenIsGivenUp()
{
    QFETCH(int, replyDelayMs);
    RealTimeScreen &grid = makeGrid(4);
    grid.setOpenReplyTimeoutMs(300);
    SingleScreen *window = grid.singleScreen(1);
    VellixSim_override(201, VELLIX_SIM_KEEP_RESULT, replyDelayMs, 1);
    grid.playDataSlot(dropOn(1, 1));
    deliver();
    // Delivering does not end the wait: in neither row has the reply come yet, and the window
    // still counts as waiting.
    QCOMPARE(window->openState(), int(GridWindowState::LiveOpenRequested));

    // The open is given up and closed on the device, should it still come.
    BridgeFixture::clearLog();
    QTRY_COMPARE(window->openState(), int(GridWindowState::Idle));
    QCOMPARE(requests(), QStringList{"close 1 0"});
    QVERIFY(grid.isOpenFinished());
    // For the late row this is 3500 ms, past the reply's 3000 ms; for the row without a reply it
    // is 499 ms and only lets the close be answered. A window that was given up must not turn live
    // from a late success.
    deliver(replyDelayMs + 500);
    QVERIFY(!window->isLive());
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).kind, int(VELLIX_SIM_WINDOW_NONE));

    // The window takes the next play.
    BridgeFixture::clearLog();
    grid.playDataSlot(dropOn(1, 2));
    // Only the opens are compared, so the test does not settle whether this play also posts a
    // close. The override was used up by the first open, so this one is answered normally.
    QCOMPARE(requests().filter(QStringLiteral("open")), QStringList{"open 1 0"});
    deliver();
    QVERIFY(window->isLive());
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).channel, 2);
}

// Both grids hang on the same fixture and see the same notices, so each has to pick out its own by
// window handle. Without that, both window 1s would react to one reply.
void TestRealTimeScreenPlay::noticeOfAnotherGridChangesNothing()
{
    RealTimeScreen &grid = makeGrid(4);
    RealTimeScreen other(&m_live->top());
    other.splitScreen(4);
    grid.playDataSlot(dropOn(1, 1));
    other.playDataSlot(dropOn(1, 2));
    deliver();
    QVERIFY(grid.singleScreen(1)->isLive());
    QVERIFY(other.singleScreen(1)->isLive());
    // Windows 2 to 4 of the other grid were never asked to play; a reply matched by anything but
    // its handle could have marked one of them.
    for (int index = 2; index <= 4; ++index)
        QVERIFY(!other.singleScreen(index)->isPlaying());

    // A close reply for this grid's window leaves the other grid's as it is.
    grid.setSelectedWnd(1);
    grid.stopWndStreams(1);
    deliver();
    QVERIFY(!grid.singleScreen(1)->isLive());
    QVERIFY(other.singleScreen(1)->isLive());

    // Each grid takes and gives back its own reference.
    DEVICENOTICE *opened = notice(201, 1, 1, grid.singleScreen(2)->videoHwnd());
    opened->AddRef();
    other.reciveDeviceNoticeSlot(opened);
    grid.reciveDeviceNoticeSlot(opened);
    QVERIFY(grid.singleScreen(2)->isLive());
    QVERIFY(!other.singleScreen(2)->isLive());
    // The count is back to 0 only if both grids returned what they took. A grid that skips a
    // foreign notice must still release it.
    QCOMPARE(opened->Release(), 0);
}

void TestRealTimeScreenPlay::closeReplyOfSelectedWindowClearsPresetKey_data()
{
    QTest::addColumn<bool>("bindMode");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("selected window") << false << true << true;
    QTest::newRow("another window") << false << false << false;
    // The same close of the selected window as in the first row, but in bind mode no signal is
    // expected.
    QTest::newRow("view-plan editor") << true << true << false;
}

void TestRealTimeScreenPlay::closeReplyOfSelectedWindowClearsPresetKey()
{
    QFETCH(bool, bindMode);
    QFETCH(bool, selected);
    QFETCH(bool, cleared);
    RealTimeScreen &grid = makeGrid(4);
    grid.setBindMode(bindMode);
    grid.playDataSlot(dropOn(2, 1));
    deliver();
    // Set after the drop, which may itself move the selection. The spy follows later still, so
    // that only signals caused by the close are counted.
    grid.setSelectedWnd(selected ? 2 : 3);
    QSignalSpy preset(&grid, &RealTimeScreen::presetPointMsg);

    grid.stopWndStreams(2);
    deliver();

    QVERIFY(!grid.singleScreen(2)->isLive());
    QCOMPARE(preset.size(), cleared ? 1 : 0);
    if (cleared)
        QCOMPARE(preset.first().first().toString(), QStringLiteral("000000000000"));
}

// A record reply names a channel and a stream but no window, so each window showing that pair has
// to be marked. Windows 1 and 2 both show channel 2, while window 3 shows channel 1 and stays
// unmarked.
void TestRealTimeScreenPlay::recordReplyMarksEveryWindowOfTheChannel()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 2));
    grid.playDataSlot(dropOn(2, 2));
    grid.playDataSlot(dropOn(3, 1));
    deliver();
    int waynum = 2;
    int stream = 0;
    int value = 0;
    // Started through the bridge and not through a window, so the marks checked below can come
    // only from the reply.
    m_live->bridge()->startRecord(&waynum, &stream, QStringLiteral("1"), QDir::currentPath() + "/video", &value, 0);
    deliver();
    QVERIFY(grid.singleScreen(1)->isRecording());
    QVERIFY(grid.singleScreen(2)->isRecording());
    QVERIFY(!grid.singleScreen(3)->isRecording());

    // The recording ends only with the last window of that channel and stream.
    BridgeFixture::clearLog();
    grid.stopWndStreams(1);
    // Window 2 still shows channel 2, so closing window 1 posts no stop for the recording.
    QCOMPARE(requests(), QStringList{"close 1 0"});
    deliver();
    QVERIFY(grid.singleScreen(2)->isRecording());
    BridgeFixture::clearLog();
    grid.stopWndStreams(2);
    // The recording is stopped before the stream it is taken from is closed.
    QCOMPARE(requests(), (QStringList{"stop record 0", "close 2 0"}));
    deliver();
    QVERIFY(!grid.singleScreen(2)->isRecording());
}

void TestRealTimeScreenPlay::playbackEndReopensLiveUnlessAPlayWasAsked_data()
{
    QTest::addColumn<bool>("liveRequested");
    QTest::newRow("no play asked") << false;
    QTest::newRow("play asked meanwhile") << true;
}

// When instant playback ends, the window normally goes back to its live channel by itself. If a
// live play was asked for meanwhile, that play takes the window, and a reopen here would get in
// its way.
void TestRealTimeScreenPlay::playbackEndReopensLiveUnlessAPlayWasAsked()
{
    QFETCH(bool, liveRequested);
    RealTimeScreen &grid = makeGrid(4);
    SingleScreen *window = grid.singleScreen(1);
    grid.playDataSlot(dropOn(1, 3));
    deliver();
    const int handle = window->videoHwnd();
    // The instant playback of the window opened.
    window->windowState().openPosted(true);
    // A successful 503 marks the playback as opened and 505 marks its end. Both name channel 2,
    // which is waynum 3 counted from 0, matching what the window played.
    DEVICENOTICE *opened = notice(503, 1, 2, handle);
    opened->AddRef();
    grid.reciveDeviceNoticeSlot(opened);
    opened->Release();
    QVERIFY(window->isPlayback());
    QCOMPARE(window->openState(), int(GridWindowState::PlaybackOpened));
    if (liveRequested)
        window->setLiveRequest(1);
    // The log still holds the first live open, which would otherwise be mistaken for the reopen.
    BridgeFixture::clearLog();

    DEVICENOTICE *ended = notice(505, 1, 2, handle);
    ended->AddRef();
    grid.reciveDeviceNoticeSlot(ended);
    ended->Release();

    QVERIFY(!window->isPlayback());
    QCOMPARE(requests(), liveRequested ? QStringList() : QStringList{"open 1 0"});
    // The state agrees with the log: a reopen leaves the window waiting for its reply, and without
    // one it is Idle and ready for the play that was asked for.
    QCOMPARE(window->openState(),
             int(liveRequested ? GridWindowState::Idle : GridWindowState::LiveOpenRequested));
}

// Talk belongs to a channel, not to a window: windows 1 and 2 both show channel 1 and are both
// marked, while window 3 on channel 2 is not.
void TestRealTimeScreenPlay::talkFollowsItsChannelAndEndsWithItsLastWindow()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    grid.playDataSlot(dropOn(2, 1));
    grid.playDataSlot(dropOn(3, 2));
    deliver();
    // Switched on beforehand so that the check after the talk's reply can show that talking turns
    // the window's sound off.
    grid.singleScreen(1)->setSoundOn(true);
    int param = 0;
    int waynum = 1;
    QCOMPARE(m_live->bridge()->startTalk(QStringLiteral("1"), &param, &waynum), 0);
    deliver();
    QVERIFY(grid.isTalkActive());
    QVERIFY(grid.singleScreen(1)->isTalking());
    QVERIFY(!grid.singleScreen(1)->isSoundOn());
    QVERIFY(grid.singleScreen(2)->isTalking());
    QVERIFY(!grid.singleScreen(3)->isTalking());

    // The talk stops only when the last window of its channel closes.
    BridgeFixture::clearLog();
    grid.stopWndStreams(1);
    // 702 is the request that stops the talk. Closing window 1 posts none because window 2 still
    // shows the channel; closing window 2 posts exactly one.
    QCOMPARE(BridgeFixture::requests(702).size(), 0);
    deliver();
    grid.stopWndStreams(2);
    QCOMPARE(BridgeFixture::requests(702).size(), 1);
    deliver();
    QVERIFY(!grid.isTalkActive());
}

void TestRealTimeScreenPlay::deviceLogoutResetsItsWindows()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    grid.playDataSlot(dropOn(2, 2));
    deliver();
    SingleScreen *window = grid.singleScreen(1);
    // These marks are set by hand so that the reset has something to clear on window 1; window 2
    // goes through the same checks without them.
    window->setPtzOn(true);
    window->setRecording(true);
    window->setLiveRequest(1);

    int style = 1;
    int port = 8000;
    m_live->bridge()->logoutDevice(&style, &port, QStringLiteral("192.168.1.10"), QStringLiteral("1"));
    deliver();

    for (int index : {1, 2}) {
        SingleScreen *shown = grid.singleScreen(index);
        QVERIFY(!shown->isPlaying());
        QVERIFY(!shown->isPtzOn());
        QVERIFY(!shown->isRecording());
        // A logout also drops the live request. A device that merely goes offline keeps it at 1,
        // as deviceOfflineClosesItsWindows() checks.
        QCOMPARE(shown->liveRequest(), 0);
        QCOMPARE(shown->openState(), int(GridWindowState::Idle));
    }
}

void TestRealTimeScreenPlay::instantPlaybackLeavesTheTourUntilLiveReturns()
{
    RealTimeScreen &grid = makeGrid(4);
    SingleScreen *window = grid.singleScreen(2);
    grid.playDataSlot(dropOn(2, 1));
    deliver();
    // The tour is started only once the window is live, so that the playback below interrupts a
    // running tour.
    grid.setTourRunning(true);
    window->setTourEnabled(true);
    const int handle = window->videoHwnd();

    window->windowState().openPosted(true);
    DEVICENOTICE *opened = notice(503, 1, 0, handle);
    opened->AddRef();
    grid.reciveDeviceNoticeSlot(opened);
    opened->Release();
    QVERIFY(!window->tourEnabled());

    // A reply for another channel of the same window is not its end.
    DEVICENOTICE *otherChannel = notice(505, 1, 3, handle);
    otherChannel->AddRef();
    grid.reciveDeviceNoticeSlot(otherChannel);
    otherChannel->Release();
    QVERIFY(window->isPlayback());
    QVERIFY(!window->tourEnabled());

    DEVICENOTICE *ended = notice(505, 1, 0, handle);
    ended->AddRef();
    grid.reciveDeviceNoticeSlot(ended);
    ended->Release();
    QVERIFY(!window->isPlayback());
    // The window is back in the tour as soon as the end notice is handled; no reply is delivered
    // in between.
    QVERIFY(window->tourEnabled());
}

void TestRealTimeScreenPlay::switchStream_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<int>("storedAfter");

    QTest::newRow("main to sub") << 0 << QStringList{"close 1 0", "open 1 1"} << 1;
    QTest::newRow("sub to main") << 1 << QStringList{"close 1 1", "open 1 0"} << 0;
    // For a stored stream that is neither 0 nor 1 there is no counterpart to switch to, so the
    // window is closed and the stored value stays 2.
    QTest::newRow("unknown stream only closes") << 2 << QStringList{"close 1 2"} << 2;
}

void TestRealTimeScreenPlay::switchStream()
{
    QFETCH(int, stored);
    QFETCH(QStringList, posted);
    QFETCH(int, storedAfter);
    RealTimeScreen &grid = makeGrid(4);
    SingleScreen *window = grid.singleScreen(1);
    grid.playDataSlot(dropOn(1, 2));
    deliver();
    // Changes only what the window remembers; the stream opened by the drop was 0. The close is
    // therefore expected on the remembered stream, as in "close 1 1" for the second row.
    window->setPlayData(LiveFixture::channel(2, stored));
    BridgeFixture::clearLog();
    // switchStreamSlot() takes no window, so the one it acts on has to be bound first.
    grid.BindScreenCtrlBar(1);

    grid.switchStreamSlot();

    QCOMPARE(requests(), posted);
    QCOMPARE(window->playData().stream, storedAfter);
    // For stream 2 this passes with any text, as every string starts with an empty one; the next
    // line is what checks that row.
    QVERIFY(grid.fluxLabel()->text().startsWith(storedAfter == 2 ? QString() : storedAfter == 0 ? "Main: " : "Sub: "));
    QCOMPARE(grid.fluxLabel()->text().isEmpty(), storedAfter == 2);
}

void TestRealTimeScreenPlay::deviceOfflineClosesItsWindows()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    grid.playDataSlot(dropOn(2, 2));
    deliver();
    BridgeFixture::clearLog();

    QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 0), 0);
    deliver();

    // The bridge's device-down signal and the offline notice each close the device's windows.
    QStringList closes = requests();
    // The same window may be closed twice here, once for each of the two events, so the test
    // compares which windows were closed and not how often.
    closes.removeDuplicates();
    QCOMPARE(closes, (QStringList{"close 1 0", "close 2 0"}));
    for (int index : {1, 2}) {
        SingleScreen *window = grid.singleScreen(index);
        QVERIFY(!window->isPlaying());
        QCOMPARE(window->openState(), int(GridWindowState::Idle));
        // The request stays marked although the window is closed and Idle, unlike after a logout,
        // which sets it to 0.
        QCOMPARE(window->liveRequest(), 1);
    }
    // The device is away: a play posts nothing and leaves the window idle.
    BridgeFixture::clearLog();
    grid.playDataSlot(dropOn(3, 1));
    QCOMPARE(requests(), QStringList());
    // A play refused because the device is away must not leave the window waiting for a reply that
    // will not come, or later plays would be refused as well.
    QCOMPARE(grid.singleScreen(3)->openState(), int(GridWindowState::Idle));
}

void TestRealTimeScreenPlay::deviceDownClosesItsWindows()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    grid.playDataSlot(dropOn(3, 2));
    deliver();
    BridgeFixture::clearLog();
    QSignalSpy stopped(&grid, &RealTimeScreen::signalChannelisStop);

    // Emitted directly, without taking the device offline in the simulator, so the offline notice
    // plays no part. The closes are expected in the log as soon as the emit returns.
    emit m_live->bridge()->signalDeviceDown(1);

    QCOMPARE(requests(), (QStringList{"close 1 0", "close 3 0"}));
    // One signal for each window that was playing; the idle windows 2 and 4 report nothing.
    QCOMPARE(stopped.size(), 2);
    deliver();
    QVERIFY(!grid.hasPlayingWnd());
}

// Two windows show channels of the recorder and a third another channel of
// it that the operator closes while the recorder is away. Lost, each live
// window says why its picture stopped; back, the two reopen what they showed
// and the word goes, while the closed one stays closed.
void TestRealTimeScreenPlay::lostLiveWindowsSayWhyAndComeBack()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.playDataSlot(dropOn(1, 1));
    grid.playDataSlot(dropOn(2, 2));
    grid.playDataSlot(dropOn(3, 3));
    deliver();
    QVERIFY(grid.singleScreen(3)->isLive());

    QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 0), 0);
    deliver();
    for (int index : {1, 2, 3}) {
        SingleScreen *window = grid.singleScreen(index);
        QVERIFY(!window->isPlaying());
        QCOMPARE(window->noticeKind(), 8);
        // isVisibleTo() asks whether the label would show if its window did, so the check does not
        // depend on the grid being on screen.
        QVERIFY(window->noticeLabel()->isVisibleTo(window));
        QCOMPARE(window->noticeLabel()->text(), QStringLiteral("The device is offline!"));
    }
    // Closed while the device is away, when the window is no longer playing. This has to cancel
    // its return, or window 3 would reopen with the other two.
    grid.stopVideo(3);

    BridgeFixture::clearLog();
    QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 1), 0);
    m_live->bridge()->reloginDevices();
    deliver();
    QStringList opened = requests();
    // The order in which the windows reopen is not part of the test, only that these two do and
    // window 3 does not.
    opened.sort();
    QCOMPARE(opened, (QStringList{"open 1 0", "open 2 0"}));
    // The opens' replies, however the pump spreads them over its steps.
    const auto bothLive = [&grid] { return grid.singleScreen(1)->isLive() && grid.singleScreen(2)->isLive(); };
    // Bounded at 20 steps, so a reply that never arrives ends in a failed check below and not in
    // an endless loop.
    for (int step = 0; step < 20 && !bothLive(); ++step)
        deliver();
    for (int index : {1, 2}) {
        SingleScreen *window = grid.singleScreen(index);
        QVERIFY(window->isLive());
        QCOMPARE(window->playData().waynum, index);
        QVERIFY(!window->noticeLabel()->isVisibleTo(window));
    }
    QVERIFY(!grid.singleScreen(3)->isPlaying());
}

// ---- Maximise and push

void TestRealTimeScreenPlay::maximiseSwitchesTheStream_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("maximiseRequests");
    QTest::addColumn<QStringList>("restoreRequests");

    // In a grid of 9 the window runs on stream 1. Maximised it is the only one on show and changes
    // to 0; restored it goes back to 1. Each change closes the old stream before opening the new
    // one.
    QTest::newRow("live grid") << "" << QStringList{"close 1 1", "open 1 0"} << QStringList{"close 1 0", "open 1 1"};
    // The recording goes on, in a new file of the new stream.
    QTest::newRow("recording") << "record" << QStringList{"stop record 1", "close 1 1", "open 1 0", "record 0"}
                               << QStringList{"stop record 0", "close 1 0", "open 1 1", "record 1"};
    // With a tour running or in the playback grid nothing is posted in either direction, so the
    // window keeps stream 1 even while maximised.
    QTest::newRow("tour running") << "tour" << QStringList() << QStringList();
    QTest::newRow("playback grid") << "playback" << QStringList() << QStringList();
}

void TestRealTimeScreenPlay::maximiseSwitchesTheStream()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, maximiseRequests);
    QFETCH(QStringList, restoreRequests);
    RealTimeScreen &grid = makeGrid(9);
    SingleScreen *window = grid.singleScreen(1);
    grid.playDataSlot(dropOn(1, 1));
    deliver();
    if (mode == "playback")
        grid.setPlaybackMode(false);
    // Set after the drop is live, so every row starts from the same window on stream 1 and differs
    // only in its mode.
    grid.setTourRunning(mode == "tour");
    if (mode == "record") {
        // Stream 1 has to match what the window shows, because a record reply marks only windows
        // with the same channel and stream.
        int waynum = 1, stream = 1, value = 0;
        m_live->bridge()->startRecord(&waynum, &stream, QStringLiteral("1"), QDir::currentPath() + "/video", &value,
                                      0);
        deliver();
        QVERIFY(window->isRecording());
    }
    BridgeFixture::clearLog();

    // The same call maximises and restores: the first one enlarges window 1, the second further
    // down brings the grid back.
    grid.hideAndShowSetSlot(1);
    QCOMPARE(requests(), maximiseRequests);
    deliver();
    QVERIFY(window->isLive());
    // A row without requests must still hold stream 1; the others have changed to 0.
    QCOMPARE(window->playData().stream, maximiseRequests.isEmpty() ? 1 : 0);
    BridgeFixture::clearLog();

    grid.hideAndShowSetSlot(1);
    QCOMPARE(requests(), restoreRequests);
    deliver();
    QVERIFY(window->isLive());
    QCOMPARE(window->playData().stream, 1);
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).stream, 1);
    // The recording was stopped and started twice by now, and the window still has to be marked as
    // recording, but only in the row that began with one.
    QCOMPARE(window->isRecording(), mode == "record");
}

void TestRealTimeScreenPlay::pushPlayRecordsIntoTheVideoFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/alarm clips");
    // Written before the push, which is expected to take its target folder from this setting. The
    // space in the name checks that the path arrives whole.
    QVERIFY(GlobalDataCenter::instance()->writeSettings({{"FilePath/videofile", folder}}));
    RealTimeScreen &grid = makeGrid(4);
    grid.setSelectedWnd(2);

    grid.pvPlaySlot(LiveFixture::channel(3), true);
    // The record request follows the open directly, without waiting for the open's reply.
    QCOMPARE(requests(), (QStringList{"open 2 0", "record 0"}));
    QCOMPARE(BridgeFixture::requests(206).first().value("t2").toString(), folder);
    deliver();
    QVERIFY(grid.singleScreen(2)->isRecording());
    const QStringList clips = QDir(folder).entryList({QStringLiteral("*.dav")}, QDir::Files);
    // Counts every .dav file in the folder, so it relies on no clips being left there from before.
    QCOMPARE(clips.size(), 1);
}

// Nothing may be posted for a device that is away, not even the recording asked for by the second
// argument. The caller learns of it through signalChannelisStop.
void TestRealTimeScreenPlay::pushPlayToAnOfflineDeviceReportsTheChannel()
{
    RealTimeScreen &grid = makeGrid(4);
    QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 0), 0);
    deliver();
    BridgeFixture::clearLog();
    grid.setSelectedWnd(1);
    // Created after the device went offline, so that only the signal caused by the push is
    // counted.
    QSignalSpy stopped(&grid, &RealTimeScreen::signalChannelisStop);

    grid.pvPlaySlot(LiveFixture::channel(3), true);

    QCOMPARE(requests(), QStringList());
    QCOMPARE(stopped.size(), 1);
    // The signal carries the channel's id and not its number on the device: waynum 3 has id 103,
    // the same 100 + waynum that groupDrop() uses for its bindings.
    QCOMPARE(stopped.first().first().toInt(), 103);
    // A refused push leaves the window Idle, so it can take the next play.
    QCOMPARE(grid.singleScreen(1)->openState(), int(GridWindowState::Idle));
}

QTEST_MAIN(TestRealTimeScreenPlay)
#include "tst_real_time_screen_play.moc"
