/*
 * Sets up what widget tests share and scans a picture's alpha channel for anything drawn.
 */
#include "widgets_fixture.h"

#include "widgets/WidgetSetup.h"

void prepareWidgetTests()
{
    initWidgetResources();
    installFontSubstitutions();
}

bool hasVisiblePixels(const QPixmap &picture)
{
    // ARGB32 stores one QRgb per pixel, which the cast below relies on.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                return true;
        }
    }
    return false;
}
