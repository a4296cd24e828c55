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
    // The monitors, the visitor desk, the event centre, the alarm push window
    // and resource management listen from the start (video, face captures,
    // alarms, device logins): the build-up makes them.
    window.addAreaMaker(Step::Monitors, &installVideoWall);
    window.addAreaMaker(Step::Monitors, &installMonitors);
    window.addAreaMaker(Step::EventCentre, &installVisitor);
    window.addAreaMaker(Step::EventCentre, &installProfile);
    window.addAreaMaker(Step::EventCentre, &installEventCentre);
    window.addAreaMaker(Step::EventProcessing, &installAlarmPush);
    // The resource window's "TV Wall" tab shows the wall configuration page.
    ResourceManege::setTvWallPageMaker(&makeTvWallConfigPage);
    // Its device management completes every device's first login (counts,
    // channels) for the whole client, opened or not.
    window.addAreaMaker(Step::Resources, &installResourceManage);
    window.addAreaMaker(Step::Emap, &installEmap);
    // Areas that only show what the stores and the bridge hold, and act when
    // the operator uses them, are built when first opened: the window shows
    // sooner, and each reads the present state as it is built.
    using Area = TitleWidget::Area;
    window.addAreaMakerOnFirstOpen({Area::PlayBack}, &installPlayback);
    window.addAreaMakerOnFirstOpen({Area::EventPro}, &installEventProcessing);
    window.addAreaMakerOnFirstOpen({Area::ConfigSet}, &installPlanConfig);
    window.addAreaMakerOnFirstOpen({Area::UserManage}, &installUserManagement);
    window.addAreaMakerOnFirstOpen({Area::BasicManage, Area::FileManage}, &installSystemSetup);
}
