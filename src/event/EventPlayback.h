#pragma once
// The rules of the detail panel's inline player that need no widget: the
// recording window around an alarm, which download notices belong to it, and
// the play watchdog.

#include "records/SharedRecords.h"

#include <QString>

#include <cstdint>

class DEVICENOTICE;

namespace EventPlayback {

// One minute before to one minute after the alarm time; an unreadable time
// gives an empty range (start and end 0).
RecordAttribute recordWindow(const QString &alarmTime);
// The same window for a download asked at `now` (seconds since 1970): it ends
// at the last second recorded whole, as the recorder has nothing later and a
// file named for more would hold less. Empty when nothing of it is recorded yet.
RecordAttribute downloadWindow(const QString &alarmTime, int64_t now);

// What a download or playback started from the pane is about.
struct Target
{
    int deviceId = 0;
    int channel = 0;  // 1-based
    int64_t start = 0;
    int64_t end = 0;
    bool active = false;
};

// A 510, 511 or 512 notice of the target's device, channel and range.
bool downloadNoticeMatches(const DEVICENOTICE &notice, const Target &target);

} // namespace EventPlayback

// Stops a playback whose progress stands still: five ticks in a row without a
// change of the reported position (a playback that never reports is left alone).
class PlayWatchdog
{
public:
    static constexpr int kStallLimit = 5;

    // One tick with the position reported now; true when the playback stalled.
    bool tick(int64_t progress);
    void forgiveStalls() { m_stalls = 0; }
    void reset() { *this = PlayWatchdog(); }
    int stalls() const { return m_stalls; }

private:
    int64_t m_base = 0;
    bool m_baseSet = false;
    int32_t m_lastDelta = 0;
    int m_stalls = 0;
};
