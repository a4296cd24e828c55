#include "playback/SegmentIndex.h"

#include "playback/TimeScale.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

// Function objects, so that the sort inlines them.
constexpr auto startsBefore = [](const DaySpan &a, const DaySpan &b) { return a.start < b.start; };
constexpr auto backward = [](const DaySpan &span) { return span.end < span.start; };

} // namespace

void SegmentIndex::assign(QVector<DaySpan> spans)
{
    spans.erase(std::remove_if(spans.begin(), spans.end(), backward), spans.end());
    if (!std::is_sorted(spans.cbegin(), spans.cend(), startsBefore))
        std::sort(spans.begin(), spans.end(), startsBefore);
    m_merged.clear();
    m_count = 0;
    mergeSorted(spans.cbegin(), spans.cend());
}

bool SegmentIndex::append(const QVector<DaySpan> &spans)
{
    QVector<DaySpan> forward;
    forward.reserve(spans.size());
    int lastStart = m_count > 0 ? m_lastStart : std::numeric_limits<int>::min();
    for (const DaySpan &span : spans) {
        if (backward(span))
            continue;
        if (span.start < lastStart)
            return false;
        lastStart = span.start;
        forward.append(span);
    }
    mergeSorted(forward.cbegin(), forward.cend());
    return true;
}

void SegmentIndex::mergeSorted(QVector<DaySpan>::const_iterator from, QVector<DaySpan>::const_iterator to)
{
    // Intervals that overlap or touch become one. A span starting at or after
    // the last interval's start joins it or comes after everything.
    for (auto span = from; span != to; ++span) {
        if (!m_merged.isEmpty() && span->start <= m_merged.last().end)
            m_merged.last().end = std::max(m_merged.last().end, span->end);
        else
            m_merged.append(*span);
        m_lastStart = span->start;
        ++m_count;
    }
}

void SegmentIndex::clear()
{
    m_count = 0;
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

int SegmentIndex::firstRunEndingAfter(int column, double width, int from) const
{
    // Column ends grow with the interval ends, so they are sorted as well. The
    // search gallops from `from`, since callers walk forwards in small jumps.
    const auto endsAtOrBefore = [&](const DaySpan &s) { return columnsOf(s, width).end <= column; };
    int step = 1;
    int low = from;
    int high = from;
    while (high < m_merged.size() && endsAtOrBefore(m_merged.at(high))) {
        low = high + 1;
        high = from + step;
        step *= 2;
    }
    high = std::min<int>(high, m_merged.size());
    auto it = std::partition_point(m_merged.cbegin() + low, m_merged.cbegin() + high, endsAtOrBefore);
    return int(it - m_merged.cbegin());
}

bool SegmentIndex::coversColumns(int firstColumn, int lastColumn, double width) const
{
    if (lastColumn < firstColumn)
        return false;
    int i = firstRunEndingAfter(firstColumn, width);
    while (i < m_merged.size()) {
        const ColumnRun run = columnsOf(m_merged.at(i), width);
        if (run.begin > lastColumn)
            return false;
        if (run.end > run.begin)
            return true;
        // Shorter than half a pixel: fills nothing. Every later interval
        // ending in the same column is as empty.
        i = firstRunEndingAfter(run.end, width, i + 1);
    }
    return false;
}

QVector<ColumnRun> SegmentIndex::columnRuns(int firstColumn, int lastColumn, double width) const
{
    QVector<ColumnRun> runs;
    int i = firstRunEndingAfter(firstColumn, width);
    while (i < m_merged.size()) {
        const ColumnRun run = columnsOf(m_merged.at(i), width);
        if (run.begin > lastColumn)
            break;
        if (run.end > run.begin) {
            if (!runs.isEmpty() && run.begin <= runs.last().end)
                runs.last().end = std::max(runs.last().end, run.end);
            else
                runs.append(run);
        }
        // Zoomed out, many intervals share a column: the later ones that end
        // in this run's last column add nothing, so jump past them.
        i = firstRunEndingAfter(run.end, width, i + 1);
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
