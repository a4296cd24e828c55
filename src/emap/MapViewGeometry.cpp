/*
 * Converts between pixels and fractions for the overview and the scroll bars, and tells which
 * compass sector was pressed. It keeps no state: each result depends on the arguments alone.
 */
#include "emap/MapViewGeometry.h"

#include <QtMath>

#include <algorithm>

namespace MapViewGeometry {

namespace {

QRect sector(const QSize &size, double x, double y)
{
    // Products are cut to whole pixels. In a 100 by 100 compass, East covers x 60 to 89 and y 30
    // to 59.
    return QRect(int(x * size.width()), int(y * size.height()), int(0.3 * size.width()),
                 int(0.3 * size.height()));
}

double clampedFraction(double offset, double range)
{
    // Written this way round so that a NaN range also gives 0.
    if (!(range > 0))
        return 0;
    return std::clamp(offset / range, 0.0, 1.0);
}

} // namespace

Direction compassSector(const QSize &compass, const QPoint &press)
{
    if (sector(compass, 0, 0.3).contains(press))
        return West;
    if (sector(compass, 0.6, 0.3).contains(press))
        return East;
    if (sector(compass, 0.3, 0).contains(press))
        return North;
    if (sector(compass, 0.3, 0.6).contains(press))
        return South;
    return NoDirection;
}

bool isPortrait(const QSize &pictureSize)
{
    return pictureSize.height() > 0 && float(pictureSize.width()) / float(pictureSize.height()) < 1;
}

QRect reducedPictureRect(const QSize &reducedSize, bool portrait, const QSize &overview)
{
    if (portrait)
        return QRect(QPoint(overview.width() / 2 - reducedSize.width() / 2, 2), reducedSize);
    // A picture reduced to 176 by 100 in an overview of 180 by 180 lies at (2, 40).
    return QRect(QPoint(2, overview.height() / 2 - reducedSize.height() / 2), reducedSize);
}

QRectF viewRectFromFractions(const QRect &picture, const QRectF &previous, double fx, double fy, double fw,
                             double fh)
{
    double x = picture.width() * fx + picture.left();
    double y = picture.height() * fy + picture.top();
    // Tested after the margin is added: with a width of 176 and a left of 2, a fraction of -0.01
    // gives 0.24 and is accepted.
    if (x < 0)
        x = previous.x();
    if (y < 0)
        y = previous.y();
    return QRectF(x, y, picture.width() * fw, picture.height() * fh);
}

QPointF scrollFractions(const QRect &picture, const QRectF &viewport)
{
    return QPointF(clampedFraction(viewport.x() - picture.left(), picture.width() - viewport.width()),
                   clampedFraction(viewport.y() - picture.top(), picture.height() - viewport.height()));
}

int scrollValue(double fraction, int minimum, int maximum)
{
    // A fraction that is not finite cannot be rounded to a position, so it gives the minimum, as
    // an empty range does.
    if (maximum <= minimum || !qIsFinite(fraction))
        return minimum;
    // In a range of 10 to 210, 0.25 gives 60, and scrollFraction() turns 60 back into 0.25.
    return minimum + qRound(std::clamp(fraction, 0.0, 1.0) * (maximum - minimum));
}

double scrollFraction(int value, int minimum, int maximum)
{
    if (maximum <= minimum)
        return 0;
    return double(value - minimum) / double(maximum - minimum);
}

} // namespace MapViewGeometry
