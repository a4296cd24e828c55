#pragma once
// The plan configuration area for the screenshots: the view-plan tiles, the
// view-plan editor with bound channels, and the Event Plan table.

#include <functional>

class QString;
class QWidget;

// Needs the simulated NVR online with its channels (renderMonitor adds them).
bool renderPlanViewPages(const std::function<bool(QWidget *, const QString &)> &save);
