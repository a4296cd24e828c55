#pragma once
// How the exports turn the host's arguments into the play library's.

#include <cstdint>
#include <ctime>

namespace Translations {

// The display buffer holds 6 to 50 frames; 0 (no display buffer) is handled before.
inline uint32_t displayFrames(uint32_t frames)
{
    return frames < 6 ? 6 : frames > 50 ? 50 : frames;
}

// The host asks "real time?", the library takes a mode where 0 is real time.
inline uint32_t streamOpenMode(bool realTime) { return realTime ? 0 : 1; }

inline uint32_t bufferType(uint32_t type) { return type >= 1 && type <= 4 ? type : 1; }

inline uint32_t queryType(int type) { return type >= 1 && type <= 3 ? uint32_t(type) : 0; }

// Host format 2 is JPEG (library 1); every other is BMP (library 0).
inline uint32_t pictureFormat(int format) { return format == 2 ? 1 : 0; }

inline uint32_t volume(uint32_t libraryValue) { return libraryValue & 0xffffu; }

// Year, month 1-12, day, hour, minute, second of local time as seconds since
// 1970 (UTC); daylight saving is left to the conversion. 0 when it fails.
inline int64_t playingTime(const int32_t fields[6])
{
    std::tm time{};
    time.tm_year = fields[0] - 1900;
    time.tm_mon = fields[1] - 1;
    time.tm_mday = fields[2];
    time.tm_hour = fields[3];
    time.tm_min = fields[4];
    time.tm_sec = fields[5];
    time.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&time);
    return seconds == std::time_t(-1) ? 0 : int64_t(seconds);
}

} // namespace Translations
