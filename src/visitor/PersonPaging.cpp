/*
 * Computes page sizes and list slices in whole numbers; pages count from 0, and a row count below
 * 1 is taken as 1.
 */
#include "visitor/PersonPaging.h"

#include <algorithm>

namespace PersonPaging {

int rowsPerPage(int tableHeight, int headerHeight)
{
    return std::max(1, (tableHeight - headerHeight) / kRowHeight);
}

int lastPage(int count, int rows)
{
    rows = std::max(1, rows);
    // With 10 rows, 20 persons end on page 1 and 21 on page 2.
    return count > 0 ? (count - 1) / rows : 0;
}

int firstOfPage(int page, int rows)
{
    return std::max(0, page) * std::max(1, rows);
}

int rowsOnPage(int count, int page, int rows)
{
    const int first = firstOfPage(page, rows);
    return std::clamp(count - first, 0, std::max(1, rows));
}

} // namespace PersonPaging
