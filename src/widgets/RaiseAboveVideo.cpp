/*
 * Raises a widget within Qt, then its native window if one exists.
 */
#include "widgets/RaiseAboveVideo.h"

#include <QWidget>
#include <QWindow>

void raiseAboveVideo(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->raise();
    if (QWindow *own = overlay->windowHandle())
        own->raise();
}
