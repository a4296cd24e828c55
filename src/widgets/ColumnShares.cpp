#include "widgets/ColumnShares.h"

#include <QtGlobal>

namespace ColumnShares {

QVector<int> widths(int width, const QVector<int> &weights, const QVector<int> &minimums)
{
    const int count = qMin(weights.size(), minimums.size());
    QVector<int> result(minimums.mid(0, count));
    QVector<bool> held(count, false);
    for (int column = 0; column < count; ++column)
        held[column] = weights.at(column) <= 0;
    // Each round holds at their minimums the columns whose share falls short,
    // until every share left is wide enough; at most one round per column.
    for (bool changed = true; changed;) {
        changed = false;
        int room = width;
        int weight = 0;
        for (int column = 0; column < count; ++column) {
            if (held.at(column))
                room -= minimums.at(column);
            else
                weight += weights.at(column);
        }
        if (weight == 0)
            break;
        for (int column = 0; column < count; ++column) {
            if (held.at(column))
                continue;
            const int share = qMax(0, room) * weights.at(column) / weight;
            if (share < minimums.at(column)) {
                held[column] = true;
                result[column] = minimums.at(column);
                changed = true;
            } else {
                result[column] = share;
            }
        }
    }
    return result;
}

} // namespace ColumnShares
