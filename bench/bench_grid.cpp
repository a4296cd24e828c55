#include "Benchmark.h"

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

namespace {

constexpr int kDevices = 16;
constexpr int kChannelsPerDevice = 4;
constexpr int kWindows = kDevices * kChannelsPerDevice;
constexpr int kSubFramesPerSecond = 10;
constexpr int kMainFramesPerSecond = 25;
constexpr int kWatchSeconds = 10;
const QSize kGridSize(1920, 1080);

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

// Runs the event loop until done() holds or the time-out passes; true when it held.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest gap between ticks of a 1 ms timer while the work runs its course.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
    }
    void start()
    {
        m_worstNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        tick();
        return m_worstNs / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worstNs = std::max(m_worstNs, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worstNs = 0;
};

qint64 framesOf(int handle)
{
    VellixSimWindowInfo info;
    return VellixSim_windowInfo(handle, &info) == 1 ? info.frames : -1;
}

// ---- The baseline: bare native widgets blitting a prepared picture.

class BareWindow : public QWidget
{
public:
    BareWindow(QWidget *parent, const QImage &picture) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    }
    void play(int framesPerSecond)
    {
        frames = 0;
        m_timer.start(1000 / framesPerSecond);
        update();
    }
    void stop() { m_timer.stop(); }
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

class BareGrid
{
public:
    explicit BareGrid(const QImage &picture)
    {
        m_top.resize(kGridSize);
        for (int i = 0; i < kWindows; ++i)
            m_windows.push_back(new BareWindow(&m_top, picture));
        layout(kWindows);
        m_top.show();
    }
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
            DEVICE device;
            device.deviceId = d;
            device.name = QStringLiteral("device %1").arg(d);
            device.ip = QStringLiteral("10.0.1.%1").arg(d);
            device.port = 8000;
            device.user = QStringLiteral("admin");
            device.passwd = QStringLiteral("907385");
            device.addingMode = QStringLiteral("1");
            device.style = QStringLiteral("1");
            device.manufactory = 1;
            m_bridge->addDevice(device);
            for (int c = 1; c <= kChannelsPerDevice; ++c) {
                CHANNEL channel;
                channel.channelId = d * 100 + c;
                channel.waynum = c;
                channel.myDevice = d;
                channel.name = QStringLiteral("channel %1-%2").arg(d).arg(c);
                m_bridge->addChannel(channel);
            }
        }
        m_bridge->startNoticeTimer(20);
        m_bridge->reloginDevices();
        online = spinUntil([this] {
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

QWidget *sinkOf(SingleScreen *window)
{
    return window->videoWidget()->findChild<QWidget *>(QStringLiteral("vellixSink"), Qt::FindDirectChildrenOnly);
}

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
    for (int i = 1; i <= kWindows; ++i)
        total += std::max<qint64>(0, framesOf(grid.singleScreen(i)->videoHwnd()));
    return total;
}

// Mean microseconds of one synchronous repaint of a widget.
double repaintUs(QWidget *widget, int rounds = 200)
{
    widget->repaint();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        widget->repaint();
    return timer.nsecsElapsed() / 1e3 / rounds;
}

// One layout switch until repainted (kept out of line for profilers).
Q_NEVER_INLINE void switchGridLayout(RealTimeScreen &grid, int split)
{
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
    static const QVector<int> round{1, 4, 9, 16, 25, 36, 64, 36, 25, 16, 9, 4, 1, 64};
    return round;
}

int gridBenchmark(QTextStream &out)
{
    GridSite site;
    if (!site.online) {
        QTextStream(stderr) << "the simulated devices did not log in\n";
        return 1;
    }
    QImage picture(704, 576, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 140));
    // As in the client: its style sheet applies to both sides, and the program's
    // first widget pays for loading the fonts, which neither side should.
    qApp->setStyleSheet(loadStyleSheet());
    {
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }

    // Building 64 windows.
    std::unique_ptr<RealTimeScreen> grid;
    const double createMs = bench::timeMs([&] {
        grid = std::make_unique<RealTimeScreen>();
        grid->setMonitorIndex(1);
        grid->resize(kGridSize);
        grid->splitScreen(64);
        grid->show();
        QCoreApplication::processEvents();
    });
    std::unique_ptr<BareGrid> bare;
    const double bareCreateMs = bench::timeMs([&] {
        bare = std::make_unique<BareGrid>(picture);
        QCoreApplication::processEvents();
    });

    // 64 plays until every window painted its first frame.
    const double openMs = bench::timeMs([&] {
        for (int i = 1; i <= kWindows; ++i)
            grid->playDataSlot(GridSite::channel(i));
        spinUntil([&] { return everyWindowPainted(*grid, kWindows); });
    });
    const bool allOpened = everyWindowPainted(*grid, kWindows);
    const double bareOpenMs = bench::timeMs([&] {
        for (BareWindow *window : bare->windows())
            window->play(kSubFramesPerSecond);
        spinUntil([&] {
            return std::all_of(bare->windows().begin(), bare->windows().end(),
                               [](BareWindow *w) { return w->frames > 0; });
        });
    });

    // Layout switches with everything playing, each until repainted.
    double switchTotal = 0, switchMax = 0, bareSwitchTotal = 0;
    for (int split : layoutRound()) {
        const double ms = bench::timeMs([&] { switchGridLayout(*grid, split); });
        switchTotal += ms;
        switchMax = std::max(switchMax, ms);
        bareSwitchTotal += bench::timeMs([&] { switchBareLayout(*bare, split); });
    }
    const double switchMs = switchTotal / layoutRound().size();
    const double bareSwitchMs = bareSwitchTotal / layoutRound().size();

    // One frame in one window on the GUI thread.
    double frameUs = 0;
    if (QWidget *sink = sinkOf(grid->singleScreen(1)))
        frameUs = repaintUs(sink);
    const double bareFrameUs = repaintUs(bare->windows().front());

    // Frames painted against frames due while everything plays.
    const qint64 framesBefore = totalFrames(*grid);
    spinFor(kWatchSeconds * 1000);
    const qint64 framesPainted = totalFrames(*grid) - framesBefore;
    const double fpsRatio = double(framesPainted) / (double(kWindows) * kSubFramesPerSecond * kWatchSeconds);

    // The longest stall with a maximise, a restore and a stream switch.
    StallProbe probe;
    probe.start();
    QTimer::singleShot(2000, grid.get(), [&] { grid->hideAndShowSetSlot(10); });
    QTimer::singleShot(5000, grid.get(), [&] { grid->hideAndShowSetSlot(10); });
    QTimer::singleShot(7000, grid.get(), [&] {
        grid->BindScreenCtrlBar(20);
        grid->switchStreamSlot();
    });
    spinFor(kWatchSeconds * 1000);
    const double maxStallMs = probe.stop();

    probe.start();
    QTimer::singleShot(2000, &bare->top(), [&] { bare->maximise(9); });
    QTimer::singleShot(5000, &bare->top(), [&] { bare->layout(kWindows); });
    spinFor(kWatchSeconds * 1000);
    const double bareMaxStallMs = probe.stop();

    // Stop All until every window is idle.
    const double stopAllMs = bench::timeMs([&] {
        grid->closeAllVideoSlot();
        spinUntil([&] {
            for (SingleScreen *window : grid->gridWindows()) {
                if (window->isPlaying() || window->openState() != 0)
                    return false;
            }
            return true;
        });
    });

    bench::print(out, "create64_ms", createMs);
    bench::print(out, "bare_create64_ms", bareCreateMs);
    bench::print(out, "open64_ms", allOpened ? openMs : -1);
    bench::print(out, "bare_open64_ms", bareOpenMs);
    bench::print(out, "layout_switch_ms", switchMs);
    bench::print(out, "layout_switch_max_ms", switchMax);
    bench::print(out, "bare_layout_switch_ms", bareSwitchMs);
    bench::print(out, "frame_us", frameUs);
    bench::print(out, "bare_frame_us", bareFrameUs);
    bench::print(out, "fps_ratio", fpsRatio);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "bare_max_stall_ms", bareMaxStallMs);
    bench::print(out, "stop_all_ms", stopAllMs);
    grid.reset();
    return 0;
}

} // namespace

TALVEX_BENCHMARK("grid", "64 live windows over 16 simulated devices against 64 bare native widgets",
                 gridBenchmark);

