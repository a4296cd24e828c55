#pragma once
// Whether a text reads on what lies behind it: relative luminance and contrast
// ratio as the web accessibility guidelines define them (4.5:1 for body text),
// and a text colour, with a backing when the colour alone is not enough, for a
// picture of any kind (a skin the operator brought along).

#include <QColor>

class QImage;

namespace TextContrast {

constexpr double ReadableRatio = 4.5;

// 0 for black to 1 for white; the alpha channel is ignored.
double luminance(const QColor &colour);
// From 1 (same luminance) to 21 (black on white), in either order.
double ratio(const QColor &first, const QColor &second);

struct Look
{
    QColor text;
    QColor backing; // Qt::transparent when the text reads on the picture as it is
};

// The light or the dark text colour, whichever keeps more contrast with every
// pixel of the picture. When neither reaches ReadableRatio, a backing in the
// other colour goes between picture and text, just opaque enough (in steps of
// 5 %) that the text reads on every pixel seen through it. The two colours must
// reach ReadableRatio with each other.
Look lookOver(const QImage &picture, const QColor &lightText, const QColor &darkText);

// `over` seen through `backing` (its alpha as the coverage).
QColor blend(const QColor &over, const QColor &backing);

} // namespace TextContrast
