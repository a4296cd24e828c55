#pragma once
// A day's armed slots as the period editor shows them: up to six periods of
// start and end time of day. 23:59 stands for "until midnight"; every other
// time is rounded down to its quarter-hour.

#include <QByteArray>
#include <QList>
#include <QTime>

namespace ArmPeriods {

constexpr int kMaxPeriods = 6;

struct Period
{
    QTime start;
    QTime end;
    bool operator==(const Period &other) const { return start == other.start && end == other.end; }
};

// The armed runs of a day's 96 bytes (0xAF armed), at most six; a run that
// reaches the end of the day ends at 23:59.
QList<Period> periodsOfDay(const QByteArray &day);

// The 96 bytes armed by the periods (overlaps simply overlap).
QByteArray dayOfPeriods(const QList<Period> &periods);

// Index of the first period that ends before it starts, or -1.
int firstReversedPeriod(const QList<Period> &periods);

} // namespace ArmPeriods
