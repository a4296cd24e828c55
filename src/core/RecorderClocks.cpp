#include "core/RecorderClocks.h"

#include <QMutexLocker>

namespace {

// 2001-01-01 00:00:00 UTC. A recorder whose clock lost its time starts again at
// 1970 or at its maker's 2000; no recorder in service keeps a time before this.
const int64_t kEarliestKeptSeconds = 978307200;

} // namespace

void RecorderClocks::setClock(Clock computerMs)
{
    QMutexLocker locker(&m_lock);
    m_computerMs = std::move(computerMs);
}

void RecorderClocks::heard(const QString &deviceId, int64_t recorderSeconds)
{
    if (deviceId.isEmpty())
        return;
    QMutexLocker locker(&m_lock);
    if (recorderSeconds < kEarliestKeptSeconds) {
        // A clock that lost its time tells nothing of when the recordings
        // stamped before it stop, and what was heard before it no longer holds.
        m_offsetMs.remove(deviceId);
        return;
    }
    // The recorder's second had begun when it stamped the notice: its clock
    // read at least that second's start then, and the computer's clock has
    // only moved on since.
    m_offsetMs.insert(deviceId, recorderSeconds * 1000 - m_computerMs());
}

void RecorderClocks::forget(const QString &deviceId)
{
    QMutexLocker locker(&m_lock);
    m_offsetMs.remove(deviceId);
}

void RecorderClocks::forgetAll()
{
    QMutexLocker locker(&m_lock);
    m_offsetMs.clear();
}

int64_t RecorderClocks::now(const QString &deviceId) const
{
    int64_t computerMs = 0;
    {
        QMutexLocker locker(&m_lock);
        computerMs = m_computerMs();
    }
    return nowAt(deviceId, computerMs);
}

int64_t RecorderClocks::nowAt(const QString &deviceId, int64_t computerMs) const
{
    QMutexLocker locker(&m_lock);
    const int64_t recorderMs = computerMs + m_offsetMs.value(deviceId, 0);
    // Whole seconds, rounded down also before 1970.
    return recorderMs >= 0 ? recorderMs / 1000 : -((-recorderMs + 999) / 1000);
}
