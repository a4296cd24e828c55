#include "live/PTZStatusButton.h"

#include <QMouseEvent>

PTZStatusButton::PTZStatusButton(QWidget *parent) : QPushButton(parent) {}

void PTZStatusButton::mousePressEvent(QMouseEvent *event)
{
    // The move handler, not the press handler: the button keeps its look and
    // the push button's click never fires.
    QPushButton::mouseMoveEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(0);
}

void PTZStatusButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(1);
}
