/*
 * Passes entries between threads by moving them through a deque, with each access under the one
 * lock.
 */
#include "core/NoticeQueue.h"

#include <QMutexLocker>

void NoticeQueue::push(QueuedNotice &&entry)
{
    QMutexLocker locker(&m_lock);
    m_entries.push_back(std::move(entry));
}

std::optional<QueuedNotice> NoticeQueue::takeFirst()
{
    QMutexLocker locker(&m_lock);
    if (m_entries.empty())
        return std::nullopt;
    std::optional<QueuedNotice> first(std::move(m_entries.front()));
    m_entries.pop_front();
    return first;
}

int NoticeQueue::size() const
{
    QMutexLocker locker(&m_lock);
    return int(m_entries.size());
}

void NoticeQueue::clear()
{
    // Declared outside the locked block, so the old entries are destroyed after the lock is
    // released and a push need not wait for that.
    std::deque<QueuedNotice> dropped;
    {
        QMutexLocker locker(&m_lock);
        dropped.swap(m_entries);
    }
}
