#pragma once
// The views whose texts must show whole, at the main window's default size
// (1024 x 780, so a work area of 1024 x 690): Monitor 1 with its PTZ panel on
// the preset and the tour page and with a selected device-tree row, the
// playback page with either search tab, and a dialog that no window manager
// placed, drawn on the screen area it opened on.

#include <functional>

class QImage;
class QString;
class QWidget;

// Needs Monitor 1's channels (renderMonitor adds them).
bool renderLayoutViews(const std::function<bool(QWidget *, const QString &)> &save,
                       const std::function<bool(const QImage &, const QString &)> &saveImage);
