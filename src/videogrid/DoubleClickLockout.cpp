/*
 * Judges each double click by the time since the last accepted one.
 */
#include "videogrid/DoubleClickLockout.h"

#include <utility>

DoubleClickLockout::DoubleClickLockout(std::function<int64_t()> clockMs) : m_clockMs(std::move(clockMs)) {}

bool DoubleClickLockout::accept()
{
    // Taken at 0 and 50, a click at 2100 is refused (2050 since), one at 2150 taken.
    const int64_t now = m_clockMs();
    if (m_running) {
        const int64_t since = now - m_acceptedAt;
        if (since >= kGraceMs && since < kLockMs)
            return false;
    }
    m_running = true;
    m_acceptedAt = now;
    return true;
}
