#include "Benchmark.h"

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

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <vector>

namespace {

constexpr int kPerSecond = 1000;
constexpr int kSeconds = 10;
constexpr int kAlarms = kPerSecond * kSeconds;

const char *manualSite()
{
    return R"({"seed": 7, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-NVR-0001", "typeText": "NVR-4", "channels": 4}]})";
}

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
        if (sequence >= 0 && sequence < int(m_injectedAt.size()))
            maxDelayNs = std::max(maxDelayNs, lastDeliveryNs - m_injectedAt[sequence].load());
        ++delivered;
    }
    int delivered = 0;
    bool inOrder = true;
    qint64 maxDelayNs = 0;
    qint64 lastDeliveryNs = 0;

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
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

struct BareRun
{
    int delivered = 0;
    bool inOrder = false;
    qint64 maxDelayNs = 0;
    qint64 lastDeliveryNs = 0;
};

// The same storm without the simulator, the bridge or the delivery centre: the
// injecting thread builds each alarm notice as the library callback does and
// queues it under a lock; the GUI thread takes the queue every 10 ms (the
// centre's spacing) and hands every notice to the same kind of listener.
BareRun bareStorm()
{
    QElapsedTimer clock;
    std::vector<std::atomic<qint64>> injectedAt(kAlarms);
    CountingListener listener(clock, injectedAt);
    QMutex lock;
    std::deque<DEVICENOTICE *> waiting;
    std::atomic<int> injected{0};
    qint64 injectionNs = 0;
    QThread *injector = pacedInjector(clock, injectedAt, injected, injectionNs, [&](const LogicMessage &block) {
        DEVICENOTICE *notice = DeviceNoticeBuilder::buildAlarmNotice(block);
        QMutexLocker locker(&lock);
        waiting.push_back(notice);
    });
    QTimer taker;
    taker.setTimerType(Qt::PreciseTimer);
    taker.setInterval(MessageCenter::kSpacingMs);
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
    taker.start();
    injector->start();
    waitForDelivery(listener);
    injector->wait();
    delete injector;
    qDeleteAll(waiting);
    return {listener.delivered, listener.inOrder, listener.maxDelayNs, listener.lastDeliveryNs};
}

} // namespace

// 1,000 alarms a second for ten seconds into a running bridge and delivery
// centre with one counting listener, beside the same paced storm handed from a
// thread to the GUI thread through a bare locked queue.
static int alarmStorm(QTextStream &out)
{
    VellixSim_configure(manualSite());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    MessageCenter *center = MessageCenter::instance();
    center->setSoundPlayer([](const QString &) {});

    QElapsedTimer clock;
    std::vector<std::atomic<qint64>> injectedAt(kAlarms);
    CountingListener listener(clock, injectedAt);
    center->registerDispatcher(&listener);

    qint64 longestGapNs = 0;
    qint64 lastTickNs = 0;
    QTimer stallMeter;
    stallMeter.setTimerType(Qt::PreciseTimer);
    stallMeter.setInterval(1);
    QObject::connect(&stallMeter, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, now - lastTickNs);
        lastTickNs = now;
    });

    std::atomic<int> injected{0};
    qint64 injectionNs = 0;
    QThread *injector = pacedInjector(clock, injectedAt, injected, injectionNs, [](const LogicMessage &block) {
        LogicMessage copy = block;
        VellixSim_injectRaw(&copy);
    });

    clock.start();
    stallMeter.start();
    bridge->startNoticeTimer(20);
    center->startDispatch();
    injector->start();
    waitForDelivery(listener);
    injector->wait();
    delete injector;
    stallMeter.stop();

    center->unregisterDispatcher(&listener);
    MessageCenter::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    const BareRun bare = bareStorm();
    const double seconds = listener.lastDeliveryNs / 1e9;
    const double bareSeconds = bare.lastDeliveryNs / 1e9;

    bench::print(out, "injected", injected.load());
    bench::print(out, "delivered", listener.delivered);
    bench::print(out, "in_order", listener.inOrder ? 1 : 0);
    bench::print(out, "max_delay_ms", listener.maxDelayNs / 1e6);
    bench::print(out, "max_stall_ms", longestGapNs / 1e6);
    bench::print(out, "baseline_injection_seconds", injectionNs / 1e9);
    bench::print(out, "seconds", seconds);
    bench::print(out, "baseline_delivered", bare.delivered);
    bench::print(out, "baseline_seconds", bareSeconds);
    bench::print(out, "baseline_max_delay_ms", bare.maxDelayNs / 1e6);
    bench::print(out, "ratio", bareSeconds > 0 ? seconds / bareSeconds : 0);
    bench::print(out, "delay_ratio", bare.maxDelayNs > 0 ? double(listener.maxDelayNs) / bare.maxDelayNs : 0);
    const bool complete = listener.delivered == kAlarms && listener.inOrder;
    const bool bareComplete = bare.delivered == kAlarms && bare.inOrder;
    return complete && bareComplete ? 0 : 1;
}
TALVEX_BENCHMARK("storm",
                 "1,000 alarms a second for ten seconds through the bridge and the delivery centre against a bare "
                 "locked queue",
                 alarmStorm);
