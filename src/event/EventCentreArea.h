#pragma once
// Puts the event centre into the main window: creates it with the main window
// as parent and installs it as the "EventCenter" work area.

class MainWindow;

void installEventCentre(MainWindow *window);
