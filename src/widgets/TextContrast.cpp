/*
 * Picks a text colour for a picture by measuring contrast at sampled pixels. lookOver takes the
 * samples, finds the worst ratio for each candidate colour and keeps the better one. If that still
 * falls short, it raises the opacity of a backing until the worst sample passes.
 */
#include "widgets/TextContrast.h"

#include <QImage>
#include <QVector>

#include <cmath>

namespace TextContrast {

namespace {

// Undoes the sRGB curve for one channel, 0 to 255, giving linear light from 0 to 1.
double linear(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Every pixel of a large picture costs time and tells nothing more: a grid of
// at most 160 x 160 samples (nearest pixel, so thin bright lines still count).
QVector<QColor> samples(const QImage &picture)
{
    QVector<QColor> colours;
    if (picture.isNull())
        return colours;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int columns = qMin(image.width(), 160);
    const int rows = qMin(image.height(), 160);
    colours.reserve(columns * rows);
    for (int row = 0; row < rows; ++row) {
        const int y = row * image.height() / rows;
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int column = 0; column < columns; ++column)
            colours.append(QColor(line[column * image.width() / columns]));
    }
    return colours;
}

double worstRatio(const QColor &text, const QVector<QColor> &behind, const QColor &backing)
{
    // 21 is the highest ratio there is, so an empty sample list, as from a null picture, counts as
    // readable and gets no backing.
    double worst = 21.0;
    for (const QColor &colour : behind)
        worst = qMin(worst, ratio(text, blend(colour, backing)));
    return worst;
}

} // namespace

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double ratio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor blend(const QColor &over, const QColor &backing)
{
    // A white pixel under black at a quarter coverage gives 255 * 0.75, rounded to 191.
    const double coverage = backing.alphaF();
    auto mix = [coverage](int under, int cover) { return qRound(under * (1.0 - coverage) + cover * coverage); };
    return QColor(mix(over.red(), backing.red()), mix(over.green(), backing.green()),
                  mix(over.blue(), backing.blue()));
}

Look lookOver(const QImage &picture, const QColor &lightText, const QColor &darkText)
{
    const QVector<QColor> behind = samples(picture);
    const QColor none(Qt::transparent);
    const double light = worstRatio(lightText, behind, none);
    const double dark = worstRatio(darkText, behind, none);
    Look look;
    look.text = light >= dark ? lightText : darkText;
    look.backing = none;
    if (qMax(light, dark) >= ReadableRatio)
        return look;
    QColor backing = light >= dark ? darkText : lightText;
    // At 100 the backing hides the picture, leaving just the contrast between the two colours.
    for (int percent = 5; percent <= 100; percent += 5) {
        backing.setAlphaF(percent / 100.0);
        if (worstRatio(look.text, behind, backing) >= ReadableRatio)
            break;
    }
    look.backing = backing;
    return look;
}

} // namespace TextContrast
