#pragma once
// The players for the screenshots: the player dialog on a recording the
// simulator wrote, and the alarm record pane playing around an alarm.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture. Needs the simulated NVR (device 1)
// online; returns false when nothing was drawn.
bool renderPlayers(const std::function<bool(QWidget *, const QString &)> &save);
