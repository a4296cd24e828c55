/*
 * Paints the compass picture across the whole widget and reports a press on one of its sectors as
 * a direction, with MapViewGeometry deciding which sector was hit.
 */
#include "emap/Compass.h"

#include "emap/MapViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

Compass::Compass(QWidget *parent) : QWidget(parent), m_picture(QStringLiteral(":/emap/compass"))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(m_picture.isNull() ? QSize(93, 93) : m_picture.size());
    setCursor(Qt::PointingHandCursor);
}

void Compass::mousePressEvent(QMouseEvent *event)
{
    const MapViewGeometry::Direction direction = MapViewGeometry::compassSector(size(), event->pos());
    if (direction != MapViewGeometry::NoDirection)
        emit signalDirection(direction);
    QWidget::mousePressEvent(event);
}

// Left empty, so the move stays accepted and is not passed on to the parent widget.
void Compass::mouseMoveEvent(QMouseEvent *) {}

void Compass::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}
