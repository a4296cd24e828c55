#pragma once
// The arithmetic of digital zoom: the chosen rectangle, how far it may move,
// where the zoom window goes and how the wheel sizes it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ZoomGeometry {

// Narrower or lower rectangles than this open no zoom (a click, not a drag).
constexpr int kMinimumSide = 4;
constexpr int kMinimumFactor = 2;
constexpr int kMaximumFactor = 4;

struct Limits
{
    int left = 10;
    int right = 10;
    int up = 10;
    int down = 10;
    bool operator==(const Limits &o) const { return left == o.left && right == o.right && up == o.up && down == o.down; }
};

// The rectangle between two drag corners given in any order; null when it is
// smaller than kMinimumSide on either axis.
QRect chosenRectangle(const QPoint &press, const QPoint &release);
// How far the rectangle can move inside the surface in each direction.
Limits limitsFor(const QRect &rectangle, const QSize &surface);
// The pointer's offset from the anchor, kept within the limits.
QPoint clampedOffset(const QPoint &pointer, const QPoint &anchor, const Limits &limits);
// Top-left of the zoom window of the given size centred on centre + offset,
// kept on the desktop and at least one pixel from its right and bottom edges.
QPoint windowPosition(const QPoint &centre, const QSize &size, const QPoint &offset, const QRect &desktop);
// The factor after one wheel step (delta > 0 up, < 0 down, 0 nothing).
int wheelFactor(int factor, int delta);

} // namespace ZoomGeometry
