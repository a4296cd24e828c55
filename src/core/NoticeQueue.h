#pragma once
// The blocks the library's callback hands over for the notice pump, first in
// first out. Filled on the library's thread, drained on the GUI thread; the lock
// is held for one list operation only.

#include "core/QueuedNotice.h"

#include <QMutex>

#include <deque>
#include <optional>

class NoticeQueue
{
public:
    void push(QueuedNotice &&entry);
    // The oldest entry, or nothing when the queue is empty.
    std::optional<QueuedNotice> takeFirst();
    int size() const;
    void clear();

private:
    mutable QMutex m_lock;
    std::deque<QueuedNotice> m_entries;
};
