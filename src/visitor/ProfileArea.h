#pragma once
// Plugs the person library into the main window as its "Profile" work area.

class MainWindow;

void installProfile(MainWindow *window);
