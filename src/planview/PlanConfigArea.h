#pragma once

class MainWindow;

// Creates the plan configuration work area with the main window as parent and
// installs it as the "Plan Config" area.
void installPlanConfig(MainWindow *window);
