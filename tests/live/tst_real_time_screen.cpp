// The screen grid as the operator arranges it: where the windows stand for each
// layout and when maximised, which window a click selects, and which windows a
// drag swaps, checked by where later plays go.

#include "live_fixture.h"

#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeScreen.h"

#include <QPushButton>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// isVisibleTo(&grid) tells whether a window would show if the grid did, so the count holds even
// when the top widget itself is hidden.
int visibleWindows(RealTimeScreen &grid)
{
    int shown = 0;
    for (SingleScreen *window : grid.gridWindows())
        shown += window->isVisibleTo(&grid) ? 1 : 0;
    return shown;
}

// The handle a live open of the request log went to, in posting order.
QList<int> openedHandles()
{
    // p3 carries the window handle, so the list tells which windows were asked to play and in
    // which order.
    QList<int> handles;
    for (const QJsonObject &request : BridgeFixture::requests(201))
        handles << request.value("p3").toInt();
    return handles;
}

} // namespace

// Every test function, and every data row, gets a new LiveFixture from init(). The grid is made
// inside the test by makeGrid(), because size and split differ.
class TestRealTimeScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowPlacement_data();
    void windowPlacement();
    void maximiseFillsTheGridAndRestoreLaysOutAgain();
    void forcedSplitIgnoresTheMaximisedWindow();
    void splitRounding_data();
    void splitRounding();
    void windowLookup();
    void destroyedGridLeavesTheBridgesList();

    void clickSelectsOneWindow();
    void channelKeySelectsItsWindow_data();
    void channelKeySelectsItsWindow();

    void dragSwap_data();
    void dragSwap();
    void swappedIndexAddressesEveryPath();

    void escLeavesOnlyInFullScreen();
    void fullScreenKeepsEverySurfaceHandle();
    void aspectChangeOnlyForAPlayingSelection();

private:
    RealTimeScreen &makeGrid(const QSize &size, int split);
    void drag(int from, int to);

    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RealTimeScreen> m_grid;
};

void TestRealTimeScreen::init()
{
    m_live = std::make_unique<LiveFixture>();
}

void TestRealTimeScreen::cleanup()
{
    // The grid goes first because it is a child of the fixture's top widget. If the parent were
    // destroyed before it, it would delete the grid and m_grid would then delete it a second time.
    m_grid.reset();
    m_live.reset();
}

RealTimeScreen &TestRealTimeScreen::makeGrid(const QSize &size, int split)
{
    m_grid = std::make_unique<RealTimeScreen>(&m_live->top());
    // The top widget is 20 pixels larger each way, so the grid fits inside it. The geometry is set
    // before the split, so the windows are laid out for the wanted size.
    m_live->top().resize(size + QSize(20, 20));
    m_grid->setGeometry(QRect(QPoint(0, 0), size));
    m_grid->splitScreen(split);
    return *m_grid;
}

void TestRealTimeScreen::destroyedGridLeavesTheBridgesList()
{
    // The plain pointer outlives the grid on purpose. After the reset it is only compared with the
    // entries of the list, never dereferenced.
    RealTimeScreen *grid = &makeGrid(QSize(400, 300), 4);
    QVERIFY(m_live->bridge()->screenViews().contains(grid));
    m_grid.reset();
    QVERIFY(!m_live->bridge()->screenViews().contains(grid));
}

// A left press on one window and the release on another, as the grid sees them.
void TestRealTimeScreen::drag(int from, int to)
{
    // Window geometries are in the grid's own coordinates, so both events can go straight to the
    // grid. BindScreenCtrlBar names the source window first, because no Enter event is sent here.
    RealTimeScreen &grid = *m_grid;
    grid.BindScreenCtrlBar(from);
    QTest::mousePress(&grid, Qt::LeftButton, {}, grid.singleScreen(from)->geometry().center());
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, grid.singleScreen(to)->geometry().center());
}

void TestRealTimeScreen::windowPlacement_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("window");
    QTest::addColumn<QRect>("expected");

    // A single window keeps a one-pixel margin on every side: 900 by 600 becomes 898 by 598 at (1,
    // 1).
    QTest::newRow("1") << QSize(900, 600) << 1 << 1 << QRect(1, 1, 898, 598);
    // Half of 800 is 400, and the width of 401 overlaps the right neighbour by one pixel, so no
    // gap shows between them.
    QTest::newRow("4 first") << QSize(800, 600) << 4 << 1 << QRect(0, 0, 401, 300);
    QTest::newRow("4 last row raised a pixel") << QSize(800, 600) << 4 << 4 << QRect(400, 299, 401, 300);
    // 801 / 2 and 601 / 2 are cut to 400 and 300, so the result equals that for 800 by 600.
    QTest::newRow("4 odd size") << QSize(801, 601) << 4 << 4 << QRect(400, 299, 401, 300);
    // The grid has three by three cells of 300 by 200. The large window takes two by two of them
    // plus the overlap: 601 by 401.
    QTest::newRow("6 large") << QSize(900, 600) << 6 << 1 << QRect(0, 0, 601, 401);
    QTest::newRow("6 right middle") << QSize(900, 600) << 6 << 3 << QRect(600, 201, 301, 201);
    QTest::newRow("6 last") << QSize(900, 600) << 6 << 6 << QRect(600, 400, 301, 200);
    // Here there are four by four cells of 200 by 150, and the large window covers three by three:
    // 601 by 451.
    QTest::newRow("8 large") << QSize(800, 600) << 8 << 1 << QRect(0, 0, 601, 451);
    QTest::newRow("8 last") << QSize(800, 600) << 8 << 8 << QRect(600, 450, 202, 150);
    QTest::newRow("9 middle") << QSize(900, 600) << 9 << 5 << QRect(300, 200, 301, 202);
    QTest::newRow("9 last") << QSize(900, 600) << 9 << 9 << QRect(600, 400, 301, 200);
    QTest::newRow("16 first") << QSize(900, 600) << 16 << 1 << QRect(0, 0, 226, 151);
    QTest::newRow("16 last") << QSize(900, 600) << 16 << 16 << QRect(675, 450, 227, 150);
    // Window 21 is the first of the fifth row, so it starts at x 0 and y 4 * 150 = 600.
    QTest::newRow("25 last row") << QSize(1000, 750) << 25 << 21 << QRect(0, 600, 201, 149);
    QTest::newRow("36 last") << QSize(1200, 720) << 36 << 36 << QRect(1000, 600, 201, 120);
    QTest::newRow("64 last") << QSize(1024, 768) << 64 << 64 << QRect(896, 672, 129, 97);
    // 42 is 5 * 8 + 2, the second window of the sixth row. With cells of 128 by 96 it starts at x
    // 128 and y 5 * 96 = 480.
    QTest::newRow("64 sixth row") << QSize(1024, 768) << 64 << 42 << QRect(128, 480, 130, 98);
}

void TestRealTimeScreen::windowPlacement()
{
    QFETCH(QSize, area);
    QFETCH(int, split);
    QFETCH(int, window);
    QFETCH(QRect, expected);
    RealTimeScreen &grid = makeGrid(area, split);

    QCOMPARE(grid.singleScreen(window)->geometry(), expected);
    QCOMPARE(visibleWindows(grid), split);
    // No background shows between the windows: every pixel of the grid is
    // covered, up to the margin along its right and bottom edges.
    QRegion covered;
    for (SingleScreen *shown : grid.gridWindows()) {
        if (shown->isVisibleTo(&grid))
            covered += shown->geometry();
    }
    // The single window is left out because its margin also leaves the left and top edges bare.
    // For the 801 by 601 case the region ends at y 598, which is exactly where the last window
    // ends: 299 + 300 - 1.
    if (split > 1)
        QCOMPARE(QRegion(QRect(QPoint(0, 0), area - QSize(2, 2))).subtracted(covered), QRegion());
}

void TestRealTimeScreen::maximiseFillsTheGridAndRestoreLaysOutAgain()
{
    RealTimeScreen &grid = makeGrid(QSize(900, 600), 9);
    const QRect before = grid.singleScreen(5)->geometry();

    // The slot toggles: the first call maximises window 5 and hides the other eight, the later one
    // restores them. The button's tooltip names the next action.
    grid.hideAndShowSetSlot(5);
    QCOMPARE(grid.singleScreen(5)->geometry(), QRect(1, 1, 898, 598));
    QVERIFY(grid.singleScreen(5)->isMaximized());
    QCOMPARE(visibleWindows(grid), 1);
    QCOMPARE(grid.maxButton()->toolTip(), QStringLiteral("Min"));

    // A resize keeps only the maximised window, filling the new size.
    grid.resize(700, 500);
    QCOMPARE(grid.singleScreen(5)->geometry(), QRect(1, 1, 698, 498));
    QCOMPARE(visibleWindows(grid), 1);

    // The old size comes back before the restore, so the window can be compared with the rectangle
    // taken at the start.
    grid.resize(900, 600);
    grid.hideAndShowSetSlot(5);
    QVERIFY(!grid.singleScreen(5)->isMaximized());
    QCOMPARE(grid.singleScreen(5)->geometry(), before);
    QCOMPARE(visibleWindows(grid), 9);
    QCOMPARE(grid.maxButton()->toolTip(), QStringLiteral("Max"));
}

void TestRealTimeScreen::forcedSplitIgnoresTheMaximisedWindow()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    grid.hideAndShowSetSlot(2);
    // The flag is set before the split. That split then drops the maximised state and puts window
    // 2 back into its quarter at the top right.
    grid.setForceSplit(true);
    grid.splitScreen(4);
    QVERIFY(!grid.singleScreen(2)->isMaximized());
    QCOMPARE(grid.singleScreen(2)->geometry(), QRect(400, 0, 401, 300));
    QCOMPARE(visibleWindows(grid), 4);

    // A one-window grid has nothing to maximise.
    grid.splitScreen(1);
    grid.hideAndShowSetSlot(1);
    QVERIFY(!grid.singleScreen(1)->isMaximized());
}

void TestRealTimeScreen::splitRounding_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("split");

    // Counts outside 1 to 64 leave the nine windows in place. Within the range the next layout
    // that is large enough is taken, so 5 becomes 6 and 17 becomes 25.
    QTest::newRow("0 changes nothing") << 0 << 9;
    QTest::newRow("65 changes nothing") << 65 << 9;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3") << 3 << 4;
    QTest::newRow("5") << 5 << 6;
    QTest::newRow("17") << 17 << 25;
    QTest::newRow("63") << 63 << 64;
}

void TestRealTimeScreen::splitRounding()
{
    QFETCH(int, requested);
    QFETCH(int, split);
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 9);
    grid.splitScreen(requested);
    QCOMPARE(grid.wndNum(), split);
    QCOMPARE(visibleWindows(grid), split);
    // Windows are made on demand and never destroyed by a smaller split.
    QCOMPARE(grid.gridWindows().size(), qMax(9, split));
}

void TestRealTimeScreen::windowLookup()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    // Indexes count from 1. An index outside 1 to 64 falls back to the first window, but 12 is a
    // possible index whose window has not been made in a four-way split, so it gives null.
    QCOMPARE(grid.singleScreen(0), grid.gridWindows().first());
    QCOMPARE(grid.singleScreen(65), grid.gridWindows().first());
    QCOMPARE(grid.singleScreen(12), nullptr);
    QCOMPARE(grid.singleScreen(3)->wndIndex(), 3);
    // A handle leads back to the index of its window; handle 0 belongs to none and gives 0.
    QCOMPARE(grid.indexOfHandle(grid.singleScreen(3)->videoHwnd()), 3);
    QCOMPARE(grid.indexOfHandle(0), 0);
    // Outside the split the selected window's handle is meant.
    grid.setSelectedWnd(2);
    // Index 7 does not exist in a split of four, so the handle of window 2, the selected one,
    // comes back. Index 4 is inside the split and gives its own.
    QCOMPARE(grid.wndHwnd(7), grid.singleScreen(2)->videoHwnd());
    QCOMPARE(grid.wndHwnd(4), grid.singleScreen(4)->videoHwnd());
}

void TestRealTimeScreen::clickSelectsOneWindow()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    // wasSelected is overloaded, so the int version has to be picked explicitly.
    QSignalSpy selected(&grid, qOverload<int>(&RealTimeScreen::wasSelected));
    grid.setSelectedWnd(1);
    // The pointer enters the window before it clicks.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(grid.singleScreen(3), &enter);
    // Entering the window moves the bar to it. The selection itself is checked only after the
    // click.
    QCOMPARE(grid.barIndex(), 3);
    QTest::mouseClick(grid.singleScreen(3), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(grid.selectedIndex(), 3);
    // The spy was already listening when window 1 was selected by call. A count of one therefore
    // shows that only the click emitted the signal.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().toInt(), 3);
    QVERIFY(grid.singleScreen(3)->isSelected());
    QVERIFY(!grid.singleScreen(1)->isSelected());

    // Out of range changes nothing; 0 leaves every window plain.
    grid.setSelectedWnd(5);
    // Window 5 does not exist in a split of four, so the call is ignored and window 3 stays
    // selected.
    QCOMPARE(grid.selectedIndex(), 3);
    grid.setSelectedWnd(0);
    for (SingleScreen *window : grid.gridWindows())
        QVERIFY(!window->isSelected());
}

void TestRealTimeScreen::channelKeySelectsItsWindow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("selected");

    // A channel and its device have keys of equal length that differ here only in the last digit,
    // 2 against 1. The device key must not match the channel's window.
    QTest::newRow("channel shown in window 3") << "0000010001032" << 3;
    QTest::newRow("channel not shown") << "0000010001042" << 1;
    QTest::newRow("device key") << "0000010001031" << 1;
    QTest::newRow("short key") << "00000100010" << 1;
}

void TestRealTimeScreen::channelKeySelectsItsWindow()
{
    QFETCH(QString, key);
    QFETCH(int, selected);
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    grid.setSelectedWnd(1);
    // A window counts as showing a channel only with both its play data and the live state set.
    // Window 4 gets the data alone, so the key for channel 4 leaves the selection on window 1.
    grid.singleScreen(3)->setPlayData(LiveFixture::channel(3));
    grid.singleScreen(3)->setLiveState(true);
    grid.singleScreen(4)->setPlayData(LiveFixture::channel(4)); // stored but not playing

    grid.selectChannelSlot(key);
    QCOMPARE(grid.selectedIndex(), selected);
    QCOMPARE(grid.singleScreen(1)->isSelected(), selected == 1);
}

void TestRealTimeScreen::dragSwap_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("swapped");

    // Only the first two rows swap. Each of the others has one reason to refuse, and the drag must
    // then leave places and selection as they were.
    QTest::newRow("two windows") << "" << 2 << 5 << true;
    QTest::newRow("last and first") << "" << 9 << 1 << true;
    QTest::newRow("same window") << "" << 4 << 4 << false;
    QTest::newRow("playback grid") << "playback" << 2 << 5 << false;
    QTest::newRow("bind mode") << "bind" << 2 << 5 << false;
    QTest::newRow("magnify on the selection") << "magnify" << 2 << 5 << false;
    QTest::newRow("right after a double click") << "doubleclick" << 2 << 5 << false;
    QTest::newRow("a window maximised") << "maximised" << 2 << 5 << false;
}

void TestRealTimeScreen::dragSwap()
{
    QFETCH(QString, mode);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, swapped);
    RealTimeScreen &grid = makeGrid(QSize(900, 600), 9);
    if (mode == "playback")
        grid.setPlaybackMode(true);
    else if (mode == "bind")
        grid.setBindMode(true);
    // Window 1 is selected, while most drags run from 2 to 5. A refused drag can thus be told from
    // a swap by the selection alone.
    grid.setSelectedWnd(1);
    // Magnify is set on the selected window 1, not on the dragged window 2, and it still blocks
    // the swap.
    if (mode == "magnify")
        grid.singleScreen(1)->setMagnifyMode(true);
    if (mode == "doubleclick") {
        // Two calls maximise and restore window 7, so the layout looks normal again. The drag that
        // follows is still taken as the tail of the double click.
        grid.hideAndShowSetSlot(7);
        grid.hideAndShowSetSlot(7);
    } else if (mode == "maximised") {
        // Window 7 stays maximised. The extra release uses up the one belonging to the double
        // click, so the maximised state alone has to refuse the drag.
        grid.hideAndShowSetSlot(7);
        // The release of the double click itself.
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // The window objects and rectangles are kept from before the drag, because afterwards the same
    // index may mean another window.
    SingleScreen *source = grid.singleScreen(from);
    SingleScreen *target = grid.singleScreen(to);
    const QRect sourceRect = source->geometry();
    const QRect targetRect = target->geometry();

    drag(from, to);

    if (!swapped) {
        QCOMPARE(grid.singleScreen(from), source);
        QCOMPARE(source->geometry(), sourceRect);
        QCOMPARE(source->wndIndex(), from);
        QCOMPARE(grid.selectedIndex(), 1);
        return;
    }
    // The objects trade index and geometry, so the video surface moves along with its window.
    QCOMPARE(grid.singleScreen(to), source);
    QCOMPARE(grid.singleScreen(from), target);
    QCOMPARE(source->geometry(), targetRect);
    QCOMPARE(target->geometry(), sourceRect);
    // The list counts from 0 and the window index from 1, hence to - 1. The selection follows the
    // dragged window to its new index.
    QCOMPARE(grid.gridWindows().indexOf(source), to - 1);
    QCOMPARE(grid.selectedIndex(), to);
}

void TestRealTimeScreen::swappedIndexAddressesEveryPath()
{
    RealTimeScreen &grid = makeGrid(QSize(900, 600), 9);
    SingleScreen *moved = grid.singleScreen(2);
    drag(2, 5);
    QCOMPARE(grid.selectedIndex(), 5);
    // The click of a double click does not undo the swap.
    grid.hideAndShowSetSlot(5);
    grid.hideAndShowSetSlot(5);
    drag(5, 2);
    QCOMPARE(grid.singleScreen(5), moved);
    // The log is cleared so that only the opens from here on are compared.
    BridgeFixture::clearLog();

    // The selected window (the swapped one) takes the play and the selection moves on by index.
    grid.playVideo(LiveFixture::channel(1));
    // The play must reach the handle of the moved window, and its play data must carry the new
    // index 5, not the 2 it was created with.
    QCOMPARE(openedHandles(), QList<int>{moved->videoHwnd()});
    QCOMPARE(grid.selectedIndex(), 6);
    QCOMPARE(moved->playData().wndIndex, 5);

    // A drop on index 2 goes to the window now at index 2.
    SingleScreen *nowSecond = grid.singleScreen(2);
    PLAYDATA dropped = LiveFixture::channel(2);
    dropped.wndIndex = 2;
    grid.playDataSlot(dropped);
    QCOMPARE(openedHandles().last(), nowSecond->videoHwnd());
    // Only the play at index 2 is listed as opened, with its current index and handle. The one
    // still waiting at index 5 is left out.
    QList<PLAYDATA> opened;
    grid.getOpenedList(opened);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().wndIndex, 2);
    QCOMPARE(opened.first().hwnd, nowSecond->videoHwnd());

    // A group dropped on index 4 skips the waiting window at index 5 and fills 4, 6, 7.
    CHANNEL binding;
    // Channels 101 to 103 of device 1 join group 77, which gives the group three plays to place.
    for (int waynum = 1; waynum <= 3; ++waynum) {
        binding.channelId = 100 + waynum;
        binding.waynum = waynum;
        binding.myDevice = 1;
        binding.myGroup = 77;
        m_live->bridge()->addChanBindGroup(binding);
    }
    BridgeFixture::clearLog();
    // The arguments are the start index and the group id. The fill begins at 4 and goes upwards
    // past the occupied window.
    grid.playGroupVideoSlot(4, 77);
    const QList<int> expected{grid.singleScreen(4)->videoHwnd(), grid.singleScreen(6)->videoHwnd(),
                              grid.singleScreen(7)->videoHwnd()};
    QCOMPARE(openedHandles(), expected);
}

void TestRealTimeScreen::escLeavesOnlyInFullScreen()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    QSignalSpy esc(&grid, &RealTimeScreen::escScreen);
    // Outside full screen the Escape key has no effect, and in full screen other keys such as A
    // have none either.
    QTest::keyClick(&grid, Qt::Key_Escape);
    QCOMPARE(esc.size(), 0);
    grid.enterFullScreen();
    QVERIFY(grid.isFullScreenShown());
    QTest::keyClick(&grid, Qt::Key_A);
    QCOMPARE(esc.size(), 0);
    QTest::keyClick(&grid, Qt::Key_Escape);
    QCOMPARE(esc.size(), 1);
    // The signal is only counted here, so the test leaves full screen itself. The grid then
    // returns to its size from before.
    grid.leaveFullScreen();
    QVERIFY(!grid.isFullScreenShown());
    QCOMPARE(grid.size(), QSize(800, 600));
}

void TestRealTimeScreen::fullScreenKeepsEverySurfaceHandle()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 9);
    // The native handles are what the video is drawn on. Qt can give a widget a new handle when
    // its parent or window type changes, so they are recorded before the grid turns into a window
    // of its own.
    QList<WId> before;
    for (SingleScreen *window : grid.gridWindows())
        before << window->videoWidget()->winId();

    // setFullScreen toggles, so the second call leaves again. The enter and leave pair then goes
    // through the same change by the explicit calls.
    grid.setFullScreen();
    QVERIFY(grid.isFullScreenShown());
    QVERIFY(grid.isWindow());
    grid.setFullScreen();
    QVERIFY(!grid.isFullScreenShown());
    grid.enterFullScreen();
    grid.leaveFullScreen();

    QList<WId> after;
    for (SingleScreen *window : grid.gridWindows())
        after << window->videoWidget()->winId();
    // Equal lists mean that no surface was made anew or changed places in either round trip. The
    // grid is also a child widget again, at its old size.
    QCOMPARE(after, before);
    QCOMPARE(grid.size(), QSize(800, 600));
    QVERIFY(!grid.isWindow());
}

void TestRealTimeScreen::aspectChangeOnlyForAPlayingSelection()
{
    RealTimeScreen &grid = makeGrid(QSize(800, 600), 4);
    grid.setSelectedWnd(2);
    // The first request finds a selected window that is not playing, so its text must stay the
    // same. After the live state is set, the same request takes effect.
    const QString before = grid.singleScreen(2)->imageScalText();
    grid.changeImgScalSlot(QStringLiteral("16:09"));
    QCOMPARE(grid.singleScreen(2)->imageScalText(), before);

    grid.singleScreen(2)->setLiveState(true);
    grid.changeImgScalSlot(QStringLiteral("16:09"));
    QCOMPARE(grid.singleScreen(2)->imageScalText(), QStringLiteral("16:09"));
}

// QTEST_MAIN runs each private slot as a test and calls a function ending in _data first, to fill
// the table that QFETCH reads.
QTEST_MAIN(TestRealTimeScreen)
#include "tst_real_time_screen.moc"
