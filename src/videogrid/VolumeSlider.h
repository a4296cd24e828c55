#pragma once
// The small vertical sound-volume slider, 0 to 100.

#include <QSlider>

class VolumeSlider : public QSlider
{
    Q_OBJECT
public:
    VolumeSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
