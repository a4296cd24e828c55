#pragma once
// Sizes and placement shared by the two search panels.

#include <QVector>

class QWidget;

namespace SearchPanelLayout {

constexpr int kPanelHeight = 640;

// The panel's height: the desktop's while the playback page sits inside a
// full-screen main window, else kPanelHeight.
int panelHeight(bool insideFullScreen, int desktopHeight);
// The sections' heights: (height - 12) split in eighths, each cut to whole pixels.
QVector<int> sectionHeights(int height, const QVector<int> &eighths);
// Whether the playback page sits inside a full-screen main window.
bool insideFullScreenMainWindow();
int desktopHeight();
// Moves a window so that it is centred over the main window (else over the
// window of `owner`).
void centreOverMainWindow(QWidget *window, QWidget *owner);

} // namespace SearchPanelLayout
