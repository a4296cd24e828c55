/*
 * Creates the e-map page and hands it to the main window.
 */
#include "emap/EmapArea.h"

#include "emap/EMapMainWidget.h"

#include "shell/MainWindow.h"

void installEmap(MainWindow *window)
{
    window->installEmap(new EMapMainWidget(window));
}
