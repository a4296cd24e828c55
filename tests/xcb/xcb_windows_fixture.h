#pragma once
// The X server's own view of a client's windows: which exist, which are mapped
// and how siblings are stacked. What the display shows follows from these,
// whatever Qt believes about its widgets. Needs a display (xvfb-run, xcb).

#include <QVector>
#include <QtGlobal>

namespace XcbWindows {

using Window = quint32;

// The window's children, bottom of the stack first; empty if it has none or is unknown.
QVector<Window> children(Window window);
// The window's parent on the server; 0 if unknown.
Window parent(Window window);
// Whether the window and all its ancestors are mapped.
bool isViewable(Window window);
// Whether `upper` lies above `lower` on the display: they, or the ancestors
// through which they meet under a common window, are siblings and `upper`'s
// comes later in that window's stack (a window lies above its own ancestors).
bool isStackedAbove(Window upper, Window lower);
// What a window manager sends for its close (the title bar's close, Alt+F4):
// the WM_DELETE_WINDOW message of WM_PROTOCOLS to the window. True once sent.
bool askToClose(Window window);

} // namespace XcbWindows
