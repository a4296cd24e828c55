/*
 * Supplies the choices of the search panel as pairs of source text and value, and the date checks
 * beside them. The texts are only marked for translation, so they need the context
 * RightEventTypeWidget when they are shown. A row's place and its value are separate numbers, and
 * rowOfValue leads from the value back to the place.
 */
#include "event/EventSearchRules.h"

#include <QCoreApplication>

namespace EventSearchRules {

QVector<BoxRow> eventTypeRows(bool smartEnabled)
{
    // Rows stand in display order, not value order: Video block, value 2, is row 1 and Video lost,
    // value 1, is row 2, so a row index can't serve as the value.
    QVector<BoxRow> rows{{QT_TRANSLATE_NOOP("RightEventTypeWidget", "All"), 0},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Video block"), 2},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Video lost"), 1},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Motion detect"), 3},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Out alarm"), 7},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Disk full"), 4},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Disk error"), 5},
                         {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Device offline"), 6}};
    if (smartEnabled) {
        rows += {{QT_TRANSLATE_NOOP("RightEventTypeWidget", "ATM"), 100},
                 {QT_TRANSLATE_NOOP("RightEventTypeWidget", "SSB"), 101},
                 {QT_TRANSLATE_NOOP("RightEventTypeWidget", "BZS"), 102},
                 {QT_TRANSLATE_NOOP("RightEventTypeWidget", "FACE"), 103},
                 {QT_TRANSLATE_NOOP("RightEventTypeWidget", "PLATE"), 104}};
    }
    return rows;
}

QVector<BoxRow> handleStateRows()
{
    // All has to be -1 here, since 0 already means Unalarm.
    return {{QT_TRANSLATE_NOOP("RightEventTypeWidget", "All"), -1},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Unalarm"), 0},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Alarm"), 100},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Handled"), 1001},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Ignored"), 1002}};
}

QVector<BoxRow> logTypeRows()
{
    return {{QT_TRANSLATE_NOOP("RightEventTypeWidget", "All"), 0},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "User login"), 1001},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "User logout"), 1002},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Exit app"), 1003},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "download"), 1004},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "PTZ control"), 1005},
            {QT_TRANSLATE_NOOP("RightEventTypeWidget", "Plan config"), 1006}};
}

// The first match wins. Among the event types, value 100 gives row 8 when the smart rows are
// present and falls back to row 0 when they aren't.
int rowOfValue(const QVector<BoxRow> &rows, int value)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].value == value)
            return row;
    }
    return 0;
}

TimeRange checkRange(const QDateTime &begin, const QDateTime &end)
{
    // Validity comes first, since comparing an invalid date-time says nothing about order.
    if (!begin.isValid() || !end.isValid())
        return TimeRange::Invalid;
    return end < begin ? TimeRange::EndBeforeBegin : TimeRange::Valid;
}

QDateTime dayBegin(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace EventSearchRules
