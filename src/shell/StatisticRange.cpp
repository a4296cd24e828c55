/*
 * Turns a selector value and a given day into text bounds that take in whole days, from 00:00:00
 * of the first to 23:59:59 of the last.
 */
#include "shell/StatisticRange.h"

namespace {

QString dayStart(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString dayEnd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

} // namespace

StatisticRange StatisticRange::forSelection(int selection, const QDate &today)
{
    StatisticRange range;
    switch (selection) {
    case Today:
        range.start = dayStart(today);
        range.end = dayEnd(today);
        break;
    case Week: {
        const int weekDay = today.dayOfWeek(); // 1 Monday ... 7 Sunday
        // On a Wednesday (3) the start is two days back and the end four days ahead; addDays also
        // crosses month and year ends.
        range.start = dayStart(today.addDays(1 - weekDay));
        range.end = dayEnd(today.addDays(7 - weekDay));
        break;
    }
    case Month: {
        const QDate first(today.year(), today.month(), 1);
        range.start = dayStart(first);
        range.end = dayEnd(QDate(today.year(), today.month(), today.daysInMonth()));
        break;
    }
    default:
        break;
    }
    return range;
}
