#pragma once
// The administration work areas plug into the main window here.

class MainWindow;

// User management: the window created once, hidden, the main window watching its events.
void installUserManagement(MainWindow *window);
