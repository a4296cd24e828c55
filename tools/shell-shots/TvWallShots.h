#pragma once
// The video wall for the screenshots: the live view's wall page driving the
// simulated decoder, with a view plan and single channels on its windows.

#include <functional>

class QString;
class QWidget;

// Needs the simulated NVR online (renderLiveWindows brings it up).
bool renderTvWall(const std::function<bool(QWidget *, const QString &)> &save);

// The configuration page's tiles and the wall wizard on its decoder step.
bool renderTvWallConfig(const std::function<bool(QWidget *, const QString &)> &save);
