/*
 * Buffers queue in arrival order and leave from the front, by age or, above the size limit, after
 * a shorter stay.
 */
#include "SimReleasePool.h"

void SimReleasePool::add(const QVector<QByteArray> &buffers, qint64 monotonicMs)
{
    for (const QByteArray &bytes : buffers) {
        m_held.push_back({monotonicMs, bytes});
        m_bytes += bytes.size();
    }
    prune(monotonicMs);
}

void SimReleasePool::prune(qint64 monotonicMs)
{
    while (!m_held.empty()) {
        const Held &oldest = m_held.front();
        const qint64 age = monotonicMs - oldest.deliveredMs;
        // With 300 MiB held, a 15 s old buffer goes and a 5 s old one stays.
        if (age < keepMs && !(m_bytes > limitBytes && age > shortKeepMs))
            break;
        m_bytes -= oldest.bytes.size();
        m_held.pop_front();
    }
}

void SimReleasePool::clear()
{
    m_held.clear();
    m_bytes = 0;
}
