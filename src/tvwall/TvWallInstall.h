#pragma once
// Plugs the video wall into the main window: the store is created at the
// build-up and released with the main window, and the live view's grid page
// gets its wall page.

class MainWindow;
class QWidget;

#include <memory>

class VideoWallPage;

void installVideoWall(MainWindow *window);

// What the grid page's maker makes (the first live-view area asks for it).
std::unique_ptr<VideoWallPage> makeVideoWallPage(QWidget *parent);
