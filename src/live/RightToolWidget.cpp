/*
 * Paints a one-pixel frame on the left, right and bottom edges of an expanding widget.
 */
#include "live/RightToolWidget.h"

#include <QPainter>

RightToolWidget::RightToolWidget(QWidget *parent) : QWidget(parent)
{
    // Left, top, right, bottom: the three one-pixel margins keep laid-out content off the painted
    // lines.
    setContentsMargins(1, 0, 1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void RightToolWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    const QRect area = rect();
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}
