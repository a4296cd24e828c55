#pragma once
// Works the notice queue off in arrival order within a time budget per tick: at
// least one block, then as many more as fit. One block per 20 ms tick would hold
// a burst of replies (a thousand logins, a full video wall) back for many seconds.

#include "core/NoticeQueue.h"

#include <functional>

class NoticePump
{
public:
    static constexpr qint64 kDefaultBudgetNs = 8 * 1000 * 1000;

    explicit NoticePump(NoticeQueue &queue) : m_queue(queue) {}

    void setBudgetNs(qint64 budget) { m_budgetNs = budget; }
    qint64 budgetNs() const { return m_budgetNs; }

    // Hands queued blocks to handle, oldest first; returns how many it handled.
    int run(const std::function<void(QueuedNotice &&)> &handle);

private:
    NoticeQueue &m_queue;
    qint64 m_budgetNs = kDefaultBudgetNs;
};
