/*
 * Pure calculations on points, sizes and rectangles, with no state kept between calls. A drag
 * becomes a rectangle, limitsFor turns that into limits, and clampedOffset applies them to the
 * pointer.
 */
#include "videogrid/ZoomGeometry.h"

#include <QtGlobal>

namespace ZoomGeometry {

// A drag from (10,10) to (30,25) gives 20 by 15, where QRect itself would count 21 by 16.
QRect chosenRectangle(const QPoint &press, const QPoint &release)
{
    const QRect rectangle = QRect(press, release).normalized();
    // QRect counts both corners; the drag covers the distance between them.
    const int width = qAbs(release.x() - press.x());
    const int height = qAbs(release.y() - press.y());
    if (width < kMinimumSide || height < kMinimumSide)
        return QRect();
    return QRect(rectangle.topLeft(), QSize(width, height));
}

// A 200 by 100 rectangle at (100,50) on a 640 by 480 surface may move 100 left, 50 up, 340 right
// and 330 down. No limit goes below 0, which keeps the lower bound in clampedOffset at or under
// the upper one.
Limits limitsFor(const QRect &rectangle, const QSize &surface)
{
    Limits limits;
    limits.left = qMax(0, rectangle.left());
    limits.up = qMax(0, rectangle.top());
    limits.right = qMax(0, surface.width() - (rectangle.left() + rectangle.width()));
    limits.down = qMax(0, surface.height() - (rectangle.top() + rectangle.height()));
    return limits;
}

QPoint clampedOffset(const QPoint &pointer, const QPoint &anchor, const Limits &limits)
{
    return QPoint(qBound(-limits.left, pointer.x() - anchor.x(), limits.right),
                  qBound(-limits.up, pointer.y() - anchor.y(), limits.down));
}

QPoint windowPosition(const QPoint &centre, const QSize &size, const QPoint &offset, const QRect &desktop)
{
    auto place = [](int wanted, int extent, int start, int desktopExtent) {
        // With a desktop from 0 to 1920 and a window 400 wide, last is 1519, so a wanted 1700
        // becomes 1519. The start is tested second and wins when the window is larger than the
        // desktop.
        const int last = start + desktopExtent - extent - 1;
        if (wanted >= last)
            wanted = last;
        if (wanted <= start)
            wanted = start;
        return wanted;
    };
    return QPoint(place(centre.x() - size.width() / 2 + offset.x(), size.width(), desktop.left(), desktop.width()),
                  place(centre.y() - size.height() / 2 + offset.y(), size.height(), desktop.top(), desktop.height()));
}

// Only the sign of delta counts; a large delta still moves the factor by one.
int wheelFactor(int factor, int delta)
{
    if (delta > 0)
        return qMin(kMaximumFactor, factor + 1);
    if (delta < 0)
        return qMax(kMinimumFactor, factor - 1);
    return factor;
}

} // namespace ZoomGeometry
