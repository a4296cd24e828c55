#pragma once
// The live view's pieces for the screenshots: a window playing a simulated
// channel with its tool bar, a window with its notice, and the zoom window.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture. Returns false when the simulated
// device did not come online or nothing was drawn.
bool renderLiveWindows(const std::function<bool(QWidget *, const QString &)> &save);
