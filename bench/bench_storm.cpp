#include "Benchmark.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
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
        if (sequence >= 0 && sequence < int(m_injectedAt.size()))
            maxDelayNs = std::max(maxDelayNs, m_clock.nsecsElapsed() - m_injectedAt[sequence].load());
        ++delivered;
    }
    int delivered = 0;
    bool inOrder = true;
    qint64 maxDelayNs = 0;

private:
    const QElapsedTimer &m_clock;
    const std::vector<std::atomic<qint64>> &m_injectedAt;
};

} // namespace

// 1,000 alarms a second for ten seconds into a running bridge and delivery
// centre with one counting listener; the baseline is the injection alone.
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
    QThread *injector = QThread::create([&] {
        QElapsedTimer own;
        own.start();
        for (int i = 0; i < kAlarms; ++i) {
            // Paced to 1,000 a second in steps of ten.
            const qint64 due = qint64(i) * 1000000000 / kPerSecond;
            while (own.nsecsElapsed() < due)
                QThread::usleep(200);
            LogicMessage block{};
            block.code = NTF_ALARM;
            block.param1 = 2;
            block.param2 = 1;
            qstrcpy(block.text1, "1");
            qsnprintf(block.text2, sizeof block.text2, "%d", i);
            injectedAt[i] = clock.nsecsElapsed();
            VellixSim_injectRaw(&block);
            ++injected;
        }
        injectionNs = own.nsecsElapsed();
    });

    clock.start();
    stallMeter.start();
    bridge->startNoticeTimer(20);
    center->startDispatch();
    injector->start();
    QElapsedTimer limit;
    limit.start();
    while (listener.delivered < kAlarms && limit.elapsed() < (kSeconds + 10) * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    injector->wait();
    delete injector;

    center->unregisterDispatcher(&listener);
    MessageCenter::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    bench::print(out, "injected", injected.load());
    bench::print(out, "delivered", listener.delivered);
    bench::print(out, "in_order", listener.inOrder ? 1 : 0);
    bench::print(out, "max_delay_ms", listener.maxDelayNs / 1e6);
    bench::print(out, "max_stall_ms", longestGapNs / 1e6);
    bench::print(out, "baseline_injection_seconds", injectionNs / 1e9);
    return listener.delivered == kAlarms && listener.inOrder ? 0 : 1;
}
TALVEX_BENCHMARK("storm", "1,000 alarms a second for ten seconds through the bridge and the delivery centre",
                 alarmStorm);
