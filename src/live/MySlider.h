#pragma once
// A slider drawn from pictures by the shared MySliderStyle: a groove, a handle
// and a pressed handle, each kept as the slider's own copy.

#include <QPixmap>
#include <QSlider>

class MySlider : public QSlider
{
    Q_OBJECT

public:
    enum Picture { GroovePicture = 0, HandlePicture = 1, PressedHandlePicture = 2 };

    explicit MySlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // An empty picture for an empty slot or an unknown index.
    QPixmap sliderPixmap(int which) const;
    // Fills only slots that are still empty; a null argument leaves its slot alone.
    void setSliderPixmaps(const QPixmap *groove, const QPixmap *pressedHandle, const QPixmap *handle);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_pictures[3];
};
