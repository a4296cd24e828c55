#include "plan/WeekSchedule.h"

namespace WeekSchedule {

int slotIndex(int dayOfWeek, int minuteOfDay)
{
    if (dayOfWeek < 1 || dayOfWeek > 7 || minuteOfDay < 0 || minuteOfDay >= 24 * 60)
        return -1;
    return (dayOfWeek - 1) * kSlotsPerDay + minuteOfDay / kMinutesPerSlot;
}

bool isArmed(const uint8_t *schedule, int dayOfWeek, int minuteOfDay)
{
    const int slot = slotIndex(dayOfWeek, minuteOfDay);
    return schedule && slot >= 0 && schedule[slot] == kArmed;
}

Moment momentOf(const QDateTime &time)
{
    Moment moment;
    moment.dayOfWeek = time.date().dayOfWeek();
    moment.minuteOfDay = time.time().msecsSinceStartOfDay() / 60000;
    return moment;
}

Moment alarmMoment(const QString &alarmTime, const QDateTime &receivedAt)
{
    // Date and time are parsed apart so that a local clock change (a missing
    // hour) cannot turn a well-formed text into an invalid one.
    const QDate date = QDate::fromString(alarmTime.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(alarmTime.mid(11, 8), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid() || alarmTime.size() < 19 || alarmTime.at(10) != QLatin1Char(' '))
        return momentOf(receivedAt.isValid() ? receivedAt : QDateTime::currentDateTime());
    Moment moment;
    moment.dayOfWeek = date.dayOfWeek();
    moment.minuteOfDay = time.msecsSinceStartOfDay() / 60000;
    return moment;
}

} // namespace WeekSchedule
