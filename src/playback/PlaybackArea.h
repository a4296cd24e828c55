#pragma once
// Puts the playback work area into the main window.

class MainWindow;

void installPlayback(MainWindow *window);
