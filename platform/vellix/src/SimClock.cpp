/*
 * Adds the time elapsed since the last start or setMs to a base in milliseconds; manual mode
 * leaves out the elapsed part, so time stands still until it is set.
 */
#include "SimClock.h"

#include <ctime>

void SimClock::start(Mode mode, qint64 startMs)
{
    m_mode = mode;
    m_baseMs = startMs;
    m_elapsed.start();
}

qint64 SimClock::machineMs()
{
    timespec monotonic{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    return qint64(monotonic.tv_sec) * 1000 + monotonic.tv_nsec / 1000000;
}

qint64 SimClock::nowMs() const
{
    if (m_mode == Manual)
        return m_baseMs;
    return m_baseMs + m_elapsed.elapsed();
}

void SimClock::setMs(qint64 ms)
{
    m_baseMs = ms;
    // Without the restart, time already counted would be added to the new base again.
    m_elapsed.restart();
}

void SimClock::moveTo(qint64 ms)
{
    if (ms > nowMs())
        setMs(ms);
}
