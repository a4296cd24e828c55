#include "Benchmark.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/NoticeQueue.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kNotices = 10000;

const char *manualSite()
{
    return R"({"seed": 7, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-NVR-0001", "typeText": "NVR-4", "channels": 4}]})";
}

// A reply the live grid would wait for: 201 of one window.
LogicMessage replyBlock(int index)
{
    LogicMessage block{};
    block.code = CMD_START_REAL_PLAY;
    block.param2 = index % 16;
    block.param4 = 1000 + index;
    qstrcpy(block.text1, "1");
    return block;
}

// Records the longest gap between ticks of a 1 ms timer: how long the event loop
// was kept from running anything else.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

} // namespace

// 10,000 notices queued at once by the simulator, worked off by the 20 ms pump,
// beside the bare copy and queue of the same blocks.
static int pumpThroughput(QTextStream &out)
{
    VellixSim_configure(manualSite());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    for (int i = 0; i < kNotices; ++i) {
        LogicMessage block = replyBlock(i);
        VellixSim_injectRaw(&block);
    }
    VellixSim_waitIdle(30000);
    const int queued = bridge->queuedNoticeCount();

    int emitted = 0;
    QElapsedTimer clock;
    qint64 lastEmitNs = 0;
    QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *) {
        ++emitted;
        lastEmitNs = clock.nsecsElapsed();
    });
    StallMeter stalls;
    clock.start();
    stalls.start();
    bridge->startNoticeTimer(20);
    QElapsedTimer limit;
    limit.start();
    while (emitted < queued && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double seconds = lastEmitNs / 1e9;
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    std::vector<LogicMessage> blocks;
    blocks.reserve(kNotices);
    for (int i = 0; i < kNotices; ++i)
        blocks.push_back(replyBlock(i));
    NoticeQueue queue;
    const double baselineMs = bench::timeMs([&] {
        for (const LogicMessage &block : blocks)
            queue.push(QueuedNotice(block));
        while (queue.takeFirst()) {
        }
    });

    bench::print(out, "queued", queued);
    bench::print(out, "emitted", emitted);
    bench::print(out, "seconds", seconds);
    bench::print(out, "notices_per_second", seconds > 0 ? emitted / seconds : 0);
    bench::print(out, "max_stall_ms", stalls.longestMs());
    bench::print(out, "baseline_seconds", baselineMs / 1000);
    bench::print(out, "ratio", baselineMs > 0 ? seconds * 1000 / baselineMs : 0);
    return emitted == kNotices ? 0 : 1;
}
TALVEX_BENCHMARK("pump", "10,000 queued notices through the notice pump against a bare copy and queue",
                 pumpThroughput);
