#include "app/AreaMakers.h"

#include "admin/AdminAreas.h"
#include "emap/EmapArea.h"
#include "event/EventCentreArea.h"
#include "event/EventProcessingArea.h"
#include "live/MonitorAreas.h"
#include "planview/PlanConfigArea.h"
#include "planview/PushWindowMaker.h"
#include "playback/PlaybackArea.h"
#include "resource/ResourceAreaMaker.h"
#include "resource/ResourceManege.h"
#include "shell/MainWindow.h"
#include "tvwall/TvWallCfg.h"
#include "tvwall/TvWallInstall.h"
#include "visitor/ProfileArea.h"
#include "visitor/VisitorArea.h"

void registerAreaMakers(MainWindow &window)
{
    using Step = MainWindow::CreationStep;
    // One line per work area, in the order of the build-up. The wall comes
    // before the monitors: their grid pages take its page when they are made.
    window.addAreaMaker(Step::Monitors, &installVideoWall);
    window.addAreaMaker(Step::Monitors, &installMonitors);
    window.addAreaMaker(Step::EventCentre, &installVisitor);
    window.addAreaMaker(Step::EventCentre, &installProfile);
    window.addAreaMaker(Step::EventCentre, &installEventCentre);
    window.addAreaMaker(Step::Playback, &installPlayback);
    window.addAreaMaker(Step::EventProcessing, &installEventProcessing);
    window.addAreaMaker(Step::EventProcessing, &installPlanConfig);
    window.addAreaMaker(Step::EventProcessing, &installAlarmPush);
    // The resource window's "TV Wall" tab shows the wall configuration page.
    ResourceManege::setTvWallPageMaker(&makeTvWallConfigPage);
    window.addAreaMaker(Step::Resources, &installResourceManage);
    window.addAreaMaker(Step::Emap, &installEmap);
    window.addAreaMaker(Step::Administration, &installUserManagement);
    window.addAreaMaker(Step::Administration, &installSystemSetup);
}
