// The eight PTZ arrows around a grid window against the simulated library: where
// they stand, the pan-tilt commands a press and a release send, and how PTZ and
// magnify mode are switched from the menu, the tool bar and the grid page.

#include "fake_grid_fixture.h"
#include "live_fixture.h"

#include "videogrid/PtzArrowPad.h"
#include "widgets/IrRegularButton.h"

#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One pan-tilt command as the simulated library logged it, with the numbers as they were sent.
struct PtzRequest
{
    // Numbered like the arrows of the pad, from 1 for up to 8 for right-down.
    int direction;
    // Counted from 0, while the windows are given channels counted from 1: channel 3 is sent as 2.
    int channel0;
    int speed;
    // 0 starts the movement and 1 stops it.
    int value;
    QString deviceId;
};

// Picks the requests numbered 601 from the log and unpacks them in the order they stand there. The
// values are listed in the order of the struct's fields, so the two must be changed together.
// Tests clear the log first, so that only their own commands are counted.
QList<PtzRequest> ptzRequests()
{
    QList<PtzRequest> sent;
    for (const QJsonObject &r : BridgeFixture::requests(601))
        sent.append({r.value("p1").toInt(), r.value("p2").toInt(), r.value("p3").toInt(), r.value("p4").toInt(),
                     r.value("t1").toString()});
    return sent;
}

// True only when not one of the eight arrows is visible. It is not the opposite of allShown():
// with some arrows shown and others hidden, both return false.
bool allHidden(const PtzArrowPad &pad)
{
    // Relies on the directions running without a gap from Up, 1, to RightDown, 8.
    for (int direction = PtzArrowPad::Up; direction <= PtzArrowPad::RightDown; ++direction) {
        if (pad.arrow(direction)->isVisible())
            return false;
    }
    return true;
}

bool allShown(const PtzArrowPad &pad)
{
    for (int direction = PtzArrowPad::Up; direction <= PtzArrowPad::RightDown; ++direction) {
        if (!pad.arrow(direction)->isVisible())
            return false;
    }
    return true;
}

} // namespace

using Toggle = std::function<void(PtzArrowPad &)>;
// Lets a test row carry a function, so that one test body can run the same steps through different
// entry points.
Q_DECLARE_METATYPE(Toggle)
using Meanwhile = std::function<void(PtzArrowPad &, SingleScreen &)>;
// The action that happens between press and release; it gets the pad and the window the press went
// to.
Q_DECLARE_METATYPE(Meanwhile)

class TestPtzArrowPad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void arrowsStandAroundTheWindow_data();
    void arrowsStandAroundTheWindow();
    void pressAndReleaseMoveTheHead_data();
    void pressAndReleaseMoveTheHead();
    void releaseStopsWhatThePressStarted_data();
    void releaseStopsWhatThePressStarted();
    void pressRefusedSendsNothing_data();
    void pressRefusedSendsNothing();
    void pointerEnteringPlacesOrHides();

    void ptzModeToggles_data();
    void ptzModeToggles();
    void ptzModeRefused_data();
    void ptzModeRefused();
    void magnify_data();
    void magnify();

private:
    // These three are declared in the order they depend on one another: the grid uses the
    // simulator of the fixture, and the pad uses the grid.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<FakeGrid> m_grid;
    std::unique_ptr<PtzArrowPad> m_pad;
};

// Runs before every row, so each one starts with a new simulator, grid and pad, and no window
// state or tour call carries over.
void TestPtzArrowPad::init()
{
    m_live = std::make_unique<LiveFixture>();
    m_grid = std::make_unique<FakeGrid>(m_live->simulator(), 2);
    m_pad = std::make_unique<PtzArrowPad>(*m_grid);
}

// The pad goes before the grid it was built on. The simulator then finishes its outstanding work
// while the fixture still exists.
void TestPtzArrowPad::cleanup()
{
    m_pad.reset();
    m_grid.reset();
    m_live->simulator().settle();
    m_live.reset();
}

// Window 2 covers x from 320 to 619 and y from 10 to 249. The left arrow at 321 stands one pixel
// inside the left edge; the right one, 22 px wide at 597, ends at 618, one pixel inside the right
// edge. The up arrow starts at the middle, 320 + 150 = 470, and 20 px below the top.
void TestPtzArrowPad::arrowsStandAroundTheWindow_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    // Window 2 stands at (320, 10) and measures 300 x 240.
    QTest::newRow("up") << 1 << QPoint(470, 30) << QSize(22, 22);
    QTest::newRow("down") << 2 << QPoint(470, 195) << QSize(22, 22);
    QTest::newRow("left") << 3 << QPoint(321, 115) << QSize(22, 22);
    QTest::newRow("right") << 4 << QPoint(597, 115) << QSize(22, 22);
    QTest::newRow("left-up") << 5 << QPoint(321, 30) << QSize(22, 22);
    // The only arrow that is 23 px high and not 22, and it stands one pixel lower than the other
    // two at the bottom.
    QTest::newRow("left-down") << 6 << QPoint(321, 196) << QSize(22, 23);
    QTest::newRow("right-up") << 7 << QPoint(595, 30) << QSize(22, 22);
    QTest::newRow("right-down") << 8 << QPoint(595, 195) << QSize(22, 22);
}

// Placing is done at once, but showing comes later. So position and size are compared straight
// after placeAround(), while the visibility has to be waited for.
void TestPtzArrowPad::arrowsStandAroundTheWindow()
{
    QFETCH(int, direction);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    IrRegularButton *arrow = m_pad->arrow(direction);
    QVERIFY(!arrow->isVisible());
    // The video has a native window of its own, so an arrow standing over it needs one as well.
    QVERIFY(arrow->testAttribute(Qt::WA_NativeWindow));
    m_pad->placeAround(m_grid->window(2));
    QCOMPARE(arrow->pos(), position);
    QCOMPARE(arrow->size(), size);
    // The indicator in the tool bar is switched on by the placing itself; the test has not set the
    // window's PTZ state.
    QVERIFY(m_grid->toolBar()->isPtzOn());
    QTRY_VERIFY(allShown(*m_pad));
    m_pad->hideArrows();
    QVERIFY(allHidden(*m_pad));

    // Hidden before they appeared: they stay hidden.
    m_pad->placeAround(m_grid->window(2));
    QVERIFY(m_pad->isShowPending());
    // Hiding must also cancel the showing that is still due, or the arrows would appear after they
    // were sent away.
    m_pad->hideArrows();
    QVERIFY(!m_pad->isShowPending());
}

// The signs give the way the head must move: pan is positive to the right, tilt is negative
// upwards. Left-down is therefore -1 and 1.
void TestPtzArrowPad::pressAndReleaseMoveTheHead_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("panSign");
    QTest::addColumn<int>("tiltSign");
    QTest::newRow("up, area 2") << 1 << 2 << 7 << 0 << -1;
    QTest::newRow("right, area 1") << 4 << 1 << 3 << 1 << 0;
    QTest::newRow("left-down, area 2") << 6 << 2 << 5 << -1 << 1;
}

// Holds a real mouse button on an arrow for three simulated seconds, then checks both the commands
// sent and the movement the simulator worked out from them.
void TestPtzArrowPad::pressAndReleaseMoveTheHead()
{
    QFETCH(int, direction);
    QFETCH(int, monitor);
    QFETCH(int, speed);
    QFETCH(int, panSign);
    QFETCH(int, tiltSign);
    // Both areas get speed 2 before the one under test gets its own. A pad that read the speed of
    // the wrong area would send 2 and fail, since no row uses 2.
    m_live->bridge()->setPtzSpeed(1, 2);
    m_live->bridge()->setPtzSpeed(2, 2);
    m_live->bridge()->setPtzSpeed(monitor, speed);
    m_grid->monitor = monitor;
    QVERIFY(m_grid->play(1, 3));
    m_grid->window(1)->setPtzOn(true);
    m_pad->placeAround(m_grid->window(1));
    QTRY_VERIFY(allShown(*m_pad));
    // Cleared after the stream has started, so that the count of two covers the press and the
    // release alone.
    BridgeFixture::clearLog();

    IrRegularButton *arrow = m_pad->arrow(direction);
    QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    // Time passes between press and release, or the head would have no chance to move.
    m_live->simulator().advance(3000);
    QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    m_live->simulator().settle();

    const QList<PtzRequest> sent = ptzRequests();
    QCOMPARE(sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(sent[i].direction, direction);
        QCOMPARE(sent[i].channel0, 2);
        QCOMPARE(sent[i].speed, speed);
        QCOMPARE(sent[i].deviceId, QStringLiteral("1"));
        // The first command, with i = 0, is the start and the second, with i = 1, the stop.
        QCOMPARE(sent[i].value, i);
    }
    // The head moved the way of the arrow, and stays once released.
    const VellixSimWindowInfo moved = m_live->windowInfo(m_grid->window(1)->videoHwnd());
    // Only the sign is compared: the way of the movement matters here, not how far it went.
    QCOMPARE(moved.pan > 0 ? 1 : moved.pan < 0 ? -1 : 0, panSign);
    QCOMPARE(moved.tilt > 0 ? 1 : moved.tilt < 0 ? -1 : 0, tiltSign);
    // Another three simulated seconds with no button held: the same pan and tilt show that the
    // stop took effect.
    m_live->simulator().advance(3000);
    const VellixSimWindowInfo later = m_live->windowInfo(m_grid->window(1)->videoHwnd());
    QCOMPARE(later.pan, moved.pan);
    QCOMPARE(later.tilt, moved.tilt);
}

// Each row changes something between press and release that could keep the stop from reaching the
// head: the mode, the stream, or the window under the pointer.
void TestPtzArrowPad::releaseStopsWhatThePressStarted_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<int>("barIndexAtRelease");
    QTest::newRow("PTZ mode switched off")
        << Meanwhile([](PtzArrowPad &pad, SingleScreen &) { pad.toggleFromToolBar(); }) << 1;
    // Closes the stream and clears both states of the window, so nothing in it tells any more
    // which channel was moving.
    QTest::newRow("window closed") << Meanwhile([](PtzArrowPad &, SingleScreen &window) {
        window.closeStream(window.playData());
        window.setVideoState(false);
        window.setPtzOn(false);
    }) << 0;
    // Nothing is done to the window; only the pointer index changes to window 2, which plays
    // channel 3.
    QTest::newRow("pointer over another channel in PTZ mode")
        << Meanwhile([](PtzArrowPad &, SingleScreen &) {}) << 2;
}

// A head that gets no stop keeps turning. So the release has to repeat the channel, device and
// speed of the press, whatever has become of the window since.
void TestPtzArrowPad::releaseStopsWhatThePressStarted()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(int, barIndexAtRelease);
    m_live->bridge()->setPtzSpeed(1, 6);
    QVERIFY(m_grid->play(1, 2));
    QVERIFY(m_grid->play(2, 3));
    m_grid->window(1)->setPtzOn(true);
    m_grid->window(2)->setPtzOn(true);
    BridgeFixture::clearLog();

    // The second argument is 0 for a press and 1 for a release, the same values that are sent to
    // the library.
    m_pad->directionPressed(PtzArrowPad::Right, 0);
    meanwhile(*m_pad, *m_grid->window(1));
    m_grid->barIndex = barIndexAtRelease;
    // Changed between press and release, so the test can tell a remembered speed, 6, from one read
    // again, 2.
    m_live->bridge()->setPtzSpeed(1, 2);
    m_pad->directionPressed(PtzArrowPad::Right, 1);
    m_live->simulator().settle();

    const QList<PtzRequest> sent = ptzRequests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].value, 1);
    QCOMPARE(sent[1].direction, int(PtzArrowPad::Right));
    // Channel 2, which the press started, is sent as 1. Had the release looked at window 2, this
    // would be 2.
    QCOMPARE(sent[1].channel0, 1);
    QCOMPARE(sent[1].speed, 6);
    QCOMPARE(sent[1].deviceId, QStringLiteral("1"));
}

void TestPtzArrowPad::pressRefusedSendsNothing_data()
{
    QTest::addColumn<int>("barIndex");
    QTest::addColumn<bool>("ptzMode");
    QTest::newRow("window not in PTZ mode") << 1 << false;
    QTest::newRow("no window under the pointer") << 0 << true;
}

// A press that sent nothing must be forgotten: the release after it may not send a stop, even when
// everything would allow one by then.
void TestPtzArrowPad::pressRefusedSendsNothing()
{
    QFETCH(int, barIndex);
    QFETCH(bool, ptzMode);
    QVERIFY(m_grid->play(1, 1));
    m_grid->window(1)->setPtzOn(ptzMode);
    m_grid->barIndex = barIndex;
    BridgeFixture::clearLog();
    // One of the two conditions is missing here: either window 1 is not in PTZ mode, or no window
    // is under the pointer.
    m_pad->directionPressed(PtzArrowPad::Up, 0);
    // PTZ mode comes on before the release: still nothing to stop.
    m_grid->barIndex = 1;
    m_grid->window(1)->setPtzOn(true);
    m_pad->directionPressed(PtzArrowPad::Up, 1);
    m_live->simulator().settle();
    QCOMPARE(ptzRequests().size(), 0);
}

// Entering a window in PTZ mode puts the arrows around it; entering one that is not takes them
// away again, although window 2 is still in the mode.
void TestPtzArrowPad::pointerEnteringPlacesOrHides()
{
    QVERIFY(m_grid->play(2, 1));
    m_grid->barIndex = 2;
    m_grid->window(2)->setPtzOn(true);
    m_pad->pointerEntered();
    QCOMPARE(m_pad->arrow(PtzArrowPad::Up)->pos(), QPoint(470, 30));
    QTRY_VERIFY(allShown(*m_pad));

    // Over an idle window the arrows go and the indicator follows.
    m_grid->barIndex = 1;
    m_pad->pointerEntered();
    QVERIFY(allHidden(*m_pad));
    QVERIFY(!m_grid->toolBar()->isPtzOn());
}

// The three places from which the mode can be switched; the test expects the same result from
// each.
void TestPtzArrowPad::ptzModeToggles_data()
{
    QTest::addColumn<Toggle>("toggle");
    QTest::newRow("menu") << Toggle([](PtzArrowPad &pad) { pad.toggleFromMenu(); });
    QTest::newRow("tool bar") << Toggle([](PtzArrowPad &pad) { pad.toggleFromToolBar(); });
    QTest::newRow("grid page") << Toggle([](PtzArrowPad &pad) { pad.toggleFromPage(); });
}

// Runs each entry point twice, on and off, and compares the window, the tool bar, the arrows and
// the tour after each step.
void TestPtzArrowPad::ptzModeToggles()
{
    QFETCH(Toggle, toggle);
    QVERIFY(m_grid->play(2, 1));
    // The window under the pointer and the selected window are both 2, so the toggle finds the
    // same window whichever of them it goes by.
    m_grid->barIndex = 2;
    m_grid->selectedIndex = 2;
    // The menu shows the arrows where they stand: entering the window placed them.
    m_pad->placeAround(m_grid->window(2));
    m_pad->hideArrows();

    toggle(*m_pad);
    QVERIFY(m_grid->window(2)->isPtzOn());
    QVERIFY(m_grid->toolBar()->isPtzOn());
    // Switching PTZ on takes the window out of the tour, so that the picture does not change while
    // the operator steers; switching it off puts it back.
    QCOMPARE(m_grid->tourCalls, QStringList{"leave 2"});
    QTRY_VERIFY(allShown(*m_pad));
    QCOMPARE(m_pad->arrow(PtzArrowPad::RightDown)->pos(), QPoint(595, 195));

    toggle(*m_pad);
    QVERIFY(!m_grid->window(2)->isPtzOn());
    QVERIFY(!m_grid->toolBar()->isPtzOn());
    QVERIFY(allHidden(*m_pad));
    QCOMPARE(m_grid->tourCalls, (QStringList{"leave 2", "rejoin 2"}));
}

void TestPtzArrowPad::ptzModeRefused_data()
{
    QTest::addColumn<Toggle>("toggle");
    QTest::addColumn<bool>("playing");
    QTest::newRow("menu, instant playback") << Toggle([](PtzArrowPad &pad) { pad.toggleFromMenu(); }) << true;
    QTest::newRow("menu, idle window") << Toggle([](PtzArrowPad &pad) { pad.toggleFromMenu(); }) << false;
    QTest::newRow("tool bar, instant playback") << Toggle([](PtzArrowPad &pad) { pad.toggleFromToolBar(); }) << true;
    QTest::newRow("tool bar, idle window") << Toggle([](PtzArrowPad &pad) { pad.toggleFromToolBar(); }) << false;
    QTest::newRow("page, paused playback without live")
        << Toggle([](PtzArrowPad &pad) { pad.toggleFromPage(); }) << true;
}

// The window gets a channel but no live stream, so a toggle that looked only at the channel would
// wrongly switch on. A refusal must leave the tour untouched as well.
void TestPtzArrowPad::ptzModeRefused()
{
    QFETCH(Toggle, toggle);
    QFETCH(bool, playing);
    SingleScreen *window = m_grid->window(1);
    window->setPlayData(LiveFixture::channel(1));
    if (playing)
        window->setPlaybackState(true);
    toggle(*m_pad);
    QVERIFY(!window->isPtzOn());
    QVERIFY(!m_grid->toolBar()->isPtzOn());
    QVERIFY(m_grid->tourCalls.isEmpty());
}

// Instant playback refuses magnifying in a live grid, but the tool bar may still switch it on in a
// playback grid. The last column is the expected outcome.
void TestPtzArrowPad::magnify_data()
{
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<bool>("instantPlayback");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("switched");
    QTest::newRow("menu, live") << false << false << true << true;
    QTest::newRow("menu, instant playback") << false << true << true << false;
    QTest::newRow("tool bar, live") << false << false << false << true;
    QTest::newRow("tool bar, instant playback") << false << true << false << false;
    QTest::newRow("tool bar, playback grid") << true << true << false << true;
}

void TestPtzArrowPad::magnify()
{
    QFETCH(bool, playbackGrid);
    QFETCH(bool, instantPlayback);
    QFETCH(bool, fromMenu);
    QFETCH(bool, switched);
    m_grid->playbackGrid = playbackGrid;
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 1));
    if (instantPlayback)
        window->setPlaybackState(true);

    // The menu has one action that turns the mode over, while the tool bar states the wanted mode.
    // The same test covers both ways.
    fromMenu ? m_pad->toggleMagnifyFromMenu() : m_pad->setMagnify(true);
    QCOMPARE(window->isMagnifying(), switched);
    QCOMPARE(m_grid->toolBar()->isRectZoomOn(), switched);
    QCOMPARE(m_grid->tourCalls, switched ? QStringList{"leave 1"} : QStringList());
    // After a refusal there is nothing to switch off again, so the second half applies only to the
    // accepted rows.
    if (!switched)
        return;
    fromMenu ? m_pad->toggleMagnifyFromMenu() : m_pad->setMagnify(false);
    QVERIFY(!window->isMagnifying());
    QVERIFY(!m_grid->toolBar()->isRectZoomOn());
    QCOMPARE(m_grid->tourCalls, (QStringList{"leave 1", "rejoin 1"}));
}

QTEST_MAIN(TestPtzArrowPad)
#include "tst_ptz_arrow_pad.moc"
