#pragma once
// One lens row of the PTZ panel (iris, focus or zoom): a minus button, the lens
// picture standing still in the middle of a dotted line, and a plus button.
// Each button reports its press (0) and release (1).

#include <QWidget>

class PTZStatusButton;
class QSlider;

class Slider : public QWidget
{
    Q_OBJECT

public:
    explicit Slider(QWidget *parent = nullptr);

    // An empty path stands for the iris picture.
    void setHandleImage(const QString &normal, const QString &hover);
    void setSliderToolTip(const QString &toolTip);

    PTZStatusButton *plusButton() const { return m_plus; }
    PTZStatusButton *minusButton() const { return m_minus; }
    QSlider *lensSlider() const { return m_slider; }

signals:
    void plus(int on);
    void sub(int on);

public slots:
    void plusValueSlot(int on);
    void subValueSlot(int on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PTZStatusButton *m_plus = nullptr;
    PTZStatusButton *m_minus = nullptr;
    QSlider *m_slider = nullptr;
};
