#pragma once
// Puts the e-map page into the main window's stacked page.

class MainWindow;

void installEmap(MainWindow *window);
