#include "app/AreaMakers.h"

#include "admin/AdminAreas.h"
#include "plan/PushWindowMaker.h"
#include "shell/MainWindow.h"

void registerAreaMakers(MainWindow &window)
{
    // One line per work area, in the order of the build-up:
    // window.addAreaMaker(MainWindow::CreationStep::..., &install...);
    Q_UNUSED(window);
    window.addAreaMaker(MainWindow::CreationStep::Administration, &installUserManagement);
    window.addAreaMaker(MainWindow::CreationStep::Administration, &installSystemSetup);
    window.addAreaMaker(MainWindow::CreationStep::EventProcessing, &installAlarmPush);
}
