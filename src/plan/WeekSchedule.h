#pragma once
// The arm schedule of a plan: one byte per quarter-hour of the week, Monday
// 00:00 first, Sunday 23:45 last. Only 0xAF arms a slot; the wizard writes 0xAF
// or 0x00, and any other byte is read as not armed.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace WeekSchedule {

constexpr int kSlotsPerDay = 96;
constexpr int kMinutesPerSlot = 15;
constexpr int kSlotCount = 7 * kSlotsPerDay;
constexpr uint8_t kArmed = 0xAF;

// When an alarm happened, as the schedule sees it.
struct Moment
{
    int dayOfWeek = 1;   // 1 Monday ... 7 Sunday
    int minuteOfDay = 0; // 0 ... 1439, seconds dropped
};

// Slot index of (day 1-7, minute 0-1439); -1 when either is out of range.
int slotIndex(int dayOfWeek, int minuteOfDay);

// True when the schedule arms the slot holding that moment.
bool isArmed(const uint8_t *schedule, int dayOfWeek, int minuteOfDay);
inline bool isArmed(const uint8_t *schedule, const Moment &moment)
{
    return isArmed(schedule, moment.dayOfWeek, moment.minuteOfDay);
}

Moment momentOf(const QDateTime &time);

// The moment of an alarm from its own time text "yyyy-MM-dd hh:mm:ss" (date and
// time of day both from the text); a text that does not parse gives receivedAt.
Moment alarmMoment(const QString &alarmTime, const QDateTime &receivedAt);

} // namespace WeekSchedule
