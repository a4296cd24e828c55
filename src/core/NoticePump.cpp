#include "core/NoticePump.h"

#include <QElapsedTimer>

int NoticePump::run(const std::function<void(QueuedNotice &&)> &handle)
{
    QElapsedTimer spent;
    spent.start();
    int handled = 0;
    do {
        std::optional<QueuedNotice> entry = m_queue.takeFirst();
        if (!entry)
            break;
        handle(std::move(*entry));
        ++handled;
    } while (spent.nsecsElapsed() < m_budgetNs);
    return handled;
}
