#include "visitor/DoorOutput.h"

#include "core/CCommon.h"
#include "core/SwitchedOnOutputs.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>

// Other clients of the data folder time this desk's openings by the record's
// opening time: a longer pulse would be cut by their offs.
static_assert(DoorOutput::kPulseMs == SwitchedOnOutputs::kOpeningMs, "the desk's opening is the record's");

namespace {

// Runs the callback once at least ms have passed since started, on the
// monotonic clock: a precise timer, armed again for what is left should it
// still come early (a coarse one may fire 5% early).
void runNoSooner(QObject *context, const QElapsedTimer &started, int ms, const std::function<void()> &callback)
{
    const qint64 leftNs = qint64(ms) * 1000000 - started.nsecsElapsed();
    if (leftNs <= 0) {
        callback();
        return;
    }
    QTimer::singleShot(int((leftNs + 999999) / 1000000), Qt::PreciseTimer, context,
                       [context, started, ms, callback] { runNoSooner(context, started, ms, callback); });
}

} // namespace

DoorOutput::DoorOutput(QObject *parent) : QObject(parent)
{
    m_scheduler = [this](int ms, std::function<void()> callback) {
        QElapsedTimer started;
        started.start();
        runNoSooner(this, started, ms, callback);
    };
    m_switch = [](const QString &deviceId, int value) {
        return CCommon::Instance()->setAlarmOutput(kDoorOutput, value, deviceId);
    };
    m_online = [](const QString &deviceId) {
        int state = 0;
        CCommon::Instance()->getDeviceState(deviceId, &state);
        return state == 1;
    };
    m_clock = [steady = std::make_shared<QElapsedTimer>()] {
        if (!steady->isValid())
            steady->start();
        return steady->elapsed();
    };
}

DoorOutput::Pulse DoorOutput::pulse(const QString &deviceId)
{
    if (deviceId.isEmpty())
        return Pulse::NotSent;
    Pulse result = Pulse::Opened;
    if (m_switch(deviceId, 1) < 0) {
        // Offline, nothing went out. Online, the post went out and its answer
        // proves neither way: the door may be open, and is shut at the end of
        // a whole opening like any other.
        if (!m_online(deviceId))
            return Pulse::NotSent;
        result = Pulse::Unsure;
    }
    m_on.insert(deviceId);
    m_latestPulseAt = m_clock();
    // A session let go meanwhile (an address saved) leaves the opening whole.
    if (CCommon::hasInstance())
        CCommon::Instance()->openingRuns(deviceId, kDoorOutput, kPulseMs);
    // A pass while the door is open gets its whole opening too: the earlier
    // pulse's timer gives way to this one's.
    const int pulse = ++m_pulses;
    m_scheduler(kPulseMs, [this, pulse] {
        if (pulse == m_pulses)
            turnOff();
    });
    return result;
}

void DoorOutput::handOver()
{
    if (m_on.isEmpty() || !CCommon::hasInstance())
        return;
    // The timer of the latest pulse gives way: the bridge keeps its time.
    ++m_pulses;
    const int left = int(std::max<qint64>(0, m_latestPulseAt + kPulseMs - m_clock()));
    const QSet<QString> on = m_on;
    m_on.clear();
    for (const QString &deviceId : on)
        CCommon::Instance()->switchOffOutputIn(deviceId, kDoorOutput, left);
}

void DoorOutput::turnOff()
{
    const QSet<QString> on = m_on;
    m_on.clear();
    for (const QString &deviceId : on)
        m_switch(deviceId, 0);
}
