// The main window's wiring: the title bar, the home page, every area's own
// return and close buttons, the monitors' tours and the bridge's signals.

#include "shell/MainWindow.h"

#include "core/CCommon.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MonitorArea.h"
#include "shell/WorkAreaRules.h"

#include <algorithm>

using Area = TitleWidget::Area;

namespace {

using Slot = void (MainWindow::*)();

// Per area: the slot of its return (the title bar's turn signal and its own
// return button), its drag-out, the title bar's close and its own close button.
struct AreaSlots
{
    Area area;
    // The slots are kept as plain member pointers; the window they run on is supplied when they
    // are connected.
    Slot back;
    Slot dragOut;
    Slot titleClose; // null for the monitors: the title bar closes them through their own close
    // The user, version, basic and file areas name the same slot here as for the title bar's
    // close; the other areas that have both use two different slots.
    Slot ownClose;
};

// The areas' own signals are connected in this order; the settings window's
// return reaches the basic page before the file page.
const AreaSlots kAreaSlots[] = {
    {TitleWidget::Real1, &MainWindow::returnReal1, &MainWindow::showRealmonitor_widget1, nullptr,
     &MainWindow::closeReal1_widget},
    {TitleWidget::Real2, &MainWindow::returnReal2, &MainWindow::showRealmonitor_widget2, nullptr,
     &MainWindow::closeReal2_widget},
    {TitleWidget::Real3, &MainWindow::returnReal3, &MainWindow::showRealmonitor_widget3, nullptr,
     &MainWindow::closeReal3_widget},
    {TitleWidget::Real4, &MainWindow::returnReal4, &MainWindow::showRealmonitor_widget4, nullptr,
     &MainWindow::closeReal4_widget},
    {TitleWidget::EventCenter, &MainWindow::returnEventCenter, &MainWindow::showEventCenter_widget,
     &MainWindow::closeEventCenter, &MainWindow::closeEventCenter_widget},
    {TitleWidget::PlayBack, &MainWindow::returnPlayback, &MainWindow::showPlayback_widget, &MainWindow::closePlayBack,
     &MainWindow::closePlayBack_widget},
    {TitleWidget::EventPro, &MainWindow::returnEventDeal, &MainWindow::showEventDealwith_widget,
     &MainWindow::closeEventDeal, &MainWindow::closeEventPro_widget},
    {TitleWidget::ConfigSet, &MainWindow::returnPlanConfig, &MainWindow::showPlanConfig_widget,
     &MainWindow::closePlanConfig, &MainWindow::closePlanConfig_widget},
    {TitleWidget::ResManage, &MainWindow::returnResManage, &MainWindow::showResourceManage_widget,
     &MainWindow::closeResourceManage, &MainWindow::closeResManage_widget},
    {TitleWidget::UserManage, &MainWindow::returnUserManage, &MainWindow::showUserManage_widget,
     &MainWindow::closeUserManager, &MainWindow::closeUserManager},
    {TitleWidget::VistorSys, &MainWindow::returnVisitorSys, &MainWindow::showVisitorSys_widget,
     &MainWindow::closeVistorSlot, &MainWindow::closeVisitorSys_widget},
    {TitleWidget::Profile, &MainWindow::returnProfile, &MainWindow::showProfileSys_widget,
     &MainWindow::closeProfileSlot, &MainWindow::closeProfile_widget},
    {TitleWidget::VersionManage, &MainWindow::returnVersionManage, &MainWindow::showVersionSetup_widget,
     &MainWindow::closeVersionInfo, &MainWindow::closeVersionInfo},
    {TitleWidget::BasicManage, &MainWindow::returnBasicManage, &MainWindow::showBasicSetup_widget,
     qOverload<>(&MainWindow::closeSystemConfig), qOverload<>(&MainWindow::closeSystemConfig)},
    {TitleWidget::FileManage, &MainWindow::returnFileManage, &MainWindow::showFileSetup_widget,
     &MainWindow::closeFileConfig, &MainWindow::closeFileConfig},
};

using HomeSignal = void (HomeWidget::*)();
// Pairs each signal of the home page with the slot it starts. initConnections walks the whole
// table, so a new entry needs no further wiring. Neither side takes arguments; an overloaded slot
// would have to be picked with qOverload, as the table above does for closeSystemConfig.
const std::pair<HomeSignal, Slot> kHomeSlots[] = {
    {&HomeWidget::showRealMonitorDlg, &MainWindow::showReal},
    {&HomeWidget::showEventCenterDlg, &MainWindow::showEventCenter},
    {&HomeWidget::showRecordPlaybackDlg, &MainWindow::showPlayback},
    {&HomeWidget::showEventDealwithDlg, &MainWindow::showEventDeal},
    {&HomeWidget::showPlanningConfigDlg, &MainWindow::showPlanConfig},
    {&HomeWidget::showResourseConfigDlg, &MainWindow::showResourceManage},
    {&HomeWidget::showVistorDlg, &MainWindow::showVistorDlgSlot},
    {&HomeWidget::showProfileDlg, &MainWindow::showProfileDlgSlot},
    {&HomeWidget::showUserManageDlg, &MainWindow::showUserManageDlg},
    {&HomeWidget::showBasicSetupDlg, &MainWindow::showBasicSetupDlg},
    {&HomeWidget::showFileSetupDlg, &MainWindow::showFileSetupDlg},
    {&HomeWidget::showVersionSetupDlg, &MainWindow::showVersionSetupDlg},
    {&HomeWidget::onClickedTotal, &MainWindow::onSlotClickedTotal},
    {&HomeWidget::onClickedAlarm, &MainWindow::onSlotClickedAlarm},
    {&HomeWidget::onClickedImportant, &MainWindow::onSlotClickedImportant},
    {&HomeWidget::onClickedNormal, &MainWindow::onSlotClickedNormal},
    {&HomeWidget::onClickedNotice, &MainWindow::onSlotClickedNotice},
    {&HomeWidget::onClickedShutPopup, &MainWindow::onSlotClickedShutPopup},
};

} // namespace

// Wires the return and close buttons inside one area, as opposed to those in the title bar. The
// slots come from the table, so an area without an entry there is left unwired. The area has to
// exist by the time of the call: a monitor that is still null is passed over and needs another
// call once it is built.
void MainWindow::connectAreaButtons(Area area)
{
    const auto entry = std::find_if(std::begin(kAreaSlots), std::end(kAreaSlots),
                                    [area](const AreaSlots &candidate) { return candidate.area == area; });
    if (entry == std::end(kAreaSlots))
        return;
    // Copied out of the entry so that the handlers below hold the slots by value.
    const Slot back = entry->back;
    const Slot ownClose = entry->ownClose;
    // Relies on the four monitor values following one another in the enum, because their distance
    // from Real1 is the array index: Real3 minus Real1 is 2, which gives m_monitors[2].
    if (area >= TitleWidget::Real1 && area <= TitleWidget::Real4) {
        if (MonitorArea *monitor = m_monitors[area - TitleWidget::Real1]) {
            monitor->onReturnToWidget(this, [this, back] { (this->*back)(); });
            monitor->onCloseWindow(this, [this, ownClose] { (this->*ownClose)(); });
        }
        // Leaves even when the monitor is null, so a monitor never reaches the wiring for the
        // other areas below.
        return;
    }
    // The handlers capture the window and the slot but not this reference, so they do not depend
    // on the entry staying where it is.
    const WorkArea &workArea = m_areas[area];
    workArea.connectSignal(workArea.returnToWidget, this, [this, back] { (this->*back)(); });
    workArea.connectSignal(workArea.closeWindow, this, [this, ownClose] { (this->*ownClose)(); });
}

// Needs the title bar, the home page and the monitors that exist from the start to be in place. It
// must run once only: Qt does not merge repeated connections, so after a second run each click
// would start its slot twice.
void MainWindow::initConnections()
{
    TitleWidget *title = titleWidget;
    connect(title, &TitleWidget::turnHome, this, &MainWindow::showHome);
    connect(title, &TitleWidget::turnEmap, this, &MainWindow::showEmap);
    for (const AreaSlots &entry : kAreaSlots) {
        // Looks up the title bar's three signals for this area: turn, drag-out and close.
        const TitleWidget::AreaSignals titleSignals = TitleWidget::areaSignals(entry.area);
        connect(title, titleSignals.turn, this, entry.back);
        connect(title, titleSignals.dragOut, this, entry.dragOut);
        // Null for the monitors, whose close signal is connected in the next loop instead.
        if (entry.titleClose)
            connect(title, titleSignals.close, this, entry.titleClose);
    }
    // The title bar's close asks the monitor to close as if its own button had been pressed, so
    // both ways end in the ownClose slot that connectAreaButtons attaches. The handler keeps the
    // plain pointer, so the monitor must live as long as this connection.
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (MonitorArea *monitor = m_monitors[n - 1])
            connect(title, TitleWidget::areaSignals(monitorArea(n)).close, this, [monitor] { monitor->requestClose(); });
    }

    connect(title, &TitleWidget::logout, this, &MainWindow::logout);
    connect(title, &TitleWidget::help, this, &MainWindow::help);
    connect(title, &TitleWidget::lockScreen, this, &MainWindow::lockScreen);
    connect(title, &TitleWidget::showMin, this, &MainWindow::showMinimized);
    connect(title, &TitleWidget::showFullScreen, this, &MainWindow::maximizeWindow);
    connect(title, &TitleWidget::showNormal, this, &MainWindow::normalizeWindow);
    connect(title, &TitleWidget::closeWidget, this, &MainWindow::closeApp);
    connect(title, &TitleWidget::showSkinChooser, this, &MainWindow::showSkinChooser);
    // Runs the other way from the connections above: the window sends the language change and the
    // title bar receives it.
    connect(this, &MainWindow::signalTranslateLanguage, title, &TitleWidget::translateLanguage);

    // Each area's own return and close buttons; an area built on its first
    // opening is wired then.
    for (const AreaSlots &entry : kAreaSlots)
        connectAreaButtons(entry.area);
    // Each handler captures its own copy of n, so monitor 3 calls the tour slots with 3, and they
    // turn that into index 2. Monitors that do not exist are skipped.
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        MonitorArea *monitor = m_monitors[n - 1];
        if (!monitor)
            continue;
        monitor->onPlanViewDoubleClicked(this, [this, n](const QString &key) { playPlanViewSlot(n, key); });
        monitor->onPollingSignal(this, [this, n](bool on) { pollingRealSlot(n, on); });
    }

    HomeWidget *home = homeWidget;
    for (const auto &entry : kHomeSlots)
        connect(home, entry.first, this, entry.second);
    // The bottom bar and the dashboard are parts of the home page, yet each is connected to the
    // language signal directly rather than through the page.
    connect(this, &MainWindow::signalTranslateLanguage, home->bottomBar(), &BottomWidget::translateLanguage);
    connect(this, &MainWindow::signalTranslateLanguage, home->dashboard(), &ContentWidget::translateLanguage);

    // The window is the receiver or context of the connections from the bridge, so Qt removes them
    // when the window is destroyed, even if the bridge lives on.
    CCommon *bridge = CCommon::Instance();
    // This signal and the next two keep running tours in step with the plans: an unchecked plan
    // stops where it runs, a deletion stops every tour, and a changed plan starts again with its
    // new split.
    connect(bridge, &CCommon::planviewCheckStateSignal, this, &MainWindow::planviewCheckStateSet);
    connect(bridge, &CCommon::delPlanViewSignal, this, &MainWindow::delPlanViewSlot);
    connect(bridge, &CCommon::modifyPlanviewSuccessSignal, this, &MainWindow::modifyPlanviewSuccessSlot);
    // Deleting a device goes further than the notice below: it also removes the device from the
    // tours and from the stored plans.
    connect(bridge, &CCommon::signalDeleteDevice, this, &MainWindow::deleteDeviceSlot);
    connect(bridge, &CCommon::signalDeviceNotice, this, &MainWindow::ReceiveNotice);
    // The window is hidden before the logout signal goes out, so whatever answers that signal
    // directly finds it already off the screen.
    connect(bridge, &CCommon::signalAppReboot, this, [this] {
        hide();
        emit MainWidgetLogout();
    });
    // Areas below the shell hear of the exit through the bridge.
    connect(this, &MainWindow::exitApp, bridge, &CCommon::signalAppExit);
    connect(bridge, &CCommon::fullScreenSignal, this, &MainWindow::fullScreenSlot);
    connect(bridge, &CCommon::signalUserLevelChanged, this, &MainWindow::applyUserRights);
}
