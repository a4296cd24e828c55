/*
 * Paints a slider from a groove picture and a handle picture, taken from the widget when it is a
 * MySlider and from the resources otherwise. The geometry comes from QCommonStyle's sub-control
 * rectangles; the drawing and the click hint are what this style changes. It holds no data of a
 * single slider and reads everything from the option and the widget, which is what lets one
 * instance serve many.
 */
#include "live/MySliderStyle.h"

#include "live/MySlider.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionSlider>

MySliderStyle::MySliderStyle(QObject *parent)
{
    setParent(parent);
}

MySliderStyle *MySliderStyle::shared()
{
    // The QPointer turns null when the application object deletes its child, so a later call would
    // not return a dangling pointer.
    static QPointer<MySliderStyle> instance;
    if (!instance)
        instance = new MySliderStyle(QCoreApplication::instance());
    return instance;
}

void MySliderStyle::polish(QWidget *widget)
{
    widget->setAttribute(Qt::WA_Hover, true);
}

void MySliderStyle::unpolish(QWidget *widget)
{
    widget->setAttribute(Qt::WA_Hover, false);
}

int MySliderStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    // With this hint QSlider jumps to the clicked position instead of moving one page step towards
    // it.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

int MySliderStyle::handlePictureX(int handleLeft, int pictureWidth, bool atMaximum)
{
    // A handle at 100 with a 16-pixel picture gives 92, and 91 at the maximum.
    return handleLeft - pictureWidth / 2 - (atMaximum ? 1 : 0);
}

void MySliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Without a range there is no position to show, so not even the groove is drawn.
    if (slider->maximum == slider->minimum)
        return;

    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
    Q_UNUSED(groove)
    painter->save();
    QPixmap groovePicture;
    QPixmap handlePicture;
    QPixmap pressedPicture;
    if (const auto *own = qobject_cast<const MySlider *>(widget)) {
        groovePicture = own->sliderPixmap(MySlider::GroovePicture);
        handlePicture = own->sliderPixmap(MySlider::HandlePicture);
        pressedPicture = own->sliderPixmap(MySlider::PressedHandlePicture);
    } else {
        groovePicture = QPixmap(QStringLiteral(":/ptz/step_axis"));
        handlePicture = QPixmap(QStringLiteral(":/ptz/step_cursor"));
        // Only two pictures are used here, so a pressed handle looks like a resting one.
        pressedPicture = handlePicture;
    }
    if ((slider->subControls & SC_SliderGroove) && !groovePicture.isNull())
        painter->drawPixmap(slider->rect, groovePicture);
    if (slider->subControls & SC_SliderHandle) {
        const QPixmap &picture = (slider->state & State_Sunken) ? pressedPicture : handlePicture;
        if (!picture.isNull()) {
            const int x = handlePictureX(handle.left(), picture.width(), slider->sliderPosition == slider->maximum);
            painter->drawPixmap(x, handle.top(), picture);
        }
    }
    painter->restore();
    QCommonStyle::drawComplexControl(control, option, painter, widget);
}
