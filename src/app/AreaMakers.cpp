#include "app/AreaMakers.h"

#include "event/EventCentreArea.h"
#include "shell/MainWindow.h"

void registerAreaMakers(MainWindow &window)
{
    // One line per work area, in the order of the build-up:
    // window.addAreaMaker(MainWindow::CreationStep::..., &install...);
    window.addAreaMaker(MainWindow::CreationStep::EventCentre, &installEventCentre);
}
