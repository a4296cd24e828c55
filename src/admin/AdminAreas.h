#pragma once
// The administration work areas plug into the main window here.

class MainWindow;

// User management: the window created once, hidden, the main window watching its events.
void installUserManagement(MainWindow *window);

// System setup: one window for the basic page and the file page, opened on the
// page asked for; it asks for the user-management right.
void installSystemSetup(MainWindow *window);
