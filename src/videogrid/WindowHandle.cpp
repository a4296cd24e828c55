/*
 * Narrows a widget's WId to an int, logging and returning 0 when it lies above the int maximum.
 */
#include "videogrid/WindowHandle.h"

#include "videogrid/VideoGridLogging.h"

#include <limits>

namespace WindowHandle {

int of(QWidget *widget)
{
    if (!widget)
        return 0;
    // winId() creates the native window if the widget has none yet.
    const WId id = widget->winId();
    if (id > WId(std::numeric_limits<int>::max())) {
        qCWarning(lcVideoGrid) << "native window handle" << id << "does not fit the library's handle field";
        return 0;
    }
    return int(id);
}

} // namespace WindowHandle
