#pragma once
// The widths of a table's columns as shares of the width it has, none below
// what its header needs: where a share is too narrow for its header, the
// column keeps that minimum and the others share the rest by their weights.

#include <QVector>

namespace ColumnShares {

// weights and minimums: one per column. A column of weight 0 keeps its
// minimum. Where the minimums together are wider than width, every column
// gets its minimum and the table scrolls.
QVector<int> widths(int width, const QVector<int> &weights, const QVector<int> &minimums);

} // namespace ColumnShares
