#pragma once
// Monitor 1 for the screenshots: four playing windows beside the device tree,
// and once more with the PTZ tab in front.

#include <functional>

class QString;
class QWidget;

// Needs the simulated NVR online (renderLiveWindows brings it up).
bool renderMonitor(const std::function<bool(QWidget *, const QString &)> &save);
