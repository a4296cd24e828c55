/*
 * Draws a widget's whole panel in one call; it opens its own QPainter on the widget, so it belongs
 * inside that widget's paint event.
 */
#include "emap/EMapPanelLook.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace EMapPanelLook {

void paint(QWidget *widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(QStringLiteral("#888888")));
    painter.setBrush(QColor(QStringLiteral("#f1f1f1")));
    // One pixel less each way keeps the outline's right and bottom edges inside the widget.
    painter.drawRoundedRect(QRectF(0, 0, widget->width() - 1, widget->height() - 1), 2, 2);
}

} // namespace EMapPanelLook
