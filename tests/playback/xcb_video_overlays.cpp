// On a real X server (run under xvfb-run with the xcb platform): every control
// and mark the grids show over a playing window lies above that window's
// native video surface on the display, in the live grid of Monitor 1 and in the
// playback page. A decoder draws straight into the surface's window, so what
// the server stacks under it is neither seen nor pressed, whatever Qt believes
// of its widgets. Each case brings its overlay up over each of four playing
// windows in turn, as the grid does when the pointer or a command asks for it.

#include "players_fixture.h"
#include "xcb_windows_fixture.h"

#include "videogrid/LiveMediaCommands.h"
#include "videogrid/MagnifyWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/PtzArrowPad.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VolumeSlider.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "widgets/IrRegularButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Grid { Live, Playback };

// Brings the overlay up over the window and returns it.
using ShowOverlay = std::function<QWidget *(RealTimeScreen &grid, SingleScreen &window)>;
// What the operator did with the page once its windows played.
using PageStep = std::function<void(RealTimeMonitor &page)>;

// The widget as the display shows it: the root window's pixels, as the server
// composes its windows.
QImage shownOnDisplay(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The widget as it paints itself.
QImage ownPicture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A page over the simulated site whose grid plays in windows 1 to 4, one after another.
class PlayingGrid
{
public:
    virtual ~PlayingGrid() = default;
    // Starts the window's video and waits until it plays.
    virtual void play(int index) = 0;
    virtual RealTimeMonitor &page() = 0;
    RealTimeScreen &grid() { return *page().screen(); }
};

// Monitor 1's grid page, its windows playing the channel of their number live.
class LiveGrid : public PlayingGrid
{
public:
    explicit LiveGrid(PlayersFixture &fixture) : m_fixture(fixture)
    {
        m_top.resize(1000, 700);
        m_page = new RealTimeMonitor(&m_top);
        m_page->setGeometry(0, 0, 1000, 700);
        m_page->setupLiveArea(1);
        m_top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_top));
    }
    void play(int index) override
    {
        PLAYDATA play;
        play.deviceId = QStringLiteral("1");
        play.channelId = 100 + index;
        play.waynum = index;
        play.stream = 1;
        play.wndIndex = index;
        m_page->screen()->playDataSlot(play);
        m_fixture.advance(500);
        QTRY_VERIFY(m_page->screen()->singleScreen(index)->isLive());
    }
    RealTimeMonitor &page() override { return *m_page; }

private:
    PlayersFixture &m_fixture;
    QWidget m_top;
    RealTimeMonitor *m_page;
};

// The playback page after a search of the four channels over the last hour
// (recorded), or over the next one (nothing recorded: each window tells so);
// its windows play back the channel of their number.
class PlaybackGrid : public PlayingGrid
{
public:
    PlaybackGrid(PlayersFixture &fixture, bool recorded) : m_fixture(fixture)
    {
        m_page.resize(1000, 700);
        m_page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_page));
        RecordSearchCond cond;
        cond.channels = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
        cond.endTime = uint(PlayersFixture::now() + (recorded ? 0 : 7200));
        cond.beginTime = cond.endTime - 3600;
        cond.fileType = 1;
        cond.searchFlag = 1;
        m_page.onSlotSearchRecord(QVariant::fromValue(cond));
        fixture.advance(500);
        QTRY_VERIFY(!m_page.isSearching());
    }
    void play(int index) override
    {
        m_page.monitor()->setSelectedWnd(index);
        m_page.onSlotStartPlayback();
        m_fixture.advance(500);
        QTRY_VERIFY(m_page.monitor()->singleScreen(index)->isPlayback());
    }
    RealTimeMonitor &page() override { return *m_page.monitor(); }

private:
    PlayersFixture &m_fixture;
    PlaybackWidget m_page;
};

// What the pointer resting on the window's bottom edge brings up.
QWidget *toolBarOver(RealTimeScreen &grid, SingleScreen &window)
{
    grid.BindScreenCtrlBar(window.wndIndex());
    grid.showBarSet(window.wndIndex());
    return grid.toolBar();
}

} // namespace

Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(ShowOverlay)
Q_DECLARE_METATYPE(PageStep)

class TestVideoOverlays : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void overlayShowsAboveTheVideo_data();
    void overlayShowsAboveTheVideo();
};

void TestVideoOverlays::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
    // As the client runs: a native window leaves its siblings alien.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void TestVideoOverlays::overlayShowsAboveTheVideo_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<PageStep>("before");
    QTest::addColumn<ShowOverlay>("show");
    // Whether the display must show the overlay exactly as it paints itself
    // (not for those painted translucent over what lies under them).
    QTest::addColumn<bool>("opaque");

    const ShowOverlay toolBar = toolBarOver;
    const ShowOverlay closeButton = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        grid.showCloseAndMaxButtonSlot(window.wndIndex());
        return grid.closeButton();
    };
    const ShowOverlay maxButton = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        grid.showCloseAndMaxButtonSlot(window.wndIndex());
        return grid.maxButton();
    };
    const ShowOverlay toolBarButton = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        toolBarOver(grid, window);
        return grid.toolBar()->button(SingleCtrlBar::Sound);
    };
    const ShowOverlay streamInfo = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        grid.BindScreenCtrlBar(window.wndIndex());
        grid.showFluxMessage(0);
        return grid.fluxLabel();
    };
    const ShowOverlay volumeSlider = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        toolBarOver(grid, window);
        grid.volumeCtrlSlot(true, window.wndIndex());
        return grid.mediaCommands().volumeSlider();
    };
    const ShowOverlay ptzArrow = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        grid.BindScreenCtrlBar(window.wndIndex());
        grid.arrowPad().placeAround(&window);
        grid.arrowPad().showArrows();
        return grid.arrowPad().arrow(PtzArrowPad::Up);
    };
    const ShowOverlay captureFlash = [](RealTimeScreen &, SingleScreen &window) -> QWidget * {
        window.showCaptureFlash(true);
        return window.captureFlash();
    };
    // The digital zoom's own window, opened by a rectangle dragged on the surface in magnify mode.
    const ShowOverlay magnifier = [](RealTimeScreen &grid, SingleScreen &window) -> QWidget * {
        // Selected first, as by the operator's click: another window's zoom closes.
        grid.singleScreenPro(window.wndIndex());
        grid.BindScreenCtrlBar(window.wndIndex());
        grid.magnifySlot(true, window.wndIndex());
        PlayVideoWidget *surface = window.videoWidget();
        const auto send = [surface](QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                                    Qt::MouseButtons held) {
            QMouseEvent event(type, at, surface->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(120, 100), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(120, 100), Qt::LeftButton, Qt::NoButton);
        return window.magnifier();
    };
    // Shown by the search that found nothing for the window.
    const ShowOverlay noRecordNotice = [](RealTimeScreen &, SingleScreen &window) -> QWidget * {
        return window.noticeLabel();
    };

    struct Overlay
    {
        const char *name;
        ShowOverlay show;
        bool opaque;
        // Whether the window plays first; the notice stands in a window the
        // search left without records, which has nothing to play.
        bool plays;
    };
    const QVector<Overlay> liveOverlays = {
        {"tool bar", toolBar, false, true},         {"tool bar button", toolBarButton, false, true},
        {"close button", closeButton, false, true}, {"max button", maxButton, false, true},
        {"stream info", streamInfo, false, true},   {"volume slider", volumeSlider, false, true},
        {"ptz arrow", ptzArrow, false, true},       {"capture flash", captureFlash, false, true},
        {"magnifier", magnifier, false, true},
    };
    const QVector<Overlay> playbackOverlays = {
        {"tool bar", toolBar, false, true},
        {"close button", closeButton, false, true},
        {"max button", maxButton, false, true},
        {"no record notice", noRecordNotice, true, false},
    };
    struct Step
    {
        const char *name;
        PageStep run;
    };
    const QVector<Step> steps = {
        {"", [](RealTimeMonitor &) {}},
        {", back from full screen",
         [](RealTimeMonitor &page) {
             page.monitorFullScreeSet();
             QTRY_VERIFY(page.screen()->isFullScreenShown() && page.screen()->isVisible());
             page.monitorFullScreeSet();
             QTRY_VERIFY(!page.screen()->isFullScreenShown() && page.screen()->isVisible());
         }},
    };
    for (const Step &step : steps) {
        for (const Overlay &overlay : liveOverlays)
            QTest::addRow("live %s%s", overlay.name, step.name)
                << Grid::Live << overlay.plays << step.run << overlay.show << overlay.opaque;
        for (const Overlay &overlay : playbackOverlays)
            QTest::addRow("playback %s%s", overlay.name, step.name)
                << Grid::Playback << overlay.plays << step.run << overlay.show << overlay.opaque;
    }
}

void TestVideoOverlays::overlayShowsAboveTheVideo()
{
    QFETCH(Grid, grid);
    QFETCH(bool, plays);
    QFETCH(PageStep, before);
    QFETCH(ShowOverlay, show);
    QFETCH(bool, opaque);

    PlayersFixture fixture;
    std::unique_ptr<PlayingGrid> scene;
    if (grid == Grid::Live)
        scene = std::make_unique<LiveGrid>(fixture);
    else
        scene = std::make_unique<PlaybackGrid>(fixture, plays);
    if (QTest::currentTestFailed())
        return;
    RealTimeScreen &screen = scene->grid();

    // Each window starts playing; then twice the operator takes the step and
    // the overlay comes up: one shown before keeps its place among its Qt
    // siblings, which the display need not share.
    for (int index = 1; index <= 4; ++index) {
        if (plays)
            scene->play(index);
        for (int time = 1; time <= 2; ++time) {
            const QByteArray where = QByteArray("over window ") + QByteArray::number(index) + ", time "
                                     + QByteArray::number(time);
            before(scene->page());
            if (QTest::currentTestFailed())
                return;
            SingleScreen &window = *screen.singleScreen(index);
            QWidget *overlay = show(screen, window);
            QVERIFY2(overlay && overlay->isVisible(), where);
            const QRect onWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
            QVERIFY2(onWindow.intersects(QRect(overlay->mapToGlobal(QPoint(0, 0)), overlay->size())), where);

            const XcbWindows::Window video = XcbWindows::Window(window.videoWidget()->internalWinId());
            QVERIFY2(video != 0 && XcbWindows::isViewable(video), where);
            // The window the overlay is drawn in: its own, or the native ancestor it shares.
            QWidget *drawnIn = overlay->internalWinId() ? overlay : overlay->nativeParentWidget();
            const XcbWindows::Window own = XcbWindows::Window(drawnIn->internalWinId());
            QVERIFY2(own != 0, where);
            QTRY_VERIFY2(XcbWindows::isViewable(own), where);
            // The client's requests reach the server as its event loop sends them.
            QTRY_VERIFY2(XcbWindows::isStackedAbove(own, video), where);
            QVERIFY2(!XcbWindows::isStackedAbove(video, own), where);
            // What the operator sees there is the overlay, not the video.
            if (opaque)
                QTRY_VERIFY2(shownOnDisplay(overlay) == ownPicture(overlay), where);
        }
    }
}

QTEST_MAIN(TestVideoOverlays)
#include "xcb_video_overlays.moc"
