#pragma once
// Where a top-level window opens that nobody has placed. Without a window
// manager such a window would open in the screen's top left corner; instead
// it opens in the middle of the free area of its parent's screen.

#include <QRect>

class QWidget;

namespace WindowPlacement {

// The free area (without panels) of the screen the window's parent shows on;
// for a window without parent the screen of the active window, else the primary one.
QRect parentScreenArea(const QWidget *window);

// Where a window of this frame size lies in the middle of the area, kept inside it
// where it fits.
QPoint centredIn(const QRect &area, const QSize &frame);

// Centres the window at its first show unless it was placed before (moved by its
// owner, or a stored position); later shows keep where the operator left it.
void centreOnFirstShow(QWidget *window);

} // namespace WindowPlacement
