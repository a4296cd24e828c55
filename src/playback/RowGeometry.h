#pragma once
// Where the 36 window rows of the time line lie. One pitch serves drawing, hit
// testing and marks, so a click always lands in the row drawn under it.

namespace RowGeometry {

constexpr int kRowCount = 36;
constexpr int kRowPitch = 31;
constexpr int kAreaHeight = 1124;          // 36 rows and an 8-px strip below the last
constexpr int kBarHeight = 12;
// The bar is centred in its row: top at 15.5 - 6, which fills pixel rows 10 to 21.
constexpr int kBarTopInRow = 10;

// 0-based row under y; a y in the strip below the last row counts as the last
// row; -1 above the first.
inline int rowAtY(double y)
{
    if (y < 0)
        return -1;
    const int row = int(y / kRowPitch);
    return row < kRowCount ? row : kRowCount - 1;
}

inline int rowTop(int row) { return row * kRowPitch; }
inline int barTop(int row) { return row * kRowPitch + kBarTopInRow; }

} // namespace RowGeometry
