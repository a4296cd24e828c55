#include "app/AreaMakers.h"

#include "emap/EmapArea.h"
#include "shell/MainWindow.h"

void registerAreaMakers(MainWindow &window)
{
    // One line per work area, in the order of the build-up:
    // window.addAreaMaker(MainWindow::CreationStep::..., &install...);
    window.addAreaMaker(MainWindow::CreationStep::Emap, &installEmap);
}
