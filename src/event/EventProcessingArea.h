#pragma once
// Puts the event processing window into the main window as the "EventPro"
// work area, and lets the event centre's Handle reach it.

class MainWindow;

void installEventProcessing(MainWindow *window);
