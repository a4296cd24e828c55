/*
 * Rounds a count of tiles up to a layout, then gives each tile its cell; cells() expects a count
 * that has been rounded.
 */
#include "tvwall/SplitLayout.h"

#include <cmath>

namespace SplitLayout {

namespace {

int roundUp(int count, int largest)
{
    if (count < 1)
        return 0;
    static const int kLayouts[] = {1, 4, 6, 8, 9, 16, 25, 36, 64};
    for (int layout : kLayouts) {
        // A count of 40 with largest 36 stops at 36, so the result never exceeds largest.
        if (layout >= largest || count <= layout)
            return qMin(layout, largest);
    }
    return largest;
}

} // namespace

int wallCount(int count)
{
    return roundUp(count, 64);
}

int decoderCount(int count)
{
    return roundUp(count, 36);
}

QVector<Cell> cells(int roundedCount)
{
    QVector<Cell> placed;
    if (roundedCount == 6) {
        placed = {{0, 0, 2, 2}, {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    } else if (roundedCount == 8) {
        placed = {{0, 0, 3, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    } else if (roundedCount > 0) {
        // Square layouts fill row by row: for 9 the side is 3, and index 5 lands in row 1, column
        // 2.
        const int side = int(std::lround(std::sqrt(double(roundedCount))));
        for (int i = 0; i < roundedCount; ++i)
            placed.append({i / side, i % side});
    }
    return placed;
}

} // namespace SplitLayout
