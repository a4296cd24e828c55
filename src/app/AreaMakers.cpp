#include "app/AreaMakers.h"

#include "live/MonitorAreas.h"
#include "planview/PlanConfigArea.h"
#include "shell/MainWindow.h"

void registerAreaMakers(MainWindow &window)
{
    // One line per work area, in the order of the build-up:
    // window.addAreaMaker(MainWindow::CreationStep::..., &install...);
    window.addAreaMaker(MainWindow::CreationStep::Monitors, &installMonitors);
    window.addAreaMaker(MainWindow::CreationStep::EventProcessing, &installPlanConfig);
}
