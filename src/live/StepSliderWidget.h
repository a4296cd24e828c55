#pragma once
// The stepped PTZ speed slider: a picture slider of nine steps (0 to 8) running
// over a scale picture.

#include <QWidget>

class MySlider;
class QLabel;

class StepSliderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StepSliderWidget(QWidget *parent = nullptr);

    void setValue(int value);
    int value() const;
    MySlider *slider() const { return m_slider; }

signals:
    void valueChanged(int value);

private:
    MySlider *m_slider = nullptr;
    QLabel *m_scale = nullptr;
};
