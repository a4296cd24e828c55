/*
 * Draws a one-pixel green outline as a child widget that showBetween places and raises, while
 * mouse events pass through to the surface.
 */
#include "videogrid/ZoomSelectionFrame.h"

#include <QPainter>

ZoomSelectionFrame::ZoomSelectionFrame(QWidget *surface) : QWidget(surface)
{
    setObjectName(QStringLiteral("zoomSelectionFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ZoomSelectionFrame::showBetween(const QPoint &from, const QPoint &to)
{
    setGeometry(QRect(from, to).normalized());
    raise();
    show();
    update();
}

void ZoomSelectionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::green, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given width and height, so the right and bottom
    // lines would otherwise be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
