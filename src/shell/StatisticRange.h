#pragma once
// The time range of the home page's statistics selector, as the event store's
// "yyyy-MM-dd hh:mm:ss" bounds.

#include <QDate>
#include <QString>

struct StatisticRange
{
    enum Selection { Today = 0, Week = 1, Month = 2 };

    QString start;
    QString end;

    // Today, Monday to Sunday of this week, or the whole month; any other
    // selection gives empty bounds (no time limit).
    static StatisticRange forSelection(int selection, const QDate &today);
};
