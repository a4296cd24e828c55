#include "playback/SegmentIndex.h"

#include "playback/TimeScale.h"

#include <QDateTime>

#include <algorithm>

void SegmentIndex::assign(QVector<DaySpan> spans)
{
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [](const DaySpan &s) { return s.end < s.start; }),
                spans.end());
    std::sort(spans.begin(), spans.end(), [](const DaySpan &a, const DaySpan &b) {
        return a.end < b.end || (a.end == b.end && a.start < b.start);
    });
    m_spans = std::move(spans);

    QVector<DaySpan> byStart = m_spans;
    std::sort(byStart.begin(), byStart.end(),
              [](const DaySpan &a, const DaySpan &b) { return a.start < b.start; });
    m_merged.clear();
    for (const DaySpan &span : qAsConst(byStart)) {
        if (!m_merged.isEmpty() && span.start <= m_merged.last().end)
            m_merged.last().end = std::max(m_merged.last().end, span.end);
        else
            m_merged.append(span);
    }
}

void SegmentIndex::clear()
{
    m_spans.clear();
    m_merged.clear();
}

bool SegmentIndex::recordingAt(int second) const
{
    return recordingWithin(second, second);
}

bool SegmentIndex::recordingWithin(int first, int last) const
{
    if (last < first)
        return false;
    auto it = std::partition_point(m_merged.cbegin(), m_merged.cend(),
                                   [first](const DaySpan &s) { return s.end < first; });
    return it != m_merged.cend() && it->start <= last;
}

ColumnRun SegmentIndex::columnsOf(const DaySpan &span, double width)
{
    return {qRound(TimeScale::xOfSecond(span.start, width)),
            qRound(TimeScale::xOfSecond(span.end, width))};
}

int SegmentIndex::firstRunEndingAfter(int column, double width) const
{
    // Column ends grow with the interval ends, so they are sorted as well.
    auto it = std::partition_point(m_merged.cbegin(), m_merged.cend(), [&](const DaySpan &s) {
        return columnsOf(s, width).end <= column;
    });
    return int(it - m_merged.cbegin());
}

bool SegmentIndex::coversColumns(int firstColumn, int lastColumn, double width) const
{
    if (lastColumn < firstColumn)
        return false;
    for (int i = firstRunEndingAfter(firstColumn, width); i < m_merged.size(); ++i) {
        const ColumnRun run = columnsOf(m_merged.at(i), width);
        if (run.begin > lastColumn)
            return false;
        if (run.end > run.begin)
            return true;
        // An interval shorter than half a pixel fills nothing; look further.
    }
    return false;
}

QVector<ColumnRun> SegmentIndex::columnRuns(int firstColumn, int lastColumn, double width) const
{
    QVector<ColumnRun> runs;
    for (int i = firstRunEndingAfter(firstColumn, width); i < m_merged.size(); ++i) {
        const ColumnRun run = columnsOf(m_merged.at(i), width);
        if (run.begin > lastColumn)
            break;
        if (run.end <= run.begin)
            continue;
        if (!runs.isEmpty() && run.begin <= runs.last().end)
            runs.last().end = std::max(runs.last().end, run.end);
        else
            runs.append(run);
    }
    return runs;
}

DayClipper::DayClipper(const QDate &day)
    : m_day(day)
{
    const QDateTime start(day, QTime(0, 0));
    const QDateTime end(day.addDays(1), QTime(0, 0));
    m_dayStart = start.toSecsSinceEpoch();
    m_dayEnd = end.toSecsSinceEpoch();
    m_uniform = m_dayEnd - m_dayStart == TimeScale::kSecondsPerDay;
}

int DayClipper::secondOfDay(int64_t utc) const
{
    if (m_uniform)
        return int(utc - m_dayStart);
    const QTime time = QDateTime::fromSecsSinceEpoch(utc).time();
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

bool DayClipper::clip(int64_t startUtc, int64_t endUtc, DaySpan *span) const
{
    if (endUtc < startUtc || endUtc < m_dayStart || startUtc >= m_dayEnd)
        return false;
    span->start = startUtc <= m_dayStart ? 0 : secondOfDay(startUtc);
    span->end = endUtc >= m_dayEnd ? TimeScale::kSecondsPerDay : secondOfDay(endUtc);
    if (span->end < span->start)   // the clock went back inside the span
        span->end = TimeScale::kSecondsPerDay;
    return true;
}
