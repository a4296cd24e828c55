/*
 * Computes the time range to play or download around an alarm, recognises notices by the range
 * they echo, and counts ticks without progress.
 */
#include "event/EventPlayback.h"

#include "core/DEVICENOTICE.h"
#include "core/ReplyNumbers.h"
#include "event/AlarmIntake.h"

#include <cstring>

namespace EventPlayback {

RecordAttribute recordWindow(const QString &alarmTime)
{
    const qint64 time = AlarmIntake::alarmSeconds(alarmTime);
    if (time <= 0)
        return RecordAttribute::forRange(0, 0);
    // Seconds as a 32-bit value with the upper half 0, as the library expects.
    return RecordAttribute::forRange(int64_t(uint32_t(time - 60)), int64_t(uint32_t(time + 60)));
}

RecordAttribute downloadWindow(const QString &alarmTime, int64_t now)
{
    const RecordAttribute window = recordWindow(alarmTime);
    // The second under way is not recorded whole yet.
    const int64_t lastRecorded = now - 1;
    if (window.endTime() <= lastRecorded)
        return window;
    // For an alarm at 1000 the window is 940 to 1060: asked at 1031 it becomes 940 to 1030, asked
    // at 941 it is empty.
    if (lastRecorded <= window.startTime())
        return RecordAttribute::forRange(0, 0);
    return RecordAttribute::forRange(window.startTime(), lastRecorded);
}

bool downloadNoticeMatches(const DEVICENOTICE &notice, const Target &target)
{
    if (!target.active || !notice.data)
        return false;
    if (notice.deviceId != QString::number(target.deviceId) || ReplyNumbers::channelNumber(notice.channel) != target.channel)
        return false;
    RecordAttribute echoed;
    // Copied into a local object, so the notice's data needs no particular alignment.
    std::memcpy(echoed.bytes, notice.data, sizeof echoed.bytes);
    return echoed.startTime() == target.start && echoed.endTime() == target.end;
}

} // namespace EventPlayback

bool PlayWatchdog::tick(int64_t progress)
{
    // Nothing is counted before the first position other than 0.
    if (!m_baseSet && progress != 0) {
        m_base = progress;
        m_baseSet = true;
    }
    if (m_baseSet) {
        const int32_t delta = int32_t(progress - m_base);
        // The tick that sets the base has delta 0, equal to the initial m_lastDelta, and counts
        // already: position 700 on five ticks gives true on the fifth.
        if (delta == m_lastDelta) {
            ++m_stalls;
        } else {
            m_lastDelta = delta;
            m_stalls = 0;
        }
    }
    return m_stalls >= kStallLimit;
}
