#pragma once
// Works the notice queue off in arrival order within a time budget per step: at
// least one block, then as many more as fit. One block per 20 ms tick would hold
// a burst of replies (a thousand logins, a full video wall) back for many seconds.
// The budget leaves room in each 20 ms tick for painting and input, and a block
// that would take the step past it (going by the cost of the one before) waits
// for the next tick. A step may have begun before its blocks (the bridge ages its
// notices first) and may keep a tail of the budget free for what follows its last
// block; both count against the one budget.

#include "core/NoticeQueue.h"

#include <functional>
#include <optional>

class NoticePump
{
public:
    static constexpr qint64 kDefaultBudgetNs = 8 * 1000 * 1000;

    explicit NoticePump(NoticeQueue &queue);

    void setBudgetNs(qint64 budget) { m_budgetNs = budget; }
    qint64 budgetNs() const { return m_budgetNs; }
    // Kept free at the end of each step (none by default).
    void setTailNs(qint64 tail) { m_tailNs = tail; }
    qint64 tailNs() const { return m_tailNs; }
    // A monotonic clock in nanoseconds (tests step it by hand).
    void setClock(std::function<qint64()> nowNs) { m_nowNs = std::move(nowNs); }
    qint64 nowNs() const { return m_nowNs(); }

    // Hands queued blocks to handle, oldest first, in a step that began at
    // stepStartNs on the pump's clock (now when not given); returns how many it
    // handled.
    int run(const std::function<void(QueuedNotice &&)> &handle, std::optional<qint64> stepStartNs = std::nullopt);

private:
    NoticeQueue &m_queue;
    qint64 m_budgetNs = kDefaultBudgetNs;
    qint64 m_tailNs = 0;
    std::function<qint64()> m_nowNs;
};
