#include "widgets/SinglePressButton.h"

#include <QMouseEvent>

void SinglePressButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's handler would take it for a press, and the release after it for a click.
    event->accept();
}
