#pragma once

#include <QWidget>

namespace VideoSurfaceAttributes {

// A widget whose handle the logic library draws into: a real native window of
// its own that Qt neither clears nor paints on screen directly.
inline void apply(QWidget *widget)
{
    widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

} // namespace VideoSurfaceAttributes
