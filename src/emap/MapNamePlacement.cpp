/*
 * Works out, in item pixels, where an icon and its name go. The icon is settled first, because the
 * room for the name on either side is measured from the icon's final edges. Then a side is chosen,
 * the name is cut if needed, and its rectangle is sized from the text really shown.
 */
#include "emap/MapNamePlacement.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapNamePlacement {

namespace {

// How far an icon of the given side is moved back so it ends inside the room
// left after its position; never more than its own side.
double pulledBack(double roomAfter, int side)
{
    // With 20 pixels left and a side of 32 this gives -12; at -5, past the edge, it stops at -32.
    return std::clamp(roomAfter - side, double(-side), 0.0);
}

} // namespace

Placement place(const QString &name, const QFontMetrics &metrics, const QSize &iconSize, const QPointF &pos,
                const Room &room)
{
    Placement placement;
    placement.iconRect = QRectF(QPointF(0, 0), iconSize);
    double right = std::numeric_limits<double>::infinity();
    double left = 0;
    if (room.isKnown()) {
        placement.iconRect.translate(pulledBack((room.area.right() - pos.x()) * room.scale, iconSize.width()),
                                     pulledBack((room.area.bottom() - pos.y()) * room.scale, iconSize.height()));
        right = (room.area.right() - pos.x()) * room.scale - placement.iconRect.right();
        left = (pos.x() - room.area.left()) * room.scale + placement.iconRect.left();
    }
    const int whole = metrics.horizontalAdvance(name);
    bool onLeft = false;
    int width = whole;
    if (whole > right) {
        // A name 100 wide with 60 free on the right and 80 on the left goes left, cut to 80; with
        // 120 on the left it goes there whole.
        onLeft = whole <= left || left > right;
        if (whole > left)
            width = int(std::floor(std::max(0.0, std::max(left, right))));
    }
    placement.shown = width < whole ? metrics.elidedText(name, Qt::ElideRight, width) : name;
    const int shownWidth = metrics.horizontalAdvance(placement.shown);
    const QRectF &icon = placement.iconRect;
    placement.nameRect = onLeft ? QRectF(icon.left() - shownWidth, icon.top(), shownWidth, icon.height())
                                : QRectF(icon.right(), icon.top(), shownWidth, icon.height());
    return placement;
}

} // namespace MapNamePlacement
