#pragma once
// Where a map item's icon and name are drawn. Items keep one size on the screen
// at every zoom, so the room for them is counted in screen pixels: the icon
// sits at the item's position, moved back inside the room when it would stick
// out past its right or bottom edge; the name sits right of the icon, or left
// of it when only that side has room, and is cut with an ellipsis only when
// neither side has room for it whole.

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QFontMetrics;

namespace MapNamePlacement {

// Where items may be drawn, in scene coordinates (the picture, and the part of
// the view beside it), and the view's screen pixels per picture pixel; a
// scale of 0 means no view shows the map and anything fits.
struct Room
{
    QRectF area;
    double scale = 0;
    bool isKnown() const { return scale > 0 && !area.isEmpty(); }
};

// In item pixels: the item's position is (0, 0).
struct Placement
{
    QRectF iconRect;
    QRectF nameRect;
    QString shown; // the name, or its start with an ellipsis
};

// The icon and name of an item at scene position pos.
Placement place(const QString &name, const QFontMetrics &metrics, const QSize &iconSize, const QPointF &pos,
                const Room &room);

} // namespace MapNamePlacement
