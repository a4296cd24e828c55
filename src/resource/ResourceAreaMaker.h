#pragma once
// Puts the resource management window into the main window at its build-up step.

class MainWindow;

void installResourceManage(MainWindow *window);
