#include "core/NoticePump.h"

#include <QElapsedTimer>

#include <memory>

NoticePump::NoticePump(NoticeQueue &queue) : m_queue(queue)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_nowNs = [clock] { return clock->nsecsElapsed(); };
}

int NoticePump::run(const std::function<void(QueuedNotice &&)> &handle)
{
    const qint64 start = m_nowNs();
    qint64 spent = 0;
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
        spent = now;
    } while (spent + lastCost <= m_budgetNs);
    return handled;
}
