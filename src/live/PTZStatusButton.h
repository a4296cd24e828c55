#pragma once
// A lens button that acts while held: it reports the left button's press (0)
// and release (1) and never takes the push button's own click path.

#include <QPushButton>

class PTZStatusButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PTZStatusButton(QWidget *parent = nullptr);

signals:
    void clicked(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
