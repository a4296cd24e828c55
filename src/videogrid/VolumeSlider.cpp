#include "videogrid/VolumeSlider.h"

VolumeSlider::VolumeSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(false);
    setFixedSize(20, 80);
    setTickInterval(1);
    setRange(0, 100);
    setAccessibleName(tr("Volume"));
}

void VolumeSlider::focusInEvent(QFocusEvent *)
{
    // Keeps the focus without the base class's focus handling.
    setFocus(Qt::OtherFocusReason);
}
