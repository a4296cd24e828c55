#pragma once

class MainWindow;

// Registers the maker of every work area built into this program with the main
// window, before its build-up runs. Each subsystem offers one install function
// that creates its areas with the main window as parent and installs them.
void registerAreaMakers(MainWindow &window);
