#pragma once
// The grid page for the screenshots: a four-window grid playing, with the
// hover tool bar of one window and the live menu open over it.

#include <functional>

class QImage;
class QString;

// Needs the simulated NVR online (renderLiveWindows brings it up). False when
// a window did not start playing or the picture could not be written.
bool renderGridPage(const std::function<bool(const QImage &, const QString &)> &saveImage);
