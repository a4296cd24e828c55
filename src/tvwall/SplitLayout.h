#pragma once
// The layouts of a wall (up to 64 screens) and of a decoder output (up to 36
// windows): a count rounded up to the next layout, and where each tile goes.

#include <QVector>

namespace SplitLayout {

struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool operator==(const Cell &other) const
    {
        return row == other.row && column == other.column && rowSpan == other.rowSpan
               && columnSpan == other.columnSpan;
    }
};

// 0 for a count below 1 (nothing changes); otherwise the smallest of
// 1, 4, 6, 8, 9, 16, 25, 36 (and 64 for a wall) that holds count tiles.
int wallCount(int count);
int decoderCount(int count);

// Where tiles 1..n go for a rounded count n, in tile order.
QVector<Cell> cells(int roundedCount);

} // namespace SplitLayout
