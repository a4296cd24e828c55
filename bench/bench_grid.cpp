/*
 * Times a grid of 64 live video windows against 64 bare native Qt widgets and prints the two
 * sides' figures, with ratios for several of them. GridSite puts 16 simulated recorders into the
 * shared CCommon object and waits for their logins, after which each grid window plays one
 * channel; BareGrid lays out plain widgets that repaint on timers. gridBenchmark runs its phases
 * in a fixed order, and later ones use what earlier ones left: the windows opened for the
 * first-frame figure must still be playing until the stop phase. From that figure on, showOnly
 * moves the painting load from one side to the other. Waits turn the event loop instead of
 * blocking, because timers and paints need the GUI thread.
 */
#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/GridGeometry.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench::grid {

constexpr int kDevices = 16;
constexpr int kChannelsPerDevice = 4;
// 16 devices of 4 channels give 64 windows, one channel for each. GridSite::channel relies on this
// exact fit: a larger count would ask for devices that siteJson never lists.
constexpr int kWindows = kDevices * kChannelsPerDevice;
constexpr int kSubFramesPerSecond = 10;
constexpr int kMainFramesPerSecond = 25;
// Used for both the frame-rate stretch and the stall stretches, whose timed actions are placed in
// tenths of it, so they keep their relative positions when the length changes.
const int kWatchSeconds = bench::sized(10, 1);
const QSize kGridSize(1920, 1080);

// Device numbers run from 1 here, and GridSite builds the same address pattern for the recorders
// it adds. Change the pattern or the counts in both places together.
QByteArray siteJson()
{
    QJsonArray devices;
    for (int d = 0; d < kDevices; ++d) {
        devices.append(QJsonObject{
            {"address", QStringLiteral("10.0.1.%1").arg(d + 1)}, {"port", 8000}, {"user", "admin"},
            {"password", "907385"}, {"serial", QStringLiteral("SIM-BENCH-%1").arg(d + 1)},
            {"typeText", "NVR-4"}, {"style", 1}, {"channels", kChannelsPerDevice}, {"online", true},
            {"streams", QJsonObject{{"main", QJsonArray{1920, 1080, 4096, kMainFramesPerSecond}},
                                    {"sub", QJsonArray{704, 576, 512, kSubFramesPerSecond}}}}});
    }
    const QJsonObject site{{"seed", 7}, {"clock", QJsonObject{{"mode", "realtime"}}}, {"devices", devices}};
    return QJsonDocument(site).toJson(QJsonDocument::Compact);
}

// Runs a nested event loop for the given time, so timers, paints and posted work go on meanwhile.
// A plain sleep would stop the very painting being measured.
void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives -1 when the simulator reports no window for the handle, which differs from 0, a known
// window that has not painted yet.
qint64 framesOf(int handle)
{
    VellixSimWindowInfo info;
    return VellixSim_windowInfo(handle, &info) == 1 ? info.frames : -1;
}

// ---- The baseline: bare native widgets, each blitting a prepared picture of
// its own (as each decoder window shows its own stream's picture).

class BareWindow : public QWidget
{
public:
    // The picture is kept by reference, not copied, so the vector it comes from must outlive the
    // widget and must not reallocate.
    BareWindow(QWidget *parent, const QImage &picture) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_NativeWindow);
        // Qt then skips clearing the background before a paint. That holds only because paintEvent
        // covers the whole rectangle with the picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    }
    void play(int framesPerSecond)
    {
        frames = 0;
        // Whole milliseconds: 10 frames a second gives a 100 ms interval, while a rate that does
        // not divide 1000 would be rounded down to a slightly shorter one.
        m_timer.start(1000 / framesPerSecond);
        // Asks for a first paint at once; otherwise the time to the first frame would include a
        // full timer interval of 100 ms.
        update();
    }
    void stop() { m_timer.stop(); }
    // Counts paint events, not timer ticks: several update() calls merged by Qt into one paint add
    // one, and a hidden window adds none.
    qint64 frames = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_picture);
        ++frames;
    }

private:
    const QImage &m_picture;
    QTimer m_timer;
};

// One picture per window at the sub stream's size, each with its own pixels.
std::vector<QImage> bareFrames()
{
    std::vector<QImage> frames;
    for (int i = 0; i < kWindows; ++i) {
        QImage frame(704, 576, QImage::Format_RGB32);
        // Spreads the hues over the windows within the allowed 0 to 359: window 0 gets 0, window
        // 32 gets 179 and window 63 gets 353.
        frame.fill(QColor::fromHsv(i * 359 / kWindows, 160, 140));
        frames.push_back(frame);
    }
    return frames;
}

class BareGrid
{
public:
    // The windows are children of m_top, which deletes them; m_windows only holds plain pointers
    // to them. The pictures must number at least kWindows and stay alive as long as the grid.
    explicit BareGrid(const std::vector<QImage> &pictures)
    {
        m_top.resize(kGridSize);
        for (int i = 0; i < kWindows; ++i)
            m_windows.push_back(new BareWindow(&m_top, pictures[size_t(i)]));
        layout(kWindows);
        m_top.show();
    }
    // Shows one window for each rectangle of the split and hides the rest. Since it sets both
    // geometry and visibility, calling it with kWindows also undoes maximise.
    void layout(int split)
    {
        const QVector<QRect> rects = GridGeometry::windowRects(split, m_top.size());
        for (int i = 0; i < kWindows; ++i) {
            if (i < rects.size()) {
                m_windows[i]->setGeometry(rects[i]);
                m_windows[i]->show();
            } else {
                m_windows[i]->hide();
            }
        }
    }
    // The index counts from 0, unlike the grid's window numbers, which count from 1. The chosen
    // window keeps the large geometry until the next layout call.
    void maximise(int index)
    {
        for (int i = 0; i < kWindows; ++i)
            m_windows[i]->setVisible(i == index);
        m_windows[index]->setGeometry(GridGeometry::maximisedRect(m_top.size()));
    }
    QWidget &top() { return m_top; }
    std::vector<BareWindow *> &windows() { return m_windows; }

private:
    QWidget m_top;
    std::vector<BareWindow *> m_windows;
};

// ---- The grid over the simulated site.

class GridSite
{
public:
    GridSite()
    {
        initWidgetResources();
        VellixSim_configure(siteJson().constData());
        m_bridge = CCommon::Instance();
        for (int d = 1; d <= kDevices; ++d) {
            DEVICE device = bench::simulatedRecorder(d, QStringLiteral("device %1").arg(d), QStringLiteral("10.0.1.%1").arg(d));
            m_bridge->addDevice(device);
            for (int c = 1; c <= kChannelsPerDevice; ++c) {
                CHANNEL channel;
                // Must agree with the id that channel() works out for a window: device 3, channel
                // 2 is 302 in both.
                channel.channelId = d * 100 + c;
                channel.waynum = c;
                channel.myDevice = d;
                channel.name = QStringLiteral("channel %1-%2").arg(d).arg(c);
                m_bridge->addChannel(channel);
            }
        }
        m_bridge->startNoticeTimer(20);
        m_bridge->reloginDevices();
        // Holds the result of the wait, so a device that never reaches status 1 leaves this false,
        // and the benchmark ends before it opens any window.
        online = bench::spinUntil([this] {
            for (int d = 1; d <= kDevices; ++d) {
                if (m_bridge->getDeviceStatus(d) != 1)
                    return false;
            }
            return true;
        });
    }
    ~GridSite()
    {
        CCommon::destroyInstance();
        GlobalDataCenter::release();
    }

    // Maps a window number, counted from 1, to its device and channel. Window 7 gives device 6 / 4
    // + 1 = 2 and channel 6 % 4 + 1 = 3, so the channel id is 203.
    static PLAYDATA channel(int window)
    {
        PLAYDATA play;
        const int device = (window - 1) / kChannelsPerDevice + 1;
        const int waynum = (window - 1) % kChannelsPerDevice + 1;
        play.deviceId = QString::number(device);
        play.channelId = device * 100 + waynum;
        play.waynum = waynum;
        play.stream = 1;
        play.wndIndex = window;
        return play;
    }

    bool online = false;

private:
    CCommon *m_bridge;
};

// Looks only among the direct children of the video widget and returns null when no sink is there,
// so the caller has to check before repainting it.
QWidget *sinkOf(SingleScreen *window)
{
    return window->videoWidget()->findChild<QWidget *>(QStringLiteral("vellixSink"), Qt::FindDirectChildrenOnly);
}

// A window without simulator information counts as not painted, since framesOf gives -1 for it and
// the test is for less than 1.
bool everyWindowPainted(RealTimeScreen &grid, int split)
{
    for (int i = 1; i <= split; ++i) {
        if (framesOf(grid.singleScreen(i)->videoHwnd()) < 1)
            return false;
    }
    return true;
}

qint64 totalFrames(RealTimeScreen &grid)
{
    qint64 total = 0;
    // An unknown window's -1 is raised to 0, so it cannot take a frame away from the sum. Only the
    // difference between two calls is used, as the counters are not reset here.
    for (int i = 1; i <= kWindows; ++i)
        total += std::max<qint64>(0, framesOf(grid.singleScreen(i)->videoHwnd()));
    return total;
}

// Mean microseconds of one synchronous repaint of a widget.
double repaintUs(QWidget *widget, int rounds = 200)
{
    // One repaint before the clock starts keeps first-time costs out of the mean.
    widget->repaint();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        widget->repaint();
    // Nanoseconds to microseconds, then per round: 200 repaints in 10 ms are 10,000,000 / 1000 /
    // 200 = 50.
    return timer.nsecsElapsed() / 1e3 / rounds;
}

// One layout switch until repainted (kept out of line for profilers).
Q_NEVER_INLINE void switchGridLayout(RealTimeScreen &grid, int split)
{
    // The events posted by the split are handled first and the repaint is synchronous, so the
    // caller's clock covers the finished switch and not just the request for it.
    grid.splitScreen(split);
    QCoreApplication::processEvents();
    grid.repaint();
}

Q_NEVER_INLINE void switchBareLayout(BareGrid &bare, int split)
{
    bare.layout(split);
    QCoreApplication::processEvents();
    bare.top().repaint();
}

const QVector<int> &layoutRound()
{
    // Climbs from 1 to 64 and back down, then ends on 64. That last step matters: every round
    // leaves all the windows laid out, as the phases after the switches expect.
    static const QVector<int> round{1, 4, 9, 16, 25, 36, 64, 36, 25, 16, 9, 4, 1, 64};
    return round;
}

std::unique_ptr<RealTimeScreen> makeGrid()
{
    auto grid = std::make_unique<RealTimeScreen>();
    grid->setMonitorIndex(1);
    grid->resize(kGridSize);
    grid->splitScreen(64);
    grid->show();
    QCoreApplication::processEvents();
    return grid;
}

// Everything on the GUI thread settles: deferred deletions and posted work.
void settle()
{
    // Deferred deletions are sent explicitly because processEvents() does not carry them out.
    // Without this, remains of a discarded grid could still be alive while the next one is timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Switching on restarts the timers and sets each window's frame count back to 0, even when the
// windows were already playing.
void playBare(BareGrid &bare, bool on)
{
    for (BareWindow *window : bare.windows()) {
        if (on)
            window->play(kSubFramesPerSecond);
        else
            window->stop();
    }
}

// Only one side paints at a time: the other is hidden (the grid) or stopped and
// hidden (the bare windows), so neither figure carries the other's load.
void showOnly(RealTimeScreen &grid, BareGrid &bare, bool gridSide)
{
    if (gridSide) {
        playBare(bare, false);
        bare.top().hide();
        grid.show();
    } else {
        grid.hide();
        bare.top().show();
        playBare(bare, true);
    }
    settle();
}

bool allPlaying(RealTimeScreen &grid)
{
    for (SingleScreen *window : grid.gridWindows()) {
        if (!window->isPlaying())
            return false;
    }
    return true;
}

// Order of the locals matters, also on the early returns: site is declared first and so outlives
// the grid, and the pictures outlive the bare windows that refer to them.
int gridBenchmark(QTextStream &out)
{
    GridSite site;
    if (!site.online)
        return bench::fail(out, QStringLiteral("the simulated devices did not log in"));
    const std::vector<QImage> picture = bareFrames();
    // As in the client: its style sheet applies to both sides, and the program's
    // first widget pays for loading the fonts, which neither side should.
    qApp->setStyleSheet(loadStyleSheet());
    {
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }

    // Building 64 windows: the first of each side (what a start-up waits for),
    // then five rounds each side in turn; the last of each stays.
    std::unique_ptr<RealTimeScreen> grid;
    std::unique_ptr<BareGrid> bare;
    const double firstCreateMs = bench::timeMs([&] { grid = makeGrid(); });
    const double bareFirstCreateMs = bench::timeMs([&] {
        bare = std::make_unique<BareGrid>(picture);
        QCoreApplication::processEvents();
    });
    const bench::Pair create = bench::alternate(
        bench::kRounds,
        [&] {
            // The old grid is destroyed and its deletions settled before the clock starts, so the
            // figure holds construction alone. The other side does the same.
            grid.reset();
            settle();
            return bench::timeMs([&] { grid = makeGrid(); });
        },
        [&] {
            bare.reset();
            settle();
            return bench::timeMs([&] {
                bare = std::make_unique<BareGrid>(picture);
                QCoreApplication::processEvents();
            });
        });

    // 64 plays until every window painted its first frame.
    showOnly(*grid, *bare, true);
    const double openMs = bench::timeMs([&] {
        for (int i = 1; i <= kWindows; ++i)
            grid->playDataSlot(GridSite::channel(i));
        bench::spinUntil([&] { return everyWindowPainted(*grid, kWindows); });
    });
    // The result of the wait above is not kept, so the condition is tested again to tell a
    // finished opening from one that timed out.
    if (!everyWindowPainted(*grid, kWindows))
        return bench::fail(out, QStringLiteral("not every window painted a frame within 10 s"));
    showOnly(*grid, *bare, false);
    const double bareOpenMs = bench::timeMs([&] {
        // showOnly has already started the bare windows, which may have painted while it settled.
        // Playing them again sets the counts to 0, so the wait needs a new frame from each.
        playBare(*bare, true);
        bench::spinUntil([&] {
            return std::all_of(bare->windows().begin(), bare->windows().end(),
                               [](BareWindow *w) { return w->frames > 0; });
        });
    });
    if (!std::all_of(bare->windows().begin(), bare->windows().end(), [](BareWindow *w) { return w->frames > 0; }))
        return bench::fail(out, QStringLiteral("not every bare window painted a frame within 10 s"));

    // Layout switches with the side's windows playing, each until repainted; a
    // round is the whole cycle of splits, its figure the mean switch.
    double switchMax = 0;
    const bench::Pair layoutSwitch = bench::alternate(
        bench::kRounds,
        [&] {
            showOnly(*grid, *bare, true);
            double total = 0;
            for (int split : layoutRound()) {
                const double ms = bench::timeMs([&] { switchGridLayout(*grid, split); });
                total += ms;
                // The worst single switch over all rounds, for the grid side only; the means
                // returned to alternate would hide it.
                switchMax = std::max(switchMax, ms);
            }
            return total / layoutRound().size();
        },
        [&] {
            showOnly(*grid, *bare, false);
            double total = 0;
            for (int split : layoutRound())
                total += bench::timeMs([&] { switchBareLayout(*bare, split); });
            return total / layoutRound().size();
        });

    // One frame in one window on the GUI thread.
    QWidget *sink = sinkOf(grid->singleScreen(1));
    if (!sink)
        return bench::fail(out, QStringLiteral("the first window has no video sink"));
    const bench::Pair frame = bench::alternate(
        bench::kRounds,
        [&] {
            showOnly(*grid, *bare, true);
            return repaintUs(sink);
        },
        [&] {
            showOnly(*grid, *bare, false);
            return repaintUs(bare->windows().front());
        });

    // Frames painted against frames due while the grid alone plays.
    showOnly(*grid, *bare, true);
    // A window that had stopped would lower the frame ratio for a reason other than painting
    // speed, so that case ends the run instead.
    if (!allPlaying(*grid))
        return bench::fail(out, QStringLiteral("a window stopped playing during the layout switches"));
    const qint64 framesBefore = totalFrames(*grid);
    spinFor(kWatchSeconds * 1000);
    const qint64 framesPainted = totalFrames(*grid) - framesBefore;
    // Frames due are windows times rate times seconds: 64 * 10 * 10 = 6400 for a ten-second watch,
    // so 6080 painted frames would give 0.95.
    const double fpsRatio = double(framesPainted) / (double(kWindows) * kSubFramesPerSecond * kWatchSeconds);

    // The longest stall with a maximise, a restore and a stream switch, the grid alone.
    bench::StallMeter probe;
    probe.start();
    // At 2, 5 and 7 s of a ten-second watch.
    const int tenthMs = kWatchSeconds * 100;
    // The same call maximises the window and later restores it, so the two timers must stay a
    // pair. Passing the grid as context drops the calls if it is destroyed first.
    QTimer::singleShot(2 * tenthMs, grid.get(), [&] { grid->hideAndShowSetSlot(10); });
    QTimer::singleShot(5 * tenthMs, grid.get(), [&] { grid->hideAndShowSetSlot(10); });
    QTimer::singleShot(7 * tenthMs, grid.get(), [&] {
        grid->BindScreenCtrlBar(20);
        grid->switchStreamSlot();
    });
    spinFor(kWatchSeconds * 1000);
    const double maxStallMs = probe.stop();

    // Stop All until every window is idle.
    bool stopped = false;
    const double stopAllMs = bench::timeMs([&] {
        grid->closeAllVideoSlot();
        stopped = bench::spinUntil([&] {
            // Both conditions are needed for idle: a window that is not playing may still have an
            // open under way, which openState shows by a value other than 0.
            for (SingleScreen *window : grid->gridWindows()) {
                if (window->isPlaying() || window->openState() != 0)
                    return false;
            }
            return true;
        });
    });
    if (!stopped)
        return bench::fail(out, QStringLiteral("Stop All left windows playing after 10 s"));

    // The same stretch for the bare windows alone, the grid stopped and hidden.
    showOnly(*grid, *bare, false);
    probe.start();
    // Index 9 is the tenth window, matching number 10 on the grid side. The stream switch has no
    // counterpart here, as a bare window has only its one picture.
    QTimer::singleShot(2 * tenthMs, &bare->top(), [&] { bare->maximise(9); });
    QTimer::singleShot(5 * tenthMs, &bare->top(), [&] { bare->layout(kWindows); });
    spinFor(kWatchSeconds * 1000);
    const double bareMaxStallMs = probe.stop();

    bench::print(out, "create64_ms", create.measured);
    bench::print(out, "bare_create64_ms", create.bare);
    bench::print(out, "create64_ratio", create.ratio());
    bench::print(out, "create64_first_ms", firstCreateMs);
    bench::print(out, "bare_create64_first_ms", bareFirstCreateMs);
    // A bare time of 0 prints a ratio of 0 instead of dividing by it.
    bench::print(out, "create64_first_ratio", bareFirstCreateMs > 0 ? firstCreateMs / bareFirstCreateMs : 0);
    bench::print(out, "open64_ms", openMs);
    bench::print(out, "bare_open64_ms", bareOpenMs);
    bench::print(out, "layout_switch_ms", layoutSwitch.measured);
    bench::print(out, "layout_switch_max_ms", switchMax);
    bench::print(out, "bare_layout_switch_ms", layoutSwitch.bare);
    bench::print(out, "layout_switch_ratio", layoutSwitch.ratio());
    bench::print(out, "frame_us", frame.measured);
    bench::print(out, "bare_frame_us", frame.bare);
    bench::print(out, "fps_ratio", fpsRatio);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "bare_max_stall_ms", bareMaxStallMs);
    bench::print(out, "stop_all_ms", stopAllMs);
    grid.reset();
    return 0;
}

TALVEX_BENCHMARK("grid", "64 live windows over 16 simulated devices against 64 bare native widgets",
                 gridBenchmark);

} // namespace bench::grid
