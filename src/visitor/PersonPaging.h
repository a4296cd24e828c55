#pragma once
// Paging of the person table: how many 40-px rows fit below its header, and
// which slice of the listed persons a page shows.

namespace PersonPaging {

constexpr int kRowHeight = 40;

// Never below 1, so a squeezed table still pages instead of dividing by zero.
int rowsPerPage(int tableHeight, int headerHeight);
// The last page that holds persons (0 for an empty list).
int lastPage(int count, int rows);
// First list position of a page and how many rows it shows (0 past the end).
int firstOfPage(int page, int rows);
int rowsOnPage(int count, int page, int rows);

} // namespace PersonPaging
