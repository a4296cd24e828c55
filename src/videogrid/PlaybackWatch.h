#pragma once
// Decides from the position readings of a playback, one a second, when the
// playback has ended: five readings in a row without progress.

#include <cstdint>

class PlaybackWatch
{
public:
    static constexpr int kStalledReadings = 5;

    // One reading (0: the library has reported no position yet). True once,
    // when the playback counts as ended; the watch then starts afresh.
    bool reading(int64_t position);
    void reset();

    bool started() const { return m_started; }
    int stalledReadings() const { return m_stalled; }

private:
    bool m_started = false;
    int64_t m_lastPosition = 0;
    int m_stalled = 0;
};
