#pragma once
// The recording segments of one time-line row, in seconds of the viewed day, and
// an index of their merged intervals. Presence questions ("recording at t",
// "recording within [t1, t2]", "a bar within these pixel columns") are answered
// by binary search over the merged intervals, never by looking at pixels.

#include <QDate>
#include <QtGlobal>
#include <QVector>

#include <cstdint>

struct DaySpan
{
    int start = 0;   // seconds of the viewed day, 0 to 86400
    int end = 0;     // at or after start; 86400 is the end of the day
};

// A run of covered pixel columns [begin, end).
struct ColumnRun
{
    int begin = 0;
    int end = 0;
};

// Plain values: a growing vector of them is moved by realloc, not copied
// element by element into fresh memory.
Q_DECLARE_TYPEINFO(DaySpan, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(ColumnRun, Q_PRIMITIVE_TYPE);

class SegmentIndex
{
public:
    // Replaces the segments. Spans with end < start are dropped.
    void assign(QVector<DaySpan> spans);
    // Adds segments in start order after those held (as a device answers
    // them): the merged intervals only grow at their end. False, adding
    // nothing, for segments out of that order: the caller assigns them all.
    bool append(const QVector<DaySpan> &spans);
    void clear();

    bool isEmpty() const { return m_count == 0; }
    // The segments given, less the backward ones.
    int count() const { return m_count; }
    // Disjoint, sorted intervals covering the segments' seconds.
    const QVector<DaySpan> &merged() const { return m_merged; }

    // A segment with start <= second <= end.
    bool recordingAt(int second) const;
    // A segment that meets [first, last] (both ends included).
    bool recordingWithin(int first, int last) const;
    // End of the segment that ends latest; -1 when empty.
    int lastEnd() const { return m_merged.isEmpty() ? -1 : m_merged.last().end; }

    // The pixel columns a bar fills on a day drawn across width pixels: a bar
    // from x0 to x1 fills the columns qRound(x0) to qRound(x1) - 1, as the
    // painter fills an unantialiased rectangle.
    static ColumnRun columnsOf(const DaySpan &span, double width)
    {
        const double perSecond = width / 86400;
        return {qRound(span.start * perSecond), qRound(span.end * perSecond)};
    }
    // Whether a bar fills any column from firstColumn to lastColumn (included).
    bool coversColumns(int firstColumn, int lastColumn, double width) const;
    // The covered runs of columns that meet [firstColumn, lastColumn], each run
    // as wide as the union of the bars in it; touching runs are joined.
    QVector<ColumnRun> columnRuns(int firstColumn, int lastColumn, double width) const;

private:
    // Merges spans sorted by start, none backward, onto the end of the merged intervals.
    void mergeSorted(QVector<DaySpan>::const_iterator from, QVector<DaySpan>::const_iterator to);
    // First merged interval from `from` on whose column run ends after column.
    int firstRunEndingAfter(int column, double width, int from = 0) const;

    // Only the merged intervals are kept: a row of many thousand overlapping
    // recordings merges into a few.
    int m_count = 0;
    int m_lastStart = 0;
    QVector<DaySpan> m_merged;
};

// Turns recording times (seconds since 1970, UTC) into spans of one local day,
// clipped to it; a recording that misses the day gives no span.
class DayClipper
{
public:
    explicit DayClipper(const QDate &day);
    bool clip(int64_t startUtc, int64_t endUtc, DaySpan *span) const;

private:
    int secondOfDay(int64_t utc) const;

    QDate m_day;
    int64_t m_dayStart = 0;
    int64_t m_dayEnd = 0;
    // On a day whose clock moves (daylight saving) a second of the day is read
    // through the local clock instead of counted from midnight.
    bool m_uniform = true;
};
