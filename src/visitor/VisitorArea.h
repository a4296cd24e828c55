#pragma once
// Plugs the visitor desk into the main window as its "Visitor" work area.

class MainWindow;

void installVisitor(MainWindow *window);
