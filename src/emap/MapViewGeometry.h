#pragma once
// The arithmetic of the compass and the overview, apart from their widgets.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace MapViewGeometry {

enum Direction { NoDirection = 0, West = 1, East = 2, North = 3, South = 4 };

// The compass sector under a press in a compass of the given size; the sectors
// are tested west, east, north, south, and the centre and corners are none.
Direction compassSector(const QSize &compass, const QPoint &press);

// A portrait picture is reduced to the overview's height less 4, any other to
// its width less 4, leaving a 2-pixel margin.
bool isPortrait(const QSize &pictureSize);
// Where the reduced picture of reducedSize lies: centred across the side it does not fill.
QRect reducedPictureRect(const QSize &reducedSize, bool portrait, const QSize &overview);

// The viewport rectangle in overview pixels for fractions of the picture.
// A negative x or y keeps the coordinate of previous.
QRectF viewRectFromFractions(const QRect &picture, const QRectF &previous, double fx, double fy, double fw,
                             double fh);

// The top-left of the viewport as a fraction of the scrollable range. A direction
// in which the viewport covers the whole picture has nothing to scroll and gives 0;
// the result is kept within 0..1 so no scroll bar is pushed past its range.
QPointF scrollFractions(const QRect &picture, const QRectF &viewport);

// A fraction of the scrollable range as a scroll bar value, and back; an empty
// range gives 0 both ways.
int scrollValue(double fraction, int minimum, int maximum);
double scrollFraction(int value, int minimum, int maximum);

} // namespace MapViewGeometry
