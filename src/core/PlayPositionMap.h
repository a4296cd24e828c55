#pragma once
// The latest play position reported for each playback window (native handle to
// seconds since 1970). Written by the library's callback, read by the playback
// views on the GUI thread.

#include <QHash>
#include <QMutex>

#include <cstdint>

class PlayPositionMap
{
public:
    // Ignored unless both window and position are positive.
    void set(int32_t window, int64_t position);
    // 0 when the window has no position.
    int64_t get(int32_t window) const;
    void remove(int32_t window);
    void clear();

private:
    mutable QMutex m_lock;
    QHash<int32_t, int64_t> m_positions;
};
