#pragma once
// Where the video surface sits inside its window for a display aspect.

#include <QSize>
#include <QSizeF>

namespace AspectFit {

// window: the window's size; the surface may use window - 4 on each axis.
// (1, 1) stretches over that area, (w, h) keeps those proportions. (0, 0)
// keeps the video's natural proportions, which fill the area while the natural
// size is not yet known (0 x 0).
QSizeF videoSize(const QSize &window, int aspectWidth, int aspectHeight, const QSize &natural = QSize());

} // namespace AspectFit
