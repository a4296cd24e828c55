#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <vector>

namespace bench::storm {

constexpr int kPerSecond = 1000;
const int kSeconds = bench::sized(10, 2);
const int kAlarms = kPerSecond * kSeconds;
// The bridge's notice pump runs every 20 ms in the client.
constexpr int kPumpPeriodMs = 20;

class CountingListener : public MessageDispatcher
{
public:
    CountingListener(const QElapsedTimer &clock, const std::vector<std::atomic<qint64>> &injectedAt)
        : m_clock(clock), m_injectedAt(injectedAt)
    {
        dispatcherType = 1;
    }
    void dispatchAlarmMessage(DEVICENOTICE *notice) override
    {
        const int sequence = notice->text.toInt();
        if (sequence != delivered)
            inOrder = false;
        lastDeliveryNs = m_clock.nsecsElapsed();
        if (sequence >= 0 && sequence < int(m_injectedAt.size())) {
            maxDelayNs = std::max(maxDelayNs, lastDeliveryNs - m_injectedAt[sequence].load());
            if (takenAt) {
                maxWaitForTakeNs = std::max(maxWaitForTakeNs, (*takenAt)[size_t(sequence)] - m_injectedAt[sequence].load());
                maxAfterTakeNs = std::max(maxAfterTakeNs, lastDeliveryNs - (*takenAt)[size_t(sequence)]);
            }
        }
        ++delivered;
    }
    int delivered = 0;
    bool inOrder = true;
    qint64 maxDelayNs = 0;
    qint64 lastDeliveryNs = 0;
    // When the delivery centre took each alarm from the bridge, where it is known:
    // a delay splits into the wait for that take and the delivery after it.
    const std::vector<qint64> *takenAt = nullptr;
    qint64 maxWaitForTakeNs = 0;
    qint64 maxAfterTakeNs = 0;

private:
    const QElapsedTimer &m_clock;
    const std::vector<std::atomic<qint64>> &m_injectedAt;
};

LogicMessage alarmBlock(int sequence)
{
    LogicMessage block{};
    block.code = NTF_ALARM;
    block.param1 = 2;
    block.param2 = 1;
    qstrcpy(block.text1, "1");
    qsnprintf(block.text2, sizeof block.text2, "%d", sequence);
    return block;
}

// A thread handing kAlarms alarm blocks to hand over, paced to 1,000 a second in
// steps of ten, stamping each on the shared clock as it goes.
QThread *pacedInjector(const QElapsedTimer &clock, std::vector<std::atomic<qint64>> &injectedAt,
                       std::atomic<int> &injected, qint64 &injectionNs,
                       std::function<void(const LogicMessage &)> handOver)
{
    return QThread::create([&clock, &injectedAt, &injected, &injectionNs, handOver] {
        QElapsedTimer own;
        own.start();
        for (int i = 0; i < kAlarms; ++i) {
            const qint64 due = qint64(i) * 1000000000 / kPerSecond;
            while (own.nsecsElapsed() < due)
                QThread::usleep(200);
            const LogicMessage block = alarmBlock(i);
            injectedAt[i] = clock.nsecsElapsed();
            handOver(block);
            ++injected;
        }
        injectionNs = own.nsecsElapsed();
    });
}

// Runs the event loop until every alarm reached the listener or the time is up.
void waitForDelivery(const CountingListener &listener)
{
    QElapsedTimer limit;
    limit.start();
    while (listener.delivered < kAlarms && limit.elapsed() < (kSeconds + 10) * 1000)
        bench::awaitEvents();
}

struct Run
{
    int injected = 0;
    int delivered = 0;
    bool inOrder = false;
    qint64 maxDelayNs = 0;
    qint64 maxStallNs = 0;
    qint64 injectionNs = 0;
    qint64 lastDeliveryNs = 0;
    qint64 maxWaitForTakeNs = 0;
    qint64 maxAfterTakeNs = 0;
};

// One storm through the running bridge and delivery centre.
Run productStorm(CCommon *bridge, MessageCenter *center)
{
    QElapsedTimer clock;
    std::vector<std::atomic<qint64>> injectedAt(kAlarms);
    CountingListener listener(clock, injectedAt);
    std::vector<qint64> takenAt(kAlarms, 0);
    listener.takenAt = &takenAt;
    // The centre's own take from the bridge, stamped as it happens.
    center->setAlarmSource([&](QList<DEVICENOTICE *> &notices) {
        const int before = notices.size();
        bridge->takeAlarmNotices(notices);
        const qint64 now = clock.nsecsElapsed();
        for (int i = before; i < notices.size(); ++i) {
            const int sequence = notices[i]->text.toInt();
            if (sequence >= 0 && sequence < kAlarms)
                takenAt[size_t(sequence)] = now;
        }
    });
    center->registerDispatcher(&listener);
    bench::StallMeter stalls;
    std::atomic<int> injected{0};
    qint64 injectionNs = 0;
    QThread *injector = pacedInjector(clock, injectedAt, injected, injectionNs, [](const LogicMessage &block) {
        LogicMessage copy = block;
        VellixSim_injectRaw(&copy);
    });
    clock.start();
    stalls.start();
    injector->start();
    waitForDelivery(listener);
    injector->wait();
    delete injector;
    const qint64 maxStallNs = qint64(stalls.stop() * 1e6);
    center->unregisterDispatcher(&listener);
    center->setAlarmSource([bridge](QList<DEVICENOTICE *> &notices) { bridge->takeAlarmNotices(notices); });
    // Nothing left over for the next round.
    QList<DEVICENOTICE *> late;
    bridge->takeAlarmNotices(late);
    qDeleteAll(late);
    return {injected.load(), listener.delivered, listener.inOrder, listener.maxDelayNs, maxStallNs,
            injectionNs, listener.lastDeliveryNs, listener.maxWaitForTakeNs, listener.maxAfterTakeNs};
}

// The same storm without the bridge or the delivery centre, over the same
// hops: the injecting thread hands each block to a second thread (the
// library's), which builds the alarm notice as the callback does and queues it
// under a lock; the GUI thread takes the queue every pump period and hands every
// notice at once to the same kind of listener.
Run bareStorm()
{
    QElapsedTimer clock;
    std::vector<std::atomic<qint64>> injectedAt(kAlarms);
    CountingListener listener(clock, injectedAt);
    bench::StallMeter stalls;

    QMutex hopLock;
    QWaitCondition hopReady;
    std::deque<LogicMessage> hop;
    bool hopDone = false;
    QMutex lock;
    std::deque<DEVICENOTICE *> waiting;
    QThread *library = QThread::create([&] {
        QMutexLocker locker(&hopLock);
        for (;;) {
            while (hop.empty() && !hopDone)
                hopReady.wait(&hopLock);
            if (hop.empty())
                return;
            const LogicMessage block = hop.front();
            hop.pop_front();
            locker.unlock();
            DEVICENOTICE *notice = DeviceNoticeBuilder::buildAlarmNotice(block);
            {
                QMutexLocker queued(&lock);
                waiting.push_back(notice);
            }
            locker.relock();
        }
    });
    std::atomic<int> injected{0};
    qint64 injectionNs = 0;
    QThread *injector = pacedInjector(clock, injectedAt, injected, injectionNs, [&](const LogicMessage &block) {
        QMutexLocker locker(&hopLock);
        hop.push_back(block);
        hopReady.wakeOne();
    });
    QTimer taker;
    taker.setTimerType(Qt::PreciseTimer);
    taker.setInterval(kPumpPeriodMs);
    QObject::connect(&taker, &QTimer::timeout, [&] {
        std::deque<DEVICENOTICE *> taken;
        {
            QMutexLocker locker(&lock);
            taken.swap(waiting);
        }
        for (DEVICENOTICE *notice : taken) {
            listener.dispatchAlarmMessage(notice);
            delete notice;
        }
    });
    clock.start();
    stalls.start();
    taker.start();
    library->start();
    injector->start();
    waitForDelivery(listener);
    injector->wait();
    {
        QMutexLocker locker(&hopLock);
        hopDone = true;
        hopReady.wakeOne();
    }
    library->wait();
    const qint64 maxStallNs = qint64(stalls.stop() * 1e6);
    delete injector;
    delete library;
    qDeleteAll(waiting);
    return {injected.load(), listener.delivered, listener.inOrder, listener.maxDelayNs, maxStallNs,
            injectionNs, listener.lastDeliveryNs};
}

QString shortfall(const char *side, const Run &run)
{
    if (run.injected != kAlarms)
        return QStringLiteral("%1: %2 of %3 alarms injected").arg(QLatin1String(side)).arg(run.injected).arg(kAlarms);
    if (run.delivered != kAlarms)
        return QStringLiteral("%1: %2 of %3 alarms delivered").arg(QLatin1String(side)).arg(run.delivered).arg(kAlarms);
    if (!run.inOrder)
        return QStringLiteral("%1: alarms delivered out of order").arg(QLatin1String(side));
    return QString();
}

// 1,000 alarms a second for ten seconds into a running bridge (pumped every
// 20 ms, as the client runs it) and delivery centre with one counting listener,
// beside the same paced storm over the same thread hop, handed to the GUI thread
// through a bare locked queue taken every pump period. The two alternate, five
// rounds each. max_delay_ms and max_stall_ms are the worst of all rounds (what
// an operator can meet); delay_ratio divides the medians of the rounds' worst
// delays. ratio divides two wall times that the injection pace sets (about 1 by
// construction): it shows that delivery keeps up, nothing more.
static int alarmStorm(QTextStream &out)
{
    VellixSim_configure(oneRecorderSite(7).constData());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    MessageCenter *center = MessageCenter::instance();
    center->setSoundPlayer([](const QString &) {});
    bridge->startNoticeTimer(kPumpPeriodMs);
    center->startDispatch();

    std::vector<Run> product, bare;
    const bench::Pair delays = bench::alternate(
        bench::kRounds,
        [&] {
            product.push_back(productStorm(bridge, center));
            return product.back().maxDelayNs / 1e6;
        },
        [&] {
            bare.push_back(bareStorm());
            return bare.back().maxDelayNs / 1e6;
        });
    MessageCenter::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    for (const Run &run : product) {
        const QString why = shortfall("bridge", run);
        if (!why.isEmpty())
            return bench::fail(out, why);
    }
    for (const Run &run : bare) {
        const QString why = shortfall("bare", run);
        if (!why.isEmpty())
            return bench::fail(out, why);
    }
    auto worst = [](const std::vector<Run> &runs, qint64 Run::*field) {
        qint64 most = 0;
        for (const Run &run : runs)
            most = std::max(most, run.*field);
        return most / 1e6;
    };
    auto medianOf = [](const std::vector<Run> &runs, qint64 Run::*field) {
        std::vector<double> values;
        for (const Run &run : runs)
            values.push_back(run.*field / 1e9);
        return bench::median(values);
    };
    const double seconds = medianOf(product, &Run::lastDeliveryNs);
    const double bareSeconds = medianOf(bare, &Run::lastDeliveryNs);

    bench::print(out, "rounds", bench::kRounds);
    bench::print(out, "injected", product.back().injected);
    bench::print(out, "delivered", product.back().delivered);
    bench::print(out, "in_order", 1);
    bench::print(out, "pump_period_ms", kPumpPeriodMs);
    // The delivery centre takes waiting alarms once a second: an alarm waits up
    // to that period for its take, then its batch is handed out in paced steps.
    // max_delay_ms is the sum; the part after the take is the centre's own.
    bench::print(out, "delivery_period_ms", MessageCenter::kTakeIntervalMs);
    bench::print(out, "max_delay_ms", worst(product, &Run::maxDelayNs));
    bench::print(out, "max_wait_for_take_ms", worst(product, &Run::maxWaitForTakeNs));
    bench::print(out, "max_delay_after_take_ms", worst(product, &Run::maxAfterTakeNs));
    bench::print(out, "median_max_delay_ms", delays.measured);
    bench::print(out, "max_stall_ms", worst(product, &Run::maxStallNs));
    bench::print(out, "baseline_injection_seconds", medianOf(product, &Run::injectionNs));
    bench::print(out, "seconds", seconds);
    bench::print(out, "baseline_delivered", bare.back().delivered);
    bench::print(out, "baseline_seconds", bareSeconds);
    bench::print(out, "baseline_max_delay_ms", worst(bare, &Run::maxDelayNs));
    bench::print(out, "baseline_median_max_delay_ms", delays.bare);
    bench::print(out, "baseline_max_stall_ms", worst(bare, &Run::maxStallNs));
    bench::print(out, "ratio", bareSeconds > 0 ? seconds / bareSeconds : 0);
    bench::print(out, "delay_ratio", delays.ratio());
    return 0;
}
TALVEX_BENCHMARK("storm",
                 "1,000 alarms a second for ten seconds through the bridge and the delivery centre against a bare "
                 "locked queue over the same thread hop and pump period",
                 alarmStorm);

} // namespace bench::storm
