// The grid page: the owners' modes, window lookups, full screen and back,
// the aspect box against the library's replies, and saving the grid as a
// view plan, against the simulated library and a real PlanView.db.

#include "live_fixture.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/AddViewWidget.h"
#include "videogrid/GridContextMenus.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

}  // namespace

// Every test gets a fresh fixture from init() and builds its own page with makePage(), then picks
// the owner's mode itself. Windows are numbered from 1 throughout.
class TestGridPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ownerModes_data();
    void ownerModes();
    void selectingBeyondTheSplitSplitsFirst();
    void barStaysSuppressedWhateverTheArgument();
    void windowLookups();
    void fullScreenRoundTrip_data();
    void fullScreenRoundTrip();
    void aspectBoxFollowsTheSelectedWindow();
    void newPlanRefusals_data();
    void newPlanRefusals();
    void newPlanIsSavedAndKnown();
    void saveViewerDialogProposesTheNextName();
    void bindingsForAPlanMadeElsewhere();
    void soundIndicatorReadsTheOpenSound_data();
    void soundIndicatorReadsTheOpenSound();

private:
    // The reference stays valid until cleanup() or the next makePage().
    RealTimeMonitor &makePage();
    bool play(int index, int waynum, int stream = 0);
    void deliver(int ms = kReplyMs);

    // Declared before m_page so that, even without cleanup(), the page would be destroyed first.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RealTimeMonitor> m_page;
};

// Runs before every row, not only every test, so no plan or playing window carries over. The plan
// table is created up front and the connection closed again; the tests open their own when they
// read the store.
void TestGridPage::init()
{
    m_live = std::make_unique<LiveFixture>();
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.createTable());
    store.disconnectSqlite();
}

// The page goes first because it was built on the fixture's top widget. A parent deletes its
// children, so with the order reversed the page could be deleted a second time through m_page.
void TestGridPage::cleanup()
{
    m_page.reset();
    m_live.reset();
}

// Showing the page is not enough to make it visible while its top widget is hidden. Tests that
// check visibility, or need an exposed window, also call show() on m_live->top().
RealTimeMonitor &TestGridPage::makePage()
{
    m_page = std::make_unique<RealTimeMonitor>(&m_live->top());
    m_page->setGeometry(0, 0, 800, 600);
    m_live->top().resize(800, 600);
    m_page->show();
    return *m_page;
}

// Moves the simulated library on by ms and then lets it settle. Replies do not arrive by
// themselves, so a state read before this call is the one from before the request.
void TestGridPage::deliver(int ms)
{
    m_live->simulator().advance(ms);
    m_live->simulator().settle();
}

// Starts a channel in window index the way the page receives it, through playDataSlot(), delivers
// the replies and returns whether the window is live. makePage() must have run, and the window
// must exist in the present split; callers wrap the call in QVERIFY.
bool TestGridPage::play(int index, int waynum, int stream)
{
    PLAYDATA play = LiveFixture::channel(waynum, stream);
    play.wndIndex = index;
    m_page->screen()->playDataSlot(play);
    deliver();
    return m_page->screen()->singleScreen(index)->isLive();
}

// The playback and bare rows differ from the others in two ways: they offer no menu and keep two
// entries in the area box. Bare is also the one mode that starts with 9 windows and a hidden,
// suppressed bar.
void TestGridPage::ownerModes_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("barShown");
    QTest::addColumn<bool>("barSuppressed");
    QTest::addColumn<bool>("bindMode");
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<int>("areaEntries");

    // Without a video-wall page no area offers "Video-wall".
    QTest::newRow("live area 1") << "live 1" << 4 << true << false << false << false << true << 1;
    QTest::newRow("live area 3") << "live 3" << 4 << true << false << false << false << true << 1;
    QTest::newRow("playback") << "playback" << 4 << true << false << false << true << false << 2;
    QTest::newRow("binding") << "binding" << 4 << true << false << true << false << true << 1;
    QTest::newRow("bare") << "bare" << 9 << false << true << false << false << false << 2;
}

// The owner text picks the setup call; for the live rows its last digit is the area, so "live 3"
// calls setupLiveArea(3). Any text not named here ends up in setupBare().
void TestGridPage::ownerModes()
{
    QFETCH(QString, owner);
    RealTimeMonitor &page = makePage();
    if (owner.startsWith("live"))
        page.setupLiveArea(owner.back().digitValue());
    else if (owner == "playback")
        page.setupPlayback();
    else if (owner == "binding")
        page.setupBinding();
    else
        page.setupBare();
    // isVisible() is false while an ancestor is hidden, so the bar checks below need the top
    // widget shown.
    m_live->top().show();

    QTEST(page.wndNum(), "split");
    // The bare grid starts with nothing selected, which is 0; the others start on window 1.
    QCOMPARE(page.selectedWnd(), owner == "bare" ? 0 : 1);
    QTEST(page.ctrlBar()->isVisible(), "barShown");
    QTEST(page.isBarSuppressed(), "barSuppressed");
    QTEST(page.screen()->isBindMode(), "bindMode");
    QTEST(page.screen()->isPlaybackGrid(), "playbackGrid");
    QTEST(page.ctrlBar()->areaBox()->count(), "areaEntries");

    // A right click opens a menu only where the owner left one.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20));
    bool menuOpened = false;
    // Queued before the click is sent, because an open menu holds sendEvent() in its own event
    // loop. The timer fires inside that loop, notes the menu and closes it so that the call
    // returns. Without a menu no loop runs before the check and menuOpened stays false.
    QTimer::singleShot(0, [&menuOpened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    QCoreApplication::sendEvent(page.screen(), &click);
    QTEST(menuOpened, "menu");
}

// Window 9 does not exist in the 4 split, so selecting it first changes the grid to 9 windows. No
// layout reaches 65, so that selection must leave both the split and window 9 as they were.
void TestGridPage::selectingBeyondTheSplitSplitsFirst()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    page.setSelectedWnd(9);
    QCOMPARE(page.wndNum(), 9);
    QCOMPARE(page.selectedWnd(), 9);
    page.setSelectedWnd(65);
    QCOMPARE(page.wndNum(), 9);
    QCOMPARE(page.selectedWnd(), 9);
}

// setCtrlBarEnabled() suppresses the page's bar even when called with true; its argument decides
// only about the tool bar over the windows.
void TestGridPage::barStaysSuppressedWhateverTheArgument()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    m_live->top().show();
    page.setCtrlBarEnabled(true);
    QVERIFY(page.isBarSuppressed());
    // Hidden by hand first, so that showRealCtrlBarSlot() would have something to bring back if
    // the bar were not suppressed.
    page.ctrlBar()->hide();
    page.showRealCtrlBarSlot();
    QVERIFY(!page.ctrlBar()->isVisible());

    // The windows' tool bar follows the argument.
    QVERIFY(play(1, 1));
    page.screen()->BindScreenCtrlBar(1);
    page.screen()->showBarSet(1);
    QVERIFY(page.screen()->toolBar()->isVisible());
    // Hidden again before the second half, otherwise the last check could read the bar left over
    // from the first showBarSet().
    page.screen()->hideBarSet();
    page.setCtrlBarEnabled(false);
    page.screen()->showBarSet(1);
    QVERIFY(!page.screen()->toolBar()->isVisible());
}

// Handle and index must lead back to each other: window 4's handle gives index 4 and the same
// screen. Zero and negative handles give index 0, and screenByHwnd() answers null for 0. The
// page's singleScreen(0) falls back to window 1.
void TestGridPage::windowLookups()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    m_live->top().show();
    const int lastHandle = page.wndHwnd(4);
    QVERIFY(lastHandle > 0);
    QCOMPARE(page.wndIndexByHwnd(0), 0);
    QCOMPARE(page.wndIndexByHwnd(-5), 0);
    QCOMPARE(page.wndIndexByHwnd(lastHandle), 4);
    QCOMPARE(page.screenByHwnd(lastHandle), page.screen()->singleScreen(4));
    QVERIFY(!page.screenByHwnd(0));
    QCOMPARE(page.singleScreen(0), page.screen()->singleScreen(1));
}

void TestGridPage::fullScreenRoundTrip_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("button twice") << false;
    QTest::newRow("Esc") << true;
}

// Goes to full screen and back while window 2 plays, and checks that everything returns to where
// it was: stack, bar geometry, split, handles and picture.
void TestGridPage::fullScreenRoundTrip()
{
    QFETCH(bool, byEscape);
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    m_live->top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_live->top()));
    QVERIFY(play(2, 1));
    // Moving a widget out of its parent and back can give it a new native window. The fixture
    // looks frames up by handle, so the four handles are noted here and compared after the return.
    // The list counts from 0, so handles[1] is window 2.
    QList<int> handles;
    for (int index = 1; index <= 4; ++index)
        handles << page.wndHwnd(index);
    const QRect barGeometry = page.ctrlBar()->geometry();

    page.ctrlBar()->fullScreenButton()->click();
    QVERIFY(page.screen()->isFullScreenShown());
    QVERIFY(page.screen()->isWindow());
    // In full screen the grid is no page of the stack any more but a window of its own, and so is
    // the bar, which stays hidden until showRealCtrlBarSlot() asks for it.
    QCOMPARE(page.stack()->indexOf(page.screen()), -1);
    QVERIFY(page.ctrlBar()->isWindow());
    QVERIFY(!page.ctrlBar()->isVisible());
    QCOMPARE(page.ctrlBar()->size(), QSize(800, 40));
    page.showRealCtrlBarSlot();
    QVERIFY(page.ctrlBar()->isVisible());

    // The key goes to the screen and not to the page, because the screen is a separate window at
    // this point.
    if (byEscape)
        QTest::keyClick(page.screen(), Qt::Key_Escape);
    else
        page.ctrlBar()->fullScreenButton()->click();

    QVERIFY(!page.screen()->isFullScreenShown());
    QCOMPARE(page.stack()->currentWidget(), page.screen());
    QVERIFY(!page.ctrlBar()->isWindow());
    QVERIFY(page.ctrlBar()->isVisible());
    QCOMPARE(page.ctrlBar()->geometry(), barGeometry);
    QCOMPARE(page.wndNum(), 4);
    for (int index = 1; index <= 4; ++index)
        QCOMPARE(page.wndHwnd(index), handles[index - 1]);
    // Painting pauses briefly and comes back; the picture keeps moving.
    const qint64 frames = m_live->windowInfo(handles[1]).frames;
    // QTRY_VERIFY keeps the event loop running while it waits; a plain QVERIFY would read the
    // count before another frame could come.
    QTRY_VERIFY(m_live->windowInfo(handles[1]).frames > frames);
    QTRY_VERIFY(page.screen()->singleScreen(2)->videoWidget()->updatesEnabled());
}

// The box stays off after setImageScal(2) and comes on after setImageScal(0). From there the
// notices are tested: one for the selected window switches it off, one for another window must not
// switch it on.
void TestGridPage::aspectBoxFollowsTheSelectedWindow()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    QVERIFY(!page.ctrlBar()->isScalEnabled());
    QVERIFY(play(1, 1));
    page.screen()->setSelectedWnd(1);
    page.setImageScal(2);
    QVERIFY(!page.ctrlBar()->isScalEnabled());
    page.setImageScal(0);
    QVERIFY(page.ctrlBar()->isScalEnabled());

    auto *closed = new DEVICENOTICE;
    closed->type = 203;
    closed->result = 1;
    closed->value1 = page.wndHwnd(1);
    // The notice is reference counted. The test holds its own reference across the call and gives
    // it back with Release(); it does not delete the object itself.
    closed->AddRef();
    page.reciveDeviceNoticeSlot(closed);
    closed->Release();
    QVERIFY(!page.ctrlBar()->isScalEnabled());

    auto *other = new DEVICENOTICE;
    other->type = 201;
    other->result = 1;
    // Window 2 is not the selected one, and the box is off at this point, so any change would come
    // from a notice that belongs to another window.
    other->value1 = page.wndHwnd(2);
    other->AddRef();
    page.reciveDeviceNoticeSlot(other);
    other->Release();
    QVERIFY(!page.ctrlBar()->isScalEnabled());
}

// The rows fix the order of the checks. The second has two reasons for a refusal, a known name and
// an empty grid, and expects "Repeat Name", so the name is judged first. The first row has a
// window playing, which leaves the name as the only reason.
void TestGridPage::newPlanRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty name, windows playing") << "" << true << "NULL";
    QTest::newRow("repeated name before the empty grid") << "Taken" << false << "Repeat Name";
    QTest::newRow("nothing playing") << "Fresh" << false << "Empty bind data";
}

// A refusal gives one message, no success signal and no row in the store.
void TestGridPage::newPlanRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, playing);
    PLANVIEW taken;
    taken.id = 0;
    // With 7 the highest known number, a plan saved by mistake would get 8, the number looked up
    // at the end.
    taken.planviewId = 7;
    taken.name = QStringLiteral("Taken");
    taken.wndNum = 4;
    taken.switch_ = 0;
    m_live->bridge()->addPlanView(taken);

    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    if (playing)
        QVERIFY(play(1, 1));
    QStringList titles;
    page.setMessageSink([&titles](const QString &title, const QString &) { titles << title; });
    QSignalSpy saved(page.screen(), &RealTimeScreen::addNewViewSuccess);

    page.addNewPlanViewSlot(name);
    // value(0) gives an empty string when no message came, so the comparison fails cleanly where
    // at(0) would assert.
    QTEST(titles.value(0), "title");
    QCOMPARE(titles.size(), 1);
    QCOMPARE(saved.count(), 0);
    PlanViewDatabase store;
    store.connectSqlite();
    PLANVIEW stored;
    store.getPlanView(&stored, 8);
    store.disconnectSqlite();
    // -1 is what the plan's number reads when the store holds no plan 8.
    QCOMPARE(stored.planviewId, -1);
}

// The opposite of newPlanRefusals(): with a fresh name and window 3 playing there is no message,
// one signal from the bridge, and the bridge can find the plan by its name with the page's split
// of 4.
void TestGridPage::newPlanIsSavedAndKnown()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    QVERIFY(play(3, 2));
    QStringList titles;
    page.setMessageSink([&titles](const QString &title, const QString &) { titles << title; });
    QSignalSpy saved(m_live->bridge(), &CCommon::addNewViewSuccess);
    page.addNewPlanViewSlot(QStringLiteral("Gate"));
    QVERIFY(titles.isEmpty());
    QCOMPARE(saved.count(), 1);
    PLANVIEW known;
    QVERIFY(m_live->bridge()->getPlanViewByName(QStringLiteral("Gate"), &known));
    QCOMPARE(known.wndNum, 4);
}

// Walks through the dialog with real clicks and keys: the proposed name, two refusals that leave
// it open, then a save that closes it.
void TestGridPage::saveViewerDialogProposesTheNextName()
{
    PLANVIEW taken;
    taken.planviewId = 7;
    taken.name = QStringLiteral("Taken");
    m_live->bridge()->addPlanView(taken);
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    QStringList titles;
    page.setMessageSink([&titles](const QString &title, const QString &) { titles << title; });

    QVERIFY(play(3, 2));
    m_live->top().show();
    QTest::mouseClick(page.ctrlBar()->saveViewButton(), Qt::LeftButton);
    // The dialog deletes itself after a successful save. QPointer turns null then, which the last
    // check waits for; a plain pointer would dangle.
    QPointer<AddViewWidget> dialog = page.findChild<AddViewWidget *>();
    QVERIFY(dialog);
    // The highest known number, 7, plus one, padded to five digits.
    QCOMPARE(dialog->viewName(), QStringLiteral("View Plan_00008"));
    // Modal, yet the click above has already returned, so the dialog must be opened without a
    // blocking loop. With one, the test would hang at the click.
    QVERIFY(dialog->isModal());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // A refused name is said, and the dialog stays for another one.
    QLineEdit *name = dialog->nameEdit();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(titles, QStringList{QStringLiteral("NULL")});
    // Lets a queued close take effect before the dialog is checked; otherwise one on its way out
    // could still look visible.
    QCoreApplication::processEvents();
    QVERIFY(dialog && dialog->isVisible());
    QTest::keyClicks(name, QStringLiteral("Taken"));
    // Return in the name field has to do the same as the save button, so this refusal takes the
    // other route.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(titles, (QStringList{QStringLiteral("NULL"), QStringLiteral("Repeat Name")}));
    QCoreApplication::processEvents();
    QVERIFY(dialog && dialog->isVisible());

    // A new name is saved and the dialog goes.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Gate"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Still the two earlier refusals: the successful save adds no message.
    QCOMPARE(titles.size(), 2);
    PLANVIEW saved;
    QVERIFY(m_live->bridge()->getPlanViewByName(QStringLiteral("Gate"), &saved));
    QTRY_VERIFY(!dialog);
}

// The signal announces plan 12 with 4 windows, and the page must store the bindings for it from
// what plays now. Window 2 is saved, window 7 left out.
void TestGridPage::bindingsForAPlanMadeElsewhere()
{
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    // Window 7 needs a grid larger than 4, so the page is split before anything plays.
    page.splitScreen(9);
    QVERIFY(play(2, 1));
    QVERIFY(play(7, 3, 1));
    // The store is read right after this line, so the bindings must be written before emit
    // returns.
    emit page.addPlanViewSuccess(12, 4);

    PlanViewDatabase store;
    store.connectSqlite();
    QList<CHANNELBIND> binds;
    store.getChannelBind(12, binds);
    store.disconnectSqlite();
    // Window 7 lies beyond the plan's four windows.
    QCOMPARE(binds.size(), 1);
    QCOMPARE(binds[0].wndIndex, 2);
    QCOMPARE(binds[0].waynum, 1);
    QCOMPARE(binds[0].channelId, LiveFixture::channel(1).channelId);
    QCOMPARE(binds[0].playTime, 20);
}

void TestGridPage::soundIndicatorReadsTheOpenSound_data()
{
    QTest::addColumn<int>("soundWindow"); // whose channel the sound was opened for, 0 none
    QTest::addColumn<bool>("indicatorOn");

    // Windows 1 and 2 show channel 1 (main and sub stream), window 3 channel 2;
    // the pointer rests on window 1.
    QTest::newRow("no sound") << 0 << false;
    QTest::newRow("sound of the same channel in another window") << 2 << true;
    QTest::newRow("sound of another channel") << 3 << false;
}

// The indicator must follow the channel whose sound is open, not the window it was opened from:
// windows 1 and 2 share channel 1, so sound opened through window 2 also lights it for window 1.
void TestGridPage::soundIndicatorReadsTheOpenSound()
{
    QFETCH(int, soundWindow);
    QFETCH(bool, indicatorOn);
    RealTimeMonitor &page = makePage();
    page.setupLiveArea(2);
    m_live->top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_live->top()));
    QVERIFY(play(1, 1, 0));
    QVERIFY(play(2, 1, 1));
    QVERIFY(play(3, 2));
    // 0 means no sound is opened at all and the library is left silent.
    if (soundWindow) {
        PLAYDATA play = page.screen()->singleScreen(soundWindow)->playData();
        // openSound() takes the channel number by pointer, so it needs a variable of its own. A
        // return of 0 is success.
        int waynum = play.waynum;
        QCOMPARE(m_live->bridge()->openSound(play.deviceId, &waynum, &play), 0);
    }
    SingleCtrlBar *bar = page.screen()->toolBar();
    // Whatever a slider or a reset left on the indicator.
    bar->setSoundOn(!indicatorOn);

    // The pointer comes into window 1 and rests over its bottom edge.
    SingleScreen *hovered = page.screen()->singleScreen(1);
    // The events are sent directly, so the result does not depend on where the real pointer is.
    // The moves go from the middle to 6 pixels above the lower edge.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(hovered, &enter);
    for (const QPoint &at : {hovered->rect().center(), QPoint(hovered->width() / 2, hovered->height() - 6)}) {
        QMouseEvent move(QEvent::MouseMove, at, hovered->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
    }
    // The bar may appear only after a pass of the event loop. Its index is checked next, since one
    // bar serves all windows and must have moved to window 1.
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->index(), 1);
    QCOMPARE(bar->isSoundOn(), indicatorOn);
}

// The page and its windows are widgets and need the QApplication this main creates.
QTEST_MAIN(TestGridPage)
#include "tst_grid_page.moc"
