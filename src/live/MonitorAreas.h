#pragma once

class MainWindow;

// Creates the four live-view work areas with the main window as parent and
// hands them over as monitors 1 to 4.
void installMonitors(MainWindow *window);
