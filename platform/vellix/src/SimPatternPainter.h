#pragma once
// Draws the moving test picture into a window: a still layer (scene, colour
// bars, channel block) that only changes with the size or the head, and the
// moving parts (bar, texts, marks) painted over it every frame.

#include "SimPictures.h"

#include <QPixmap>

class QPainter;

namespace SimPatternPainter {

// The still layer at a size in device pixels.
QPixmap stillLayer(const SimPatternSpec &spec, const QSize &devicePixels, qreal devicePixelRatio);
// A key that changes whenever the still layer would look different.
QString stillKey(const SimPatternSpec &spec, const QSize &devicePixels);
// The moving parts over the still layer; elapsedMs drives the moving bar.
void drawMoving(QPainter &painter, const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs);
// What drives the moving bar: time since the window started showing for live
// video, the recording time for playbacks and files (so a paused picture holds
// still and a step moves it).
qint64 movingClock(const SimPatternSpec &spec, qint64 shownMs);
// A whole frame as an image (zoom windows enlarge a part of it).
QImage frame(const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs);

} // namespace SimPatternPainter
