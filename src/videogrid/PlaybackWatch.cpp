/*
 * Counts equal position readings in a row: 7 five times gives true on the fifth, while 7, 7, 8
 * starts again at one. Zeros before the first position do not count.
 */
#include "videogrid/PlaybackWatch.h"

bool PlaybackWatch::reading(int64_t position)
{
    if (!m_started) {
        if (position == 0)
            return false;
        m_started = true;
        m_lastPosition = position;
        m_stalled = 1; // the first reading opens a run of equal readings
    } else if (position == m_lastPosition) {
        ++m_stalled;
    } else {
        m_lastPosition = position;
        m_stalled = 1;
    }
    if (m_stalled < kStalledReadings)
        return false;
    reset();
    return true;
}

void PlaybackWatch::reset()
{
    m_started = false;
    m_lastPosition = 0;
    m_stalled = 0;
}
