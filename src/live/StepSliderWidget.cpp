/*
 * Stacks a picture slider on a scale picture and sizes itself from the two pixmaps. Values pass
 * straight through to and from the inner slider.
 */
#include "live/StepSliderWidget.h"

#include "live/MySlider.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

StepSliderWidget::StepSliderWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slider = new MySlider(Qt::Horizontal, this);
    m_scale = new QLabel(this);
    layout->addWidget(m_slider);
    layout->addWidget(m_scale);

    const QPixmap scale(QStringLiteral(":/ptz/step_axis_two"));
    setFixedWidth(scale.width());
    m_scale->setFixedHeight(scale.height());
    m_scale->setPixmap(scale);

    const QPixmap cursor(QStringLiteral(":/ptz/step_cursor"));
    m_slider->setFixedHeight(cursor.height());
    m_slider->setSliderPixmaps(nullptr, &cursor, &cursor);
    // With zero spacing and margins, the two picture heights add up to the exact height of the
    // widget.
    setFixedHeight(cursor.height() + scale.height());

    // QSlider emits this for changes from code too, but not when setValue repeats the current
    // value.
    connect(m_slider, &QSlider::valueChanged, this, &StepSliderWidget::valueChanged);
}

void StepSliderWidget::setValue(int value)
{
    m_slider->setValue(value);
}

int StepSliderWidget::value() const
{
    return m_slider->value();
}
