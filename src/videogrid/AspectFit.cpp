#include "videogrid/AspectFit.h"

namespace AspectFit {

QSizeF videoSize(const QSize &window, int aspectWidth, int aspectHeight, const QSize &natural)
{
    const double areaWidth = window.width() - 4;
    const double areaHeight = window.height() - 4;
    int w = aspectWidth;
    int h = aspectHeight;
    if (w == 0 && h == 0) {
        w = natural.width();
        h = natural.height();
    }
    if ((w == 1 && h == 1) || w <= 0 || h <= 0)
        return QSizeF(areaWidth, areaHeight);
    const double height = h * areaWidth / w;
    // Compared with the whole window height: a result up to 4 px over the
    // area is kept, as the grid's layout expects.
    if (height > window.height())
        return QSizeF(w * areaHeight / h, areaHeight);
    return QSizeF(areaWidth, height);
}

} // namespace AspectFit
