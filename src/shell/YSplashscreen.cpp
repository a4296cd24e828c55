/*
 * Draws the start-up progress bar over the splash picture. setProgress stores the percentage and
 * repaints; paintEvent lets the base class draw first, then places the theme's pieces where
 * barGeometry puts them.
 */
#include "shell/YSplashscreen.h"

#include "widgets/Theme.h"

#include <QPainter>

namespace {
const int BarX = 67;
const int BarY = 163;
const int CapWidth = 10;
const int BarHeight = 9;
// The middle runs 296 pixels at 100 percent.
const int FullMiddleWidth = 296;
} // namespace

YSplashscreen::YSplashscreen(const QPixmap &pixmap) : QSplashScreen(pixmap)
{
    // Closing deletes the object, so it must be created with new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
}

void YSplashscreen::setProgress(int percent)
{
    if (percent < 0 || percent > 100)
        return;
    m_progress = percent;
    repaint();
}

YSplashscreen::BarGeometry YSplashscreen::barGeometry(int percent)
{
    BarGeometry bar;
    if (percent <= 0 || percent > 100)
        return bar;
    // Whole pixels of percent x 2.96, computed in integers so that 50 % is exactly 148.
    const int middleWidth = percent * FullMiddleWidth / 100;
    bar.left = QRect(BarX, BarY, CapWidth, BarHeight);
    bar.middle = QRect(BarX + CapWidth, BarY, middleWidth, BarHeight);
    // The right cap appears at 100 only: 99 percent gives 99 * 296 / 100 = 293, short of the full
    // 296.
    if (middleWidth == FullMiddleWidth)
        bar.right = QRect(BarX + CapWidth + FullMiddleWidth, BarY, CapWidth, BarHeight);
    return bar;
}

void YSplashscreen::paintEvent(QPaintEvent *event)
{
    QSplashScreen::paintEvent(event);
    const BarGeometry bar = barGeometry(m_progress);
    if (bar.left.isEmpty())
        return;
    Theme *theme = Theme::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(bar.left, theme->getProgressBarLeft(), QRect(0, 0, 10, 8));
    // The 5 x 8 source is stretched over the middle, 148 x 9 at 50 percent.
    painter.drawPixmap(bar.middle, theme->getProgressBarCenter(), QRect(0, 0, 5, 8));
    if (!bar.right.isEmpty())
        painter.drawPixmap(bar.right, theme->getProgressBarRight(), QRect(0, 0, 10, 8));
}
