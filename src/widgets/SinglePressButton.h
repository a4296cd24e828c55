#pragma once
// A push button that a double click presses once. The second press of a
// double click is not a second press: the first one may have removed the
// row the button stood on, and the button now under the pointer is another
// row's.

#include <QPushButton>

class SinglePressButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
