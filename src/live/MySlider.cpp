/*
 * Sets up a picture slider with nine steps, 0 to 8, and keeps the pictures that the shared style
 * reads back when it paints.
 */
#include "live/MySlider.h"

#include "live/MySliderStyle.h"

#include <QMouseEvent>

MySlider::MySlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setRange(0, 8);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setStyle(MySliderStyle::shared());
}

QPixmap MySlider::sliderPixmap(int which) const
{
    if (which < GroovePicture || which > PressedHandlePicture)
        return QPixmap();
    return m_pictures[which];
}

void MySlider::setSliderPixmaps(const QPixmap *groove, const QPixmap *pressedHandle, const QPixmap *handle)
{
    // The parameters arrive as groove, pressed, handle; this array reorders them to the Picture
    // enum, so that index i is the slot number.
    const QPixmap *given[3] = {groove, handle, pressedHandle};
    for (int i = 0; i < 3; ++i) {
        if (given[i] && !given[i]->isNull() && m_pictures[i].isNull())
            m_pictures[i] = *given[i];
    }
}

void MySlider::mouseMoveEvent(QMouseEvent *event)
{
    QSlider::mouseMoveEvent(event);
    event->accept();
}
