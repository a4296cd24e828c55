#pragma once
// The span a record search asks for, in seconds since 1970, both ends
// included, and what meets it. A record covers its start up to its end, the
// end second itself not recorded.

#include "records/SharedRecords.h"

#include <QDateTime>
#include <QtGlobal>

#include <limits>

struct SearchSpan
{
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 to = std::numeric_limits<qint64>::max();

    // Either end unbounded when its time is invalid.
    static SearchSpan between(const QDateTime &begin, const QDateTime &end)
    {
        SearchSpan span;
        if (begin.isValid())
            span.from = begin.toSecsSinceEpoch();
        if (end.isValid())
            span.to = end.toSecsSinceEpoch();
        return span;
    }

    bool meets(const SearchSpan &other) const { return from <= other.to && other.from <= to; }

    bool meets(const RecordAttribute &record) const
    {
        const qint64 start = record.startTime();
        const qint64 last = record.endTime() > record.startTime() ? record.endTime() - 1 : start;
        return start <= to && last >= from;
    }
};
