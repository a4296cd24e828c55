#include "app/AreaMakers.h"

#include "event/EventCentreArea.h"
#include "playback/PlaybackArea.h"
#include "shell/MainWindow.h"
#include "tvwall/TvWallInstall.h"
#include "visitor/ProfileArea.h"
#include "visitor/VisitorArea.h"

void registerAreaMakers(MainWindow &window)
{
    // One line per work area, in the order of the build-up:
    // window.addAreaMaker(MainWindow::CreationStep::..., &install...);
    window.addAreaMaker(MainWindow::CreationStep::Playback, &installPlayback);
    window.addAreaMaker(MainWindow::CreationStep::Monitors, &installVideoWall);
    window.addAreaMaker(MainWindow::CreationStep::EventCentre, &installVisitor);
    window.addAreaMaker(MainWindow::CreationStep::EventCentre, &installProfile);
    window.addAreaMaker(MainWindow::CreationStep::EventCentre, &installEventCentre);
}
