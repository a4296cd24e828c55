#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/GlobalDataCenter.h"
#include "core/NoticePump.h"
#include "core/NoticeQueue.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace bench::pump {

const int kNotices = bench::sized(10000, 2000);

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

// The pump's own work on one queued block without the bridge around it: take it,
// build its notice, keep the notice for ageing and hand it on.
struct BarePump
{
    NoticeQueue queue;
    QList<DEVICENOTICE *> recent;
    int handed = 0;
    // Stands for the receivers of the bridge's notice signal.
    std::function<void(DEVICENOTICE *)> receiver;

    // Works the queue off within the budget, as one tick of the pump does.
    int tick(qint64 budgetNs)
    {
        QElapsedTimer spent;
        spent.start();
        int handled = 0;
        while (std::optional<QueuedNotice> entry = queue.takeFirst()) {
            const PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(std::move(*entry), 0);
            recent.append(pumped.notice);
            if (pumped.shouldEmit) {
                ++handed;
                if (receiver)
                    receiver(pumped.notice);
            }
            ++handled;
            if (spent.nsecsElapsed() >= budgetNs)
                break;
        }
        return handled;
    }
    void fill(const std::vector<LogicMessage> &blocks)
    {
        for (const LogicMessage &block : blocks)
            queue.push(QueuedNotice(block));
    }
    void releaseRecent()
    {
        for (DEVICENOTICE *notice : recent)
            notice->Release();
        recent.clear();
    }
};

// 10,000 notices queued at once by the simulator and worked off by the bridge's
// pump, beside a bare pump doing the same work on the same blocks: once paced by
// a 20 ms timer with the same budget (wall time), once back to back (busy time).
// Each side runs five rounds in turn with the other; figures are medians, except
// max_stall_ms, the worst stall of every paced round.
static int pumpThroughput(QTextStream &out)
{
    VellixSim_configure(oneRecorderSite(7).constData());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    auto injectAll = [&] {
        for (int i = 0; i < kNotices; ++i) {
            LogicMessage block = replyBlock(i);
            VellixSim_injectRaw(&block);
        }
        VellixSim_waitIdle(30000);
        return bridge->queuedNoticeCount();
    };

    int emitted = 0;
    QElapsedTimer clock;
    qint64 lastEmitNs = 0;
    QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *) {
        ++emitted;
        lastEmitNs = clock.nsecsElapsed();
    });

    std::vector<LogicMessage> blocks;
    blocks.reserve(kNotices);
    for (int i = 0; i < kNotices; ++i)
        blocks.push_back(replyBlock(i));
    // The same receiver work as the bridge's counting slot.
    QElapsedTimer bareClock;
    qint64 bareLastNs = 0;
    auto bareReceiver = [&](DEVICENOTICE *) { bareLastNs = bareClock.nsecsElapsed(); };

    QString failure;
    double maxStallMs = 0;
    QTimer pumpTimer;
    // The bridge's own 20 ms timer, started and stopped here for each round.
    QObject::connect(&pumpTimer, &QTimer::timeout, bridge, &CCommon::onPumpTimer);
    const bench::Pair paced = bench::alternate(
        bench::kRounds,
        [&] {
            const int queued = injectAll();
            if (queued != kNotices)
                failure = QStringLiteral("%1 of %2 notices queued").arg(queued).arg(kNotices);
            emitted = 0;
            lastEmitNs = 0;
            bench::StallMeter stalls;
            clock.start();
            stalls.start();
            pumpTimer.start(20);
            QElapsedTimer limit;
            limit.start();
            while (emitted < kNotices && limit.elapsed() < 10000)
                bench::awaitEvents();
            pumpTimer.stop();
            stalls.stop();
            maxStallMs = std::max(maxStallMs, stalls.longestMs());
            if (emitted != kNotices)
                failure = QStringLiteral("the pump emitted %1 of %2 notices").arg(emitted).arg(kNotices);
            return lastEmitNs / 1e6;
        },
        [&] {
            BarePump bare;
            bare.receiver = bareReceiver;
            bare.fill(blocks);
            QTimer ticks;
            ticks.setInterval(20);
            QObject::connect(&ticks, &QTimer::timeout, [&] { bare.tick(NoticePump::kDefaultBudgetNs); });
            bareLastNs = 0;
            bareClock.start();
            ticks.start();
            QElapsedTimer limit;
            limit.start();
            while (bare.handed < kNotices && limit.elapsed() < 10000)
                bench::awaitEvents();
            ticks.stop();
            bare.releaseRecent();
            if (bare.handed != kNotices)
                failure = QStringLiteral("the bare pump handed %1 of %2 notices").arg(bare.handed).arg(kNotices);
            return bareLastNs / 1e6;
        });

    // The same blocks again, pumped back to back: the pump's busy time alone.
    const bench::Pair busy = bench::alternate(
        bench::kRounds,
        [&] {
            injectAll();
            emitted = 0;
            const double ms = bench::timeMs([&] {
                while (bridge->pumpNotices() > 0) {
                }
            });
            if (emitted != kNotices)
                failure = QStringLiteral("the busy pump emitted %1 of %2 notices").arg(emitted).arg(kNotices);
            return ms;
        },
        [&] {
            BarePump bare;
            bare.receiver = bareReceiver;
            bare.fill(blocks);
            const double ms = bench::timeMs([&] {
                while (bare.tick(NoticePump::kDefaultBudgetNs) > 0) {
                }
            });
            bare.releaseRecent();
            if (bare.handed != kNotices)
                failure = QStringLiteral("the busy bare pump handed %1 of %2 notices").arg(bare.handed).arg(kNotices);
            return ms;
        });
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    if (!failure.isEmpty())
        return bench::fail(out, failure);

    const double seconds = paced.measured / 1000;
    bench::print(out, "queued", kNotices);
    bench::print(out, "emitted", kNotices);
    bench::print(out, "seconds", seconds);
    bench::print(out, "notices_per_second", seconds > 0 ? kNotices / seconds : 0);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "paced_baseline_seconds", paced.bare / 1000);
    bench::print(out, "paced_ratio", paced.ratio());
    bench::print(out, "busy_seconds", busy.measured / 1000);
    bench::print(out, "baseline_seconds", busy.bare / 1000);
    bench::print(out, "ratio", busy.ratio());
    return 0;
}
TALVEX_BENCHMARK("pump", "10,000 queued notices through the notice pump against a bare pump doing the same work",
                 pumpThroughput);

} // namespace bench::pump
