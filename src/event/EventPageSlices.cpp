/*
 * Lays a page's row range over the three groups placed end to end and cuts out each group's share.
 */
#include "event/EventPageSlices.h"

#include <algorithm>

namespace EventPageSlices {

namespace {

// The part of [start, end) that falls into a group preceded by `before` rows.
Slice sliceOf(qint64 start, qint64 end, qint64 before, qint64 size)
{
    const qint64 first = std::max(start, before);
    const qint64 last = std::min(end, before + size);
    if (size <= 0 || first >= last)
        return {};
    return {int(first - before), int(last - first)};
}

} // namespace

Page slices(int page, qint64 pinned, qint64 favourite, qint64 other)
{
    Page result;
    if (page < 1)
        return result;
    // With 30 marked, 40 favourite and 100 other rows, page 2 covers rows 50 to 99: favourites
    // from offset 20, 20 rows, then others from offset 0, 30 rows.
    const qint64 start = qint64(page - 1) * kPageRows;
    const qint64 end = start + kPageRows;
    result.pinned = sliceOf(start, end, 0, pinned);
    result.favourite = sliceOf(start, end, pinned, favourite);
    result.other = sliceOf(start, end, pinned + favourite, other);
    return result;
}

int pageCount(qint64 total)
{
    // Rounds up: 100 rows give 2 pages, 101 give 3.
    return total <= 0 ? 0 : int((total + kPageRows - 1) / kPageRows);
}

} // namespace EventPageSlices
