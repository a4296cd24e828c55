#include "SimSchedule.h"

void SimSchedule::send(SimNotice notice, qint64 nowMs, qint64 latencyMs, const QString &key)
{
    SimEntry entry;
    entry.dueMs = nowMs + qMax<qint64>(0, latencyMs);
    if (!key.isEmpty()) {
        entry.dueMs = qMax(entry.dueMs, m_lastDue.value(key, entry.dueMs));
        m_lastDue.insert(key, entry.dueMs);
    }
    entry.sequence = ++m_sequence;
    entry.notice = std::make_shared<SimNotice>(std::move(notice));
    m_heap.push(std::move(entry));
}

void SimSchedule::at(qint64 dueMs, std::function<void()> action)
{
    SimEntry entry;
    entry.dueMs = dueMs;
    entry.sequence = ++m_sequence;
    entry.action = std::move(action);
    m_heap.push(std::move(entry));
}

void SimSchedule::atOffLock(qint64 dueMs, std::function<void()> work, std::function<void()> done)
{
    SimEntry entry;
    entry.dueMs = dueMs;
    entry.sequence = ++m_sequence;
    entry.work = std::move(work);
    entry.action = std::move(done);
    m_heap.push(std::move(entry));
}

SimEntry SimSchedule::take()
{
    SimEntry entry = m_heap.top();
    m_heap.pop();
    return entry;
}

void SimSchedule::clear()
{
    while (!m_heap.empty()) {
        if (m_heap.top().notice)
            m_heap.top().notice->releaseHandOff();
        m_heap.pop();
    }
    m_lastDue.clear();
}
