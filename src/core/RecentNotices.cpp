/*
 * Queues notices by age and gives back the reference held on each once it is too old. Entries
 * leave the list under the lock but are released after it is let go, so a release never runs with
 * the lock held.
 */
#include "core/RecentNotices.h"

#include "core/DEVICENOTICE.h"

#include <QMutexLocker>

void RecentNotices::append(DEVICENOTICE *notice, int64_t createdMs)
{
    QMutexLocker locker(&m_lock);
    m_entries.append(Entry{notice, createdMs});
}

int RecentNotices::releaseExpired(int64_t nowMs)
{
    // With a condition that always holds, the loop ends only at a batch that is not full.
    return releaseExpired(nowMs, [] { return true; });
}

int RecentNotices::releaseExpired(int64_t nowMs, const std::function<bool()> &mayGoOn)
{
    int released = 0;
    for (;;) {
        QList<DEVICENOTICE *> expired;
        {
            // The comparison is strict: an entry exactly 10000 ms old stays for a later call.
            QMutexLocker locker(&m_lock);
            // Creation order is also age order: stop at the first one still young.
            while (expired.size() < kReleaseBatch && !m_entries.isEmpty()
                   && nowMs - m_entries.first().createdMs > kKeepMs)
                expired.append(m_entries.takeFirst().notice);
        }
        // Released outside the lock: a release may delete the notice.
        for (DEVICENOTICE *notice : std::as_const(expired))
            notice->Release();
        released += expired.size();
        // A batch below 64 means nothing more was due. With 150 due and mayGoOn() true, the rounds
        // release 64, 64 and 22, and 150 is returned. mayGoOn() is asked only after a full batch,
        // so one batch goes out even when it answers false.
        if (expired.size() < kReleaseBatch || !mayGoOn())
            return released;
    }
}

int RecentNotices::size() const
{
    QMutexLocker locker(&m_lock);
    return m_entries.size();
}

void RecentNotices::clear()
{
    QList<Entry> dropped;
    {
        QMutexLocker locker(&m_lock);
        dropped.swap(m_entries);
    }
    for (const Entry &entry : std::as_const(dropped))
        entry.notice->Release();
}
