#pragma once
// Which rows of each group a page of the event table shows: the marked, then
// the favourite, then the other events are paged as one sequence.

#include <QtGlobal>

namespace EventPageSlices {

constexpr int kPageRows = 50;

struct Slice
{
    int offset = 0;
    int count = 0;  // 0: the group shows nothing on this page
};

struct Page
{
    Slice pinned;
    Slice favourite;
    Slice other;
};

// Page p (from 1) over groups of the given sizes, in that order.
Page slices(int page, qint64 pinned, qint64 favourite, qint64 other);

// Pages for a total (at least 0).
int pageCount(qint64 total);

} // namespace EventPageSlices
