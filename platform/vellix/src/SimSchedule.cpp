/*
 * Pending notices and steps sit in a heap with the earliest due time on top, ties going to the one
 * queued first. send places a notice behind the last of its key and behind the key's hold, and
 * withdraw closes the gaps that dropped notices leave. The class has no lock of its own.
 */
#include "SimSchedule.h"

qint64 SimSchedule::send(SimNotice notice, qint64 nowMs, qint64 latencyMs, const QString &key)
{
    SimEntry entry;
    entry.earliestMs = nowMs + qMax<qint64>(0, latencyMs);
    entry.dueMs = entry.earliestMs;
    entry.key = key;
    if (!key.isEmpty()) {
        // At 1000 with latency 20, a key whose last entry is due at 3000 gives 3000, and a hold
        // until 3500 gives 3500.
        entry.dueMs = qMax(entry.dueMs, qMax(m_lastDue.value(key, entry.dueMs), m_holds.value(key, 0)));
        m_lastDue.insert(key, entry.dueMs);
    }
    const qint64 due = entry.dueMs;
    entry.sequence = ++m_sequence;
    entry.notice = std::make_shared<SimNotice>(std::move(notice));
    m_heap.push(std::move(entry));
    return due;
}

void SimSchedule::holdUntil(const QString &key, qint64 dueMs)
{
    if (dueMs > 0)
        m_holds.insert(key, dueMs);
    else
        m_holds.remove(key);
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

void SimSchedule::withdraw(const QString &key, qint64 nowMs,
                           const std::function<bool(const SimNotice &)> &matches)
{
    if (key.isEmpty())
        return;
    // Taken out by due time, which for one key is also the order they were queued in.
    std::vector<SimEntry> kept;
    kept.reserve(m_heap.size());
    bool anyLeft = false;
    qint64 lastDue = 0;
    // A priority queue cannot be searched, so all of it is emptied and rebuilt.
    while (!m_heap.empty()) {
        SimEntry entry = m_heap.top();
        m_heap.pop();
        if (entry.notice && entry.key == key) {
            if (matches(*entry.notice)) {
                entry.notice->releaseHandOff();
                continue;
            }
            qint64 due = qMax(qMax(entry.earliestMs, nowMs), m_holds.value(key, 0));
            if (anyLeft)
                due = qMax(due, lastDue);
            // If a notice due at 3000 is withdrawn at 1500, one behind it with earliest time 1200
            // moves from 3000 to 1500. The minimum keeps a withdrawal from making anything later.
            entry.dueMs = qMin(entry.dueMs, due);
            lastDue = entry.dueMs;
            anyLeft = true;
        }
        kept.push_back(std::move(entry));
    }
    for (SimEntry &entry : kept)
        m_heap.push(std::move(entry));
    // Delivered entries were due by now, so only what is left can hold a later one back.
    if (anyLeft)
        m_lastDue.insert(key, lastDue);
    else
        m_lastDue.remove(key);
}

void SimSchedule::shift(qint64 deltaMs)
{
    std::vector<SimEntry> entries;
    entries.reserve(m_heap.size());
    while (!m_heap.empty()) {
        entries.push_back(m_heap.top());
        m_heap.pop();
    }
    // One delta for all leaves the order unchanged.
    for (SimEntry &entry : entries) {
        entry.dueMs += deltaMs;
        entry.earliestMs += deltaMs;
        m_heap.push(std::move(entry));
    }
    for (auto it = m_lastDue.begin(); it != m_lastDue.end(); ++it)
        it.value() += deltaMs;
    for (auto it = m_holds.begin(); it != m_holds.end(); ++it)
        it.value() += deltaMs;
}

SimEntry SimSchedule::take()
{
    // The heap must not be empty; callers ask hasDue first.
    SimEntry entry = m_heap.top();
    m_heap.pop();
    return entry;
}

void SimSchedule::clear()
{
    while (!m_heap.empty()) {
        // These will never be delivered, so their hand-offs are released here.
        if (m_heap.top().notice)
            m_heap.top().notice->releaseHandOff();
        m_heap.pop();
    }
    m_lastDue.clear();
    m_holds.clear();
}
