/*
 * Drains the queue in time-limited steps, using the cost of the last block as the forecast for the
 * next.
 */
#include "core/NoticePump.h"

#include <QElapsedTimer>

#include <memory>

NoticePump::NoticePump(NoticeQueue &queue) : m_queue(queue)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_nowNs = [clock] { return clock->nsecsElapsed(); };
}

int NoticePump::run(const std::function<void(QueuedNotice &&)> &handle, std::optional<qint64> stepStartNs)
{
    const qint64 start = stepStartNs ? *stepStartNs : m_nowNs();
    const qint64 room = m_budgetNs - m_tailNs;
    qint64 spent = m_nowNs() - start;
    qint64 lastCost = 0;
    int handled = 0;
    do {
        std::optional<QueuedNotice> entry = m_queue.takeFirst();
        if (!entry)
            break;
        handle(std::move(*entry));
        ++handled;
        const qint64 now = m_nowNs() - start;
        lastCost = now - spent;
        // With an 8 ms budget, no tail and 3 ms blocks, the second block ends at 6 ms; 6 + 3
        // exceeds 8, so the step stops there.
        spent = now;
    } while (spent + lastCost <= room);
    return handled;
}
