#pragma once
// The live view's pieces for the screenshots: a window playing a simulated
// channel with its tool bar, a window with its notice, the zoom window, and a
// nine-window grid playing.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture. Returns false when the simulated
// device did not come online or nothing was drawn.
bool renderLiveWindows(const std::function<bool(QWidget *, const QString &)> &save);

// A nine-window grid playing the simulated NVR's channels, with the flux label
// and the tool bar shown. False when a window did not start playing.
bool renderLiveGrid(const std::function<bool(QWidget *, const QString &)> &save);
