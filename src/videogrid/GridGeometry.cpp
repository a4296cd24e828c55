#include "videogrid/GridGeometry.h"

#include <algorithm>

namespace GridGeometry {

namespace {

// Sizes are fractions of the area taken in floating point and truncated;
// positions are integer fractions. The two differ by a pixel for some sizes,
// which the per-row and per-column extras below make up for.
int fraction(int extent, int numerator, int denominator)
{
    return int(double(extent) * numerator / denominator);
}

int sideOfSquare(int split)
{
    switch (split) {
    case 4: return 2;
    case 9: return 3;
    case 16: return 4;
    case 25: return 5;
    case 36: return 6;
    case 64: return 8;
    default: return 0;
    }
}

// Extra pixels added to the plain cell size, per column and per row.
struct SquareExtras
{
    QVector<int> columns;
    QVector<int> rows;
};

SquareExtras extrasFor(int split, bool playbackGrid)
{
    switch (split) {
    case 4: return {{1, 1}, {0, 0}};
    case 9: return {{1, 1, 1}, {1, 2, 0}};
    case 16: {
        const int middle = playbackGrid ? 1 : 2;
        return {{1, 2, 2, 2}, {1, middle, middle, 0}};
    }
    case 25: return {{1, 2, 2, 2, 1}, {1, 2, 1, 2, -1}};
    case 36: return {{1, 1, 1, 1, 1, 1}, {1, 2, 2, 2, 2, 0}};
    case 64: return {{1, 2, 2, 2, 2, 2, 2, 1}, {1, 1, 2, 1, 1, 2, 1, 1}};
    default: return {};
    }
}

QVector<QRect> squareRects(int split, const QSize &area, bool playbackGrid)
{
    const int n = sideOfSquare(split);
    const int w = area.width();
    const int h = area.height();
    const SquareExtras extras = extrasFor(split, playbackGrid);
    QVector<QRect> rects;
    rects.reserve(split);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            int y = r * h / n;
            // The lower row of four sits a pixel higher to meet the upper one.
            if (split == 4 && r == 1)
                y -= 1;
            rects.append(QRect(c * w / n, y, fraction(w, 1, n) + extras.columns.at(c),
                               fraction(h, 1, n) + extras.rows.at(r)));
        }
    }
    return rects;
}

// One large window over two thirds of each side, five small ones around it.
QVector<QRect> sixRects(const QSize &area)
{
    const int w = area.width();
    const int h = area.height();
    const int smallWidth = fraction(w, 1, 3) + 1;
    const int third = fraction(h, 1, 3);
    return {
        QRect(0, 0, fraction(w, 2, 3) + 1, fraction(h, 2, 3) + 1),
        QRect(2 * w / 3, 0, smallWidth, third + 2),
        QRect(2 * w / 3, h / 3 + 1, smallWidth, third + 1),
        QRect(0, 2 * h / 3, smallWidth, third),
        QRect(w / 3, 2 * h / 3, smallWidth, third),
        QRect(2 * w / 3, 2 * h / 3, smallWidth, third),
    };
}

// One large window over three quarters of each side, seven small ones around it.
QVector<QRect> eightRects(const QSize &area)
{
    const int w = area.width();
    const int h = area.height();
    const int quarterWidth = fraction(w, 1, 4);
    const int quarterHeight = fraction(h, 1, 4);
    return {
        QRect(0, 0, fraction(w, 3, 4) + 1, fraction(h, 3, 4) + 1),
        QRect(3 * w / 4, 0, quarterWidth + 1, quarterHeight + 1),
        QRect(3 * w / 4, h / 4, quarterWidth + 1, quarterHeight + 2),
        QRect(3 * w / 4, h / 2, quarterWidth + 1, quarterHeight + 2),
        QRect(0, 3 * h / 4, quarterWidth + 2, quarterHeight),
        QRect(w / 4, 3 * h / 4, quarterWidth + 2, quarterHeight),
        QRect(w / 2, 3 * h / 4, quarterWidth + 2, quarterHeight),
        QRect(3 * w / 4, 3 * h / 4, quarterWidth + 2, quarterHeight),
    };
}

} // namespace

const QVector<int> &layouts()
{
    static const QVector<int> all{1, 4, 6, 8, 9, 16, 25, 36, 64};
    return all;
}

int roundedSplit(int requested)
{
    if (requested < 1 || requested > kMaximumWindows)
        return 0;
    const QVector<int> &all = layouts();
    return *std::lower_bound(all.cbegin(), all.cend(), requested);
}

QVector<QRect> windowRects(int split, const QSize &area, bool playbackGrid)
{
    switch (split) {
    case 1: return {maximisedRect(area)};
    case 6: return sixRects(area);
    case 8: return eightRects(area);
    default: return squareRects(split, area, playbackGrid);
    }
}

QRect maximisedRect(const QSize &area)
{
    return QRect(1, 1, area.width() - 2, area.height() - 2);
}

GroupDrop groupDrop(int split, int dropWindow, int channelCount, const QVector<WindowUse> &uses)
{
    GroupDrop drop;
    drop.split = split;
    if (dropWindow < 1 || dropWindow > split || split > kMaximumWindows || channelCount <= 0) {
        drop.droppedChannels = qMax(0, channelCount);
        return drop;
    }
    // Only free windows take a channel: a window still waiting for its open
    // reply is passed over, so it must not be counted as room for the group.
    QVector<int> freeWindows;
    for (int window = dropWindow; window <= kMaximumWindows && freeWindows.size() < channelCount; ++window) {
        const int position = window - 1;
        if (position >= uses.size() || uses.at(position) == WindowUse::Free)
            freeWindows.append(window);
    }
    drop.windows = freeWindows;
    drop.droppedChannels = channelCount - freeWindows.size();
    if (!freeWindows.isEmpty() && freeWindows.last() > split)
        drop.split = roundedSplit(freeWindows.last());
    return drop;
}

} // namespace GridGeometry
