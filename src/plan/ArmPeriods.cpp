/*
 * Converts a day's schedule bytes into start and end times and back again. Both directions pass
 * through DaySlots::States, which leaves the byte format to DaySlots. QTime cannot express 24:00,
 * so 23:59 stands for the boundary after slot 95 in both directions.
 */
#include "plan/ArmPeriods.h"

#include "plan/DaySlots.h"
#include "plan/WeekSchedule.h"

namespace ArmPeriods {

namespace {

const QTime kUntilMidnight(23, 59);

QTime timeOfSlot(int slot)
{
    return QTime(0, 0).addSecs(slot * WeekSchedule::kMinutesPerSlot * 60);
}

int slotOf(const QTime &time)
{
    if (time == kUntilMidnight)
        return DaySlots::kSlots;
    // Integer division rounds down: 08:20 is minute 500 and gives slot 33, which starts at 08:15.
    return (time.hour() * 60 + time.minute()) / WeekSchedule::kMinutesPerSlot;
}

} // namespace

QList<Period> periodsOfDay(const QByteArray &day)
{
    const DaySlots::States states = DaySlots::fromBytes(day);
    QList<Period> periods;
    int start = -1;
    // The extra step past the last slot counts as unarmed and closes a run still open at midnight.
    for (int slot = 0; slot <= DaySlots::kSlots; ++slot) {
        const bool armed = slot < DaySlots::kSlots && states[slot];
        if (armed && start < 0) {
            start = slot;
        } else if (!armed && start >= 0) {
            // timeOfSlot(96) would wrap round to 00:00, hence the special end time.
            if (periods.size() < kMaxPeriods)
                periods.append({timeOfSlot(start), slot == DaySlots::kSlots ? kUntilMidnight : timeOfSlot(slot)});
            start = -1;
        }
    }
    return periods;
}

QByteArray dayOfPeriods(const QList<Period> &periods)
{
    DaySlots::States states{};
    for (const Period &period : periods) {
        const int begin = slotOf(period.start);
        const int end = slotOf(period.end);
        for (int slot = begin; slot < end && slot < DaySlots::kSlots; ++slot)
            states[slot] = true;
    }
    return DaySlots::toBytes(states);
}

int firstReversedPeriod(const QList<Period> &periods)
{
    for (int i = 0; i < periods.size(); ++i) {
        if (periods.at(i).end < periods.at(i).start)
            return i;
    }
    return -1;
}

} // namespace ArmPeriods
