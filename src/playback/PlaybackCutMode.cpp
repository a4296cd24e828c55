/*
 * Switches the cutting of a clip on and off and works out the time span that the clip covers.
 */
#include "playback/PlaybackCutMode.h"

#include "records/SharedRecords.h"

#include <algorithm>

PlaybackCutMode::Press PlaybackCutMode::press(int window, int hwnd, int recordCount)
{
    if (window < 1 || hwnd < 1 || recordCount < 1)
        return Press::Refused;
    // Refused presses return above, so they leave the mode as it was.
    m_on = !m_on;
    if (!m_on)
        return Press::Ended;
    const QDateTime now = QDateTime::currentDateTime();
    m_reported = {now, now};
    return Press::Started;
}

PlaybackCutMode::Span PlaybackCutMode::spanOnDay(const QDate &day, const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    // Keeps only the times of day and puts them on the given day.
    return {QDateTime(day, from.time()), QDateTime(day, to.time())};
}

PlaybackCutMode::Span PlaybackCutMode::recordedPart(const Span &span, const QList<RecordAttribute *> &records)
{
    // An empty list leaves the span as it is, whereas records that all miss it give an empty span
    // below.
    if (!span.isValid() || records.isEmpty())
        return span;
    const qint64 from = span.start.toSecsSinceEpoch();
    const qint64 to = span.end.toSecsSinceEpoch();
    qint64 firstRecorded = -1;
    qint64 lastRecorded = -1;
    // Finds the earliest start and latest end, ignoring gaps: for a span 100 to 200, records 120
    // to 150 and 160 to 180 give 120 to 180.
    for (const RecordAttribute *record : records) {
        if (!record || record->startTime() > to || record->endTime() < from)
            continue;
        const qint64 first = std::max<qint64>(record->startTime(), from);
        firstRecorded = firstRecorded < 0 ? first : std::min(firstRecorded, first);
        lastRecorded = std::max<qint64>(lastRecorded, record->endTime());
    }
    if (lastRecorded < 0)
        return {};
    // The recorder writes only what it recorded: the span is named for that.
    return {firstRecorded > from ? QDateTime::fromSecsSinceEpoch(firstRecorded) : span.start,
            lastRecorded < to ? QDateTime::fromSecsSinceEpoch(lastRecorded) : span.end};
}
