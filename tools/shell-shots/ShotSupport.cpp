/*
 * Keeps the event loop and the bridge's notices turning while a scene waits. The two timed loops
 * share one rhythm: up to 20 ms of events, one pump, then a 10 ms sleep.
 */
#include "ShotSupport.h"

#include "core/CCommon.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool waitFor(CCommon *bridge, const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    // done() is asked before the clock, so a condition that already holds succeeds even with ms at
    // 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        bridge->pumpNotices();
        QThread::msleep(10);
    }
    return true;
}

void runEventsFor(CCommon *bridge, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        bridge->pumpNotices();
        QThread::msleep(10);
    }
}
