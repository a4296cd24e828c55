#pragma once
// The PTZ panel for the screenshots: its preset page and its tour page with the
// steps of a path, on a channel of the simulated NVR.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture; false when a picture was not written.
bool renderPtzPanel(const std::function<bool(QWidget *, const QString &)> &save);
