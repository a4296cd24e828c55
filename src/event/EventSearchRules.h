#pragma once
// The rules of the event search panel, apart from its widgets: the rows of
// its boxes, the time-range check, and which box row a saved search selects.

#include <QDateTime>
#include <QString>
#include <QVector>

namespace EventSearchRules {

struct BoxRow
{
    const char *text; // untranslated; the panel translates it
    int value;
};

// The event-type rows: 8, or 13 with the intelligent families.
QVector<BoxRow> eventTypeRows(bool smartEnabled);
QVector<BoxRow> handleStateRows();
QVector<BoxRow> logTypeRows();

// The row holding a value; 0 ("All") when no row holds it.
int rowOfValue(const QVector<BoxRow> &rows, int value);

enum class TimeRange { Valid, Invalid, EndBeforeBegin };
// Equal ends are a valid range.
TimeRange checkRange(const QDateTime &begin, const QDateTime &end);

// Today from 00:00:00 to 23:59:59.
QDateTime dayBegin(const QDate &day);
QDateTime dayEnd(const QDate &day);

} // namespace EventSearchRules
