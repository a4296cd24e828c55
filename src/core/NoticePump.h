#pragma once
// Works the notice queue off in arrival order within a time budget per tick: at
// least one block, then as many more as fit. One block per 20 ms tick would hold
// a burst of replies (a thousand logins, a full video wall) back for many seconds.
// The budget leaves room in each 20 ms tick for painting and input, and a block
// that would take the step past it (going by the cost of the one before) waits
// for the next tick.

#include "core/NoticeQueue.h"

#include <functional>

class NoticePump
{
public:
    static constexpr qint64 kDefaultBudgetNs = 8 * 1000 * 1000;

    explicit NoticePump(NoticeQueue &queue);

    void setBudgetNs(qint64 budget) { m_budgetNs = budget; }
    qint64 budgetNs() const { return m_budgetNs; }
    // A monotonic clock in nanoseconds (tests step it by hand).
    void setClock(std::function<qint64()> nowNs) { m_nowNs = std::move(nowNs); }

    // Hands queued blocks to handle, oldest first; returns how many it handled.
    int run(const std::function<void(QueuedNotice &&)> &handle);

private:
    NoticeQueue &m_queue;
    qint64 m_budgetNs = kDefaultBudgetNs;
    std::function<qint64()> m_nowNs;
};
