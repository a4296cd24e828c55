// The grid's right-click menus, what leaving it hides, the hover tool bar and
// flux label by window width, and the view-plan binding and saving against the
// simulated library and a real PlanView.db.

#include "live_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/GridContextMenus.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Sums booleans, so a logged request adds 1 when both its code and its p3 match and 0 otherwise. A
// field that is absent reads as 0, so a handle of 0 would also match requests without p3. The
// whole log is counted; clear it first to count a single action.
int postedCount(int code, int handle)
{
    int count = 0;
    for (const QJsonObject &r : BridgeFixture::requestLog())
        count += r.value("code").toInt() == code && r.value("p3").toInt() == handle;
    return count;
}

}  // namespace

// A test gets a new fixture and plan tables from init(), builds its grid with makeGrid(), opens
// channels in windows with play() and lets the simulated library answer through deliver(). Both
// play() and liveAction() dereference m_grid, so makeGrid() has to come first. Actions that work
// on "the current window" use the one the control bar was last bound to, which is why tests call
// BindScreenCtrlBar() before preparing a menu.
class TestGridPageMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void liveMenuOfPlayingWindow();
    void recordIntoAnUnwritableFolderSaysSo_data();
    void recordIntoAnUnwritableFolderSaysSo();
    void playbackGridShowsNoMenuButUpdatesIt();
    void bindMenuStreamText_data();
    void bindMenuStreamText();
    void platformEntryFollowsTheMenuToggle();
    void leavingTheGridHidesOverlays();
    void toolBarAndFluxLabelByWidth_data();
    void toolBarAndFluxLabelByWidth();

    void savedPlanReadsBack();
    void refusedStoreChangesNothing();
    void sameChannelDroppedTwiceBindsOnce();
    void cancelBindClosesTheWindow();
    void bindDataRoundTrip();

private:
    RealTimeScreen &makeGrid(int split);
    bool play(int index, int waynum, int stream = 0);
    void deliver(int ms = kReplyMs);
    // Hands out the entry as the last update left it, so its text and state are as old as that
    // update.
    QAction *liveAction(GridMenuRules::LiveEntry entry) { return m_grid->contextMenus().liveAction(entry); }

    // Declared before the grid: members are destroyed in reverse order, so the grid goes first
    // even without cleanup().
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RealTimeScreen> m_grid;
};

// A failed check here makes Qt Test skip the test function, so no test runs against a store
// without its tables.
void TestGridPageMenus::init()
{
    m_live = std::make_unique<LiveFixture>();
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.createTable());
    store.disconnectSqlite();
}

void TestGridPageMenus::cleanup()
{
    // The grid is built on the fixture's top window and must go while that window still exists.
    // Deleting a child widget first also takes it off its parent's list, so it isn't deleted
    // twice.
    m_grid.reset();
    m_live.reset();
}

// The returned reference holds until the next makeGrid() or cleanup(). Windows are numbered from
// 1, so a split of 4 gives the indexes 1 to 4.
RealTimeScreen &TestGridPageMenus::makeGrid(int split)
{
    m_grid = std::make_unique<RealTimeScreen>(&m_live->top());
    m_grid->setGeometry(0, 0, 800, 600);
    m_grid->setMonitorIndex(1);
    m_grid->splitScreen(split);
    return *m_grid;
}

// Moves the simulator on by the given time and lets it settle, so that replies to earlier requests
// have arrived when this returns. Without it a test would look at the grid before the library has
// answered.
void TestGridPageMenus::deliver(int ms)
{
    m_live->simulator().advance(ms);
    m_live->simulator().settle();
}

// Drops a channel on a window and returns whether that window is live after the reply, so callers
// wrap it in QVERIFY. Stream 0 is the main stream and 1 the sub stream.
bool TestGridPageMenus::play(int index, int waynum, int stream)
{
    PLAYDATA play = LiveFixture::channel(waynum, stream);
    play.wndIndex = index;
    m_grid->playDataSlot(play);
    deliver();
    return m_grid->singleScreen(index)->isLive();
}

void TestGridPageMenus::liveMenuOfPlayingWindow()
{
    RealTimeScreen &grid = makeGrid(4);
    QVERIFY(play(2, 1));
    // The bar sits on idle window 1 while window 2 plays. Stopping all goes by any playing window
    // and is enabled; capturing goes by the bar's window and is not.
    grid.BindScreenCtrlBar(1);
    QVERIFY(grid.prepareContextMenu());
    QVERIFY(liveAction(GridMenuRules::StopAll)->isEnabled());
    QVERIFY(!liveAction(GridMenuRules::Capture)->isEnabled());

    grid.BindScreenCtrlBar(2);
    QMenu *menu = grid.prepareContextMenu();
    QVERIFY(menu);
    QCOMPARE(menu->width(), 220);
    QVERIFY(liveAction(GridMenuRules::Capture)->isEnabled());
    // The library reports the main stream for the window.
    QCOMPARE(liveAction(GridMenuRules::SwitchStream)->text(), QStringLiteral("Switch to Sub Stream"));
    QCOMPARE(liveAction(GridMenuRules::Record)->text(), QStringLiteral("Open Record"));

    // The record has to be running before the menu is prepared again, hence the reply in between;
    // the entry then offers the opposite action.
    grid.recordSlot();
    deliver();
    grid.prepareContextMenu();
    QCOMPARE(liveAction(GridMenuRules::Record)->text(), QStringLiteral("Close Record"));
}

void TestGridPageMenus::recordIntoAnUnwritableFolderSaysSo_data()
{
    QTest::addColumn<bool>("fromMenu"); // else the window's tool bar
    QTest::newRow("right-click menu") << true;
    QTest::newRow("tool bar") << false;
}

// Both ways to start a record must end in the same box, with no record running in the window, the
// library or the bar.
void TestGridPageMenus::recordIntoAnUnwritableFolderSaysSo()
{
    QFETCH(bool, fromMenu);
    // The record folder lies under a file: it can be neither made nor written.
    QFile blocker(QDir::current().filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file in the middle of the path stops even a user with full rights, which permission
    // bits on a folder would not.
    const QString folder = blocker.fileName() + QStringLiteral("/video");
    // Written before the grid exists, so the folder is in the settings whenever the grid reads
    // them.
    QVERIFY(GlobalDataCenter::instance()->writeSettings({{"FilePath/videofile", folder}}));
    RealTimeScreen &grid = makeGrid(4);
    m_live->top().resize(800, 600);
    m_live->top().show();
    // The clicks below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_live->top()));
    QVERIFY(play(2, 1));
    SingleScreen *window = grid.singleScreen(2);
    // The pointer comes into window 2: its tool bar and menu act on it.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window, &enter);
    QCOMPARE(grid.toolBar()->index(), 2);
    // Drops the requests made by play(), so that the check for request 206 below covers the record
    // attempt alone.
    BridgeFixture::clearLog();
    BoxWatcher boxes;

    if (fromMenu) {
        // Queued before the event is sent: a menu that runs its own event loop keeps sendEvent()
        // from returning, and the timer then fires inside that loop.
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *record = nullptr;
            for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
                if (action->text() == QStringLiteral("Open Record"))
                    record = action;
            }
            // Without the entry the menu is closed, so the test goes on to fail at its checks
            // instead of waiting on an open menu.
            if (!record) {
                if (menu)
                    menu->close();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(record).center());
        });
        // The event goes to the grid, so the window's centre is mapped to grid coordinates first
        // and to the screen for the global position.
        const QPoint at = window->mapTo(&grid, window->rect().center());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid.mapToGlobal(at));
        QCoreApplication::sendEvent(&grid, &click);
    } else {
        QTest::mouseClick(grid.toolBar()->button(SingleCtrlBar::Record), Qt::LeftButton);
    }

    QTRY_COMPARE(boxes.texts,
                 QStringList{QStringLiteral("Record failed: the record folder %1 cannot be written!").arg(folder)});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Alarm")});
    // Gives a request sent by mistake time to show up before the checks that there is none.
    deliver();
    QVERIFY(BridgeFixture::requests(206).isEmpty());
    QVERIFY(!window->isRecording());
    QVERIFY(!m_live->windowInfo(window->videoHwnd()).recording);
    QVERIFY(!grid.toolBar()->isRecordOn());
}

// No menu is returned, yet the look behind it is still brought up to date: with nothing playing,
// StopAll is disabled.
void TestGridPageMenus::playbackGridShowsNoMenuButUpdatesIt()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.setPlaybackMode(true);
    QVERIFY(!grid.prepareContextMenu());
    QCOMPARE(grid.contextMenus().liveLook()[GridMenuRules::FullScreen].text, QStringLiteral("Fullscreen"));
    QVERIFY(!grid.contextMenus().liveLook()[GridMenuRules::StopAll].enabled);
}

void TestGridPageMenus::bindMenuStreamText_data()
{
    QTest::addColumn<int>("stream");
    QTest::addColumn<QString>("text");
    QTest::newRow("main") << 0 << "Change to Sub Stream";
    QTest::newRow("sub") << 1 << "Change to Main Stream";
}

void TestGridPageMenus::bindMenuStreamText()
{
    QFETCH(int, stream);
    RealTimeScreen &grid = makeGrid(4);
    grid.setBindMode(true);
    // This stores a channel without playing it. The entry's text therefore comes from the stored
    // stream and names the other one, while the entry itself stays disabled.
    grid.setWndPlayData(3, QStringLiteral("1"), 2, stream);
    grid.BindScreenCtrlBar(3);
    QMenu *menu = grid.prepareContextMenu();
    QVERIFY(menu);
    QAction *change = grid.contextMenus().bindAction(GridMenuRules::ChangeStream);
    QTEST(change->text(), "text");
    QVERIFY(!change->isEnabled());
    QVERIFY(menu->actions().contains(change));
}

// The entry is read right after each cloudSlot() with no new prepareContextMenu(), so the toggle
// itself has to update the text.
void TestGridPageMenus::platformEntryFollowsTheMenuToggle()
{
    RealTimeScreen &grid = makeGrid(4);
    QVERIFY(play(1, 1));
    grid.BindScreenCtrlBar(1);
    grid.prepareContextMenu();
    grid.cloudSlot();
    QVERIFY(grid.singleScreen(1)->isPtzOn());
    QCOMPARE(liveAction(GridMenuRules::Platform)->text(), QStringLiteral("Close Platform"));
    grid.cloudSlot();
    QVERIFY(!grid.singleScreen(1)->isPtzOn());
    QCOMPARE(liveAction(GridMenuRules::Platform)->text(), QStringLiteral("Open Platform"));
}

void TestGridPageMenus::leavingTheGridHidesOverlays()
{
    RealTimeScreen &grid = makeGrid(4);
    m_live->top().resize(800, 600);
    // isVisible() is false for any child of a hidden window, so the overlays could not be seen as
    // shown without this.
    m_live->top().show();
    QVERIFY(play(1, 1));
    grid.BindScreenCtrlBar(1);
    grid.showCloseAndMaxButtonSlot(1);
    grid.showFluxMessage(0);
    QVERIFY(grid.closeButton()->isVisible());
    QVERIFY(grid.fluxLabel()->isVisible());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&grid, &leave);
    QVERIFY(!grid.closeButton()->isVisible());
    QVERIFY(!grid.maxButton()->isVisible());
    QVERIFY(!grid.fluxLabel()->isVisible());
}

void TestGridPageMenus::toolBarAndFluxLabelByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("160 px") << 160 << false;
    QTest::newRow("170 px") << 170 << true;
}

void TestGridPageMenus::toolBarAndFluxLabelByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    RealTimeScreen &grid = makeGrid(1);
    // The top window is wider than the grid so that the grid fits. For a width of 170 it gets 190,
    // the grid 172, and the frame leaves 170 for the window.
    m_live->top().resize(width + 20, 200);
    m_live->top().show();
    // One pixel of frame on each side of the single window.
    grid.setGeometry(0, 0, width + 2, 150);
    QTRY_COMPARE(grid.singleScreen(1)->width(), width);
    QVERIFY(play(1, 1));
    grid.BindScreenCtrlBar(1);
    grid.showBarSet(1);
    // The label's number follows from 512000 bytes: times 8 is 4096000 bits, and divided by 1024
    // that is 4000.
    grid.showFluxMessage(0);
    QCOMPARE(grid.toolBar()->isVisible(), shown);
    QCOMPARE(grid.fluxLabel()->isVisible(), shown);
    // The site's main stream runs at 4096 kbit/s: 512000 bytes a second, shown
    // in units of 1024 bits.
    if (shown)
        QCOMPARE(grid.fluxLabel()->text(), QStringLiteral("Main: 4000Kb/s ( 1920*1080 )"));
}

void TestGridPageMenus::savedPlanReadsBack()
{
    RealTimeScreen &grid = makeGrid(9);
    QVERIFY(play(2, 1));
    QVERIFY(play(5, 3, 1));
    // Has to be read before saving, because the new plan raises the maximum.
    const int planviewId = m_live->bridge()->getMaxPlanViewId() + 1;
    QSignalSpy saved(&grid, &RealTimeScreen::addNewViewSuccess);

    QVERIFY(grid.addNewPlanView(QStringLiteral("Gate and yard")));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toInt(), planviewId);

    // Reads the file through a connection of its own, so the result doesn't rest on what the
    // bridge holds in memory; the bridge is checked separately at the end.
    PlanViewDatabase store;
    store.connectSqlite();
    PLANVIEW plan;
    store.getPlanView(&plan, planviewId);
    QList<CHANNELBIND> binds;
    store.getChannelBind(planviewId, binds);
    store.disconnectSqlite();
    QCOMPARE(plan.name, QStringLiteral("Gate and yard"));
    QCOMPARE(plan.wndNum, 9);
    // Nine windows but two binds: empty windows are not stored, and the rows come back in window
    // order.
    QCOMPARE(binds.size(), 2);
    QCOMPARE(binds[0].wndIndex, 2);
    QCOMPARE(binds[0].waynum, 1);
    QCOMPARE(binds[1].wndIndex, 5);
    QCOMPARE(binds[1].waynum, 3);
    QCOMPARE(binds[1].frameType, 1);
    for (const CHANNELBIND &bind : binds) {
        QCOMPARE(bind.playTime, 20);
        QCOMPARE(bind.deviceId, 1);
        QCOMPARE(bind.planViewId, planviewId);
    }
    PLANVIEW known;
    QVERIFY(m_live->bridge()->getPlanViewByName(QStringLiteral("Gate and yard"), &known));
}

void TestGridPageMenus::refusedStoreChangesNothing()
{
    {
        // The inner block ends the lifetime of the connection and its query before
        // removeDatabase(), which must not be called while either is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse"));
        db.setDatabaseName(QStringLiteral("PlanView.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The trigger hits the channel rows, not the plan row. ABORT undoes just the failing
        // statement, so the save itself has to see to it that no plan stays behind.
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ChannelBindTable "
                                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse"));

    RealTimeScreen &grid = makeGrid(4);
    QVERIFY(play(1, 1));
    const int planviewId = m_live->bridge()->getMaxPlanViewId() + 1;
    QSignalSpy saved(&grid, &RealTimeScreen::addNewViewSuccess);
    QSignalSpy relayed(m_live->bridge(), &CCommon::addNewViewSuccess);

    QVERIFY(!grid.addNewPlanView(QStringLiteral("Refused")));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(relayed.count(), 0);
    PLANVIEW known;
    QVERIFY(!m_live->bridge()->getPlanViewByName(QStringLiteral("Refused"), &known));
    PlanViewDatabase store;
    store.connectSqlite();
    PLANVIEW plan;
    store.getPlanView(&plan, planviewId);
    store.disconnectSqlite();
    // No row was found under the id the plan would have had.
    QCOMPARE(plan.planviewId, -1);
}

void TestGridPageMenus::sameChannelDroppedTwiceBindsOnce()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.setBindMode(true);
    QSignalSpy bound(&grid, &RealTimeScreen::dragPlaySignal);
    QVERIFY(play(2, 1));
    // The second drop still leaves the window live, but it neither signals a new bind nor adds a
    // second entry.
    QVERIFY(play(2, 1));
    QCOMPARE(bound.count(), 1);
    QMap<int, QList<PLAYDATA>> data;
    grid.getBindData(data);
    QCOMPARE(data.value(2).size(), 1);
}

void TestGridPageMenus::cancelBindClosesTheWindow()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.setBindMode(true);
    QVERIFY(play(3, 2));
    QSignalSpy cancelled(&grid, &RealTimeScreen::cancelBindSignal);
    // Taken before the cancel, while the window still has the handle that the close request must
    // name.
    const int handle = grid.singleScreen(3)->videoHwnd();
    BridgeFixture::clearLog();
    grid.BindScreenCtrlBar(3);
    grid.cancelCurWndBind();
    QCOMPARE(postedCount(203, handle), 1);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(cancelled.first().first().toInt(), 3);
    QVERIFY(!grid.singleScreen(3)->hasStreams());
}

void TestGridPageMenus::bindDataRoundTrip()
{
    RealTimeScreen &grid = makeGrid(4);
    grid.setBindMode(true);
    PLAYDATA first = LiveFixture::channel(1);
    first.wndIndex = 2;
    PLAYDATA second = LiveFixture::channel(3, 1);
    second.wndIndex = 2;
    QMap<int, QList<PLAYDATA>> in;
    // One window may hold several channels; their order has to survive the round trip.
    in[2] = {first, second};
    grid.setBindData(in);

    QMap<int, QList<PLAYDATA>> out;
    grid.getBindData(out);
    // Windows without a channel get a key with an empty list as well.
    QCOMPARE(out.keys(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(out.value(2).size(), 2);
    QCOMPARE(out.value(2)[1].waynum, 3);
    // The handle is the grid's own window, whatever the incoming data held.
    QCOMPARE(out.value(2)[1].hwnd, grid.singleScreen(2)->videoHwnd());
    QVERIFY(out.value(1).isEmpty());

    grid.clearAllBind();
    // Emptied so that the list from the first read cannot stand in for the second.
    out.clear();
    grid.getBindData(out);
    QVERIFY(out.value(2).isEmpty());
}

// The test class is declared in a .cpp file, so its moc output is included below; without that its
// meta-object would not link.
QTEST_MAIN(TestGridPageMenus)
#include "tst_grid_page_menus.moc"
