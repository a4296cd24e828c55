#pragma once
// Draws the moving test picture into a window the way a decoder would: a still
// picture (scene, colour bars) at the stream's own size that only changes with
// the head, scaled to the window, then the channel block and the moving parts
// (bar, texts, marks) at the window's scale. Texts are drawn from small cached
// pictures, so a frame costs about one scaled blit.

#include "SimPictures.h"

#include <QHash>
#include <QPair>
#include <QPixmap>

class QFont;
class QPainter;

namespace SimPatternPainter {

// Pictures of text lines already drawn; a window keeps one across its frames.
class TextCache
{
public:
    const QPixmap &line(const QString &text, const QColor &colour, const QFont &font, qreal devicePixelRatio);

private:
    // Text with its colour (ARGB), pixel size and device pixel ratio packed in one number.
    QHash<QPair<QString, quint64>, QPixmap> m_lines;
};

// The still picture at the stream's own size divided by a power of two, the
// smallest such size that still covers an area of the given size (a decoder's
// reduced output: small windows need not pay for the full picture).
QSize stillSize(const SimPatternSpec &spec, const QSize &area);
// Safe on any thread.
QImage stillLayer(const SimPatternSpec &spec, const QSize &stillSize);
// A key that changes whenever the still picture would look different (its size aside).
QString stillKey(const SimPatternSpec &spec);
// One frame into a painter over an area of the given size; the cache may be null.
void drawFrame(QPainter &painter, const SimPatternSpec &spec, const QSize &size, const QImage &still,
               qint64 elapsedMs, TextCache *cache);
// The moving parts over the still picture; elapsedMs drives the moving bar.
void drawMoving(QPainter &painter, const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs,
                TextCache *cache = nullptr);
// What drives the moving bar: time since the window started showing for live
// video, the recording time for playbacks and files (so a paused picture holds
// still and a step moves it).
qint64 movingClock(const SimPatternSpec &spec, qint64 shownMs);
// A whole frame as an image (zoom windows enlarge a part of it).
QImage frame(const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs);

} // namespace SimPatternPainter
