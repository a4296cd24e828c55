#pragma once
// The alarm push window for the screenshots: a plan of six linked channels of
// the simulated NVR playing, with its event details.

#include <functional>

class QString;
class QWidget;

bool renderPushWindow(const std::function<bool(QWidget *, const QString &)> &save);
