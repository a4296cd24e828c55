// The main window's work areas: where each one is created, the wiring, and
// the protocol they share (open, drag out, return, close).

#include "shell/MainWindow.h"

#include "core/CCommon.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MonitorArea.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/ToolButton.h"
#include "shell/VersionWidget.h"
#include "shell/WorkAreaRules.h"
#include "widgets/YMessageBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

using Area = TitleWidget::Area;

namespace {

// Gives the area that detached windows are positioned in. virtualGeometry() spans the whole
// virtual desktop, not just the primary screen. primaryScreen() can be null when no screen is
// attached, and a fixed 1024 x 768 rectangle then keeps the position calculation going.
QRect wholeDesktop()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// Areas created in the first five creation steps are laid out for the wide
// layout before they are first shown.
void placeWideArea(QWidget *area)
{
    // The pointer is null when no maker installed this area, so each creation step can call this
    // without asking first.
    if (area)
        area->setGeometry(0, 0, 1220, 670);
}

} // namespace

// ---- Creation: one place per work area, in the order of the build-up

void MainWindow::installArea(Area area, const WorkArea &workArea)
{
    // The table entry is overwritten, so a second install for the same area replaces its widget
    // and hooks. Install before initConnections() runs: it reads the returnToWidget and
    // closeWindow hooks from the table at that moment, and an area added later would have no
    // working return or close button.
    m_areas[area] = workArea;
    if (workArea.widget && area != TitleWidget::Profile)
        workArea.widget->installEventFilter(this);
}

// Monitor numbers are 1-based everywhere in this code while m_monitors is 0-based, so monitor 1
// lands in slot 0 and monitor 4 in slot 3. The number is not range-checked. A null area is
// accepted and leaves the slot empty, which the loops over the monitors skip.
void MainWindow::installMonitor(int monitor, MonitorArea *area)
{
    m_monitors[monitor - 1] = area;
    if (area)
        area->setMonitorIndex(monitor);
    // Monitor 1 keeps its keys (its grid uses them).
    if (area && monitor > 1)
        area->areaWidget()->installEventFilter(this);
}

void MainWindow::installEmap(QWidget *emap)
{
    // Just stores the pointer. Size and event filter are applied by createEmap() once the makers
    // of its step have run.
    emapWidget = emap;
}

void MainWindow::setAreaMaker(CreationStep step, AreaMaker maker)
{
    // insert() replaces the whole list of the step, so makers added earlier with addAreaMaker()
    // are dropped. To combine both calls, set first and add afterwards.
    m_areaMakers.insert(step, {std::move(maker)});
}

void MainWindow::addAreaMaker(CreationStep step, AreaMaker maker)
{
    m_areaMakers[step].append(std::move(maker));
}

void MainWindow::runAreaMaker(CreationStep step)
{
    // The loop runs over a copy of the list. A maker that registers another one for the same step
    // therefore cannot disturb the iteration, and the new one has to wait for the next run. For a
    // step without makers value() returns an empty list and nothing happens.
    const QVector<AreaMaker> makers = m_areaMakers.value(step);
    for (const AreaMaker &maker : makers)
        maker(this);
}

// Runs the makers, then configures whatever monitors they installed in separate passes, so each
// pass is finished for all monitors before the next begins. Any subset of the four may be present;
// with none at all the method stops after the makers.
void MainWindow::createMonitors()
{
    runAreaMaker(CreationStep::Monitors);
    // The live view puts its four monitors in here (installMonitor 1..4),
    // each given its index right after its creation.
    bool any = false;
    for (MonitorArea *monitor : m_monitors)
        any = any || monitor;
    if (!any)
        return;
    // The type is the 1-based number and is set on every monitor before the first splitScreen()
    // call.
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (m_monitors[n - 1])
            m_monitors[n - 1]->setRealtimeMonitorType(n);
    }
    for (MonitorArea *monitor : m_monitors) {
        if (!monitor)
            continue;
        // The 64-way split is an intermediate state: the next loop takes each monitor to 4
        // windows, which is the layout it is left in.
        monitor->splitScreen(64);
        monitor->setSelectedWnd(1);
    }
    // The texts are translated when this method runs, not at each language change. The array has
    // four entries and is indexed by n - 1, so raising MonitorCount means extending it as well.
    const QString titles[4] = {tr("Monitor 1"), tr("Monitor 2"), tr("Monitor 3"), tr("Monitor 4")};
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (!m_monitors[n - 1])
            continue;
        m_monitors[n - 1]->splitScreen(4);
        m_monitors[n - 1]->setTitleText(titles[n - 1]);
    }
    // Hands each grid to the shared CCommon object under its 1-based monitor number. A missing
    // monitor is not registered at all, rather than registered as null.
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (m_monitors[n - 1])
            CCommon::Instance()->setMonitorPlanViewGrid(n, m_monitors[n - 1]->planViewGrid());
    }
}

void MainWindow::createEventCenterAreas()
{
    // Visitor registration (hidden), the person library (invisible) and the
    // event centre.
    runAreaMaker(CreationStep::EventCentre);
    for (Area area : {TitleWidget::VistorSys, TitleWidget::Profile, TitleWidget::EventCenter})
        placeWideArea(m_areas[area].widget);
}

void MainWindow::createPlaybackArea()
{
    runAreaMaker(CreationStep::Playback);
    placeWideArea(m_areas[TitleWidget::PlayBack].widget);
}

void MainWindow::createEventDealAreas()
{
    // Event processing, then plan configuration.
    runAreaMaker(CreationStep::EventProcessing);
    for (Area area : {TitleWidget::EventPro, TitleWidget::ConfigSet})
        placeWideArea(m_areas[area].widget);
}

void MainWindow::createResourceArea()
{
    runAreaMaker(CreationStep::Resources);
    placeWideArea(m_areas[TitleWidget::ResManage].widget);
}

void MainWindow::createEmap()
{
    // The electronic map: page 1, never detached.
    runAreaMaker(CreationStep::Emap);
    if (emapWidget) {
        placeWideArea(emapWidget);
        emapWidget->installEventFilter(this);
    }
}

void MainWindow::createAdminAreas()
{
    // User management and the settings window (basic page 0, file page 1),
    // before the version page.
    runAreaMaker(CreationStep::Administration);
    // The main window is the parent, so Qt deletes the page together with it. The lambdas below
    // capture this and read versionWidget when they are called, so the member has to keep pointing
    // at the live page.
    versionWidget = new VersionWidget(this);
    WorkArea version;
    version.widget = versionWidget;
    // The area's signals are wrapped as hooks here and connected later by initConnections(), which
    // lets the shared wiring handle widgets of different classes. No setScreenUpdatesEnabled hook
    // is given, so afterMove() starts no redraw timer for this area.
    version.returnToWidget = WorkArea::signalHook(versionWidget, &VersionWidget::returnToWidget);
    version.closeWindow = WorkArea::signalHook(versionWidget, &VersionWidget::closeWindow);
    version.setDragoutMode = [this] { versionWidget->setDragoutMode(); };
    version.setEmbeddedMode = [this] { versionWidget->setEmbeddedMode(); };
    version.isDragoutMode = [this] { return versionWidget->isDragoutMode(); };
    version.afterOpen = [this] { versionWidget->show(); };
    installArea(TitleWidget::VersionManage, version);
}

// Sets every entry to its current state, enabling as well as disabling, so it can be run again
// after the user's rights change. Without a CCommon instance the rights count as 0, meaning that
// no right bit is held.
void MainWindow::disableMissingEntries()
{
    // An entry is live when its area exists and the logged-in user has its right.
    const int rights = CCommon::hasInstance() ? CCommon::Instance()->getUserLevel() : 0;
    const auto allowed = [this, rights](Area area) { return userMayOpen(rights, area); };
    ContentWidget *dashboard = homeWidget->dashboard();
    const bool anyMonitor = m_monitors[0] || m_monitors[1] || m_monitors[2] || m_monitors[3];
    // One tile stands for all four monitors: a single installed monitor is enough to enable it,
    // and the right for Real1 decides for the whole live view.
    dashboard->businessTile(ContentWidget::MonitorTile)->setEnabled(anyMonitor && allowed(TitleWidget::Real1));
    const std::pair<ContentWidget::BusinessTile, Area> business[] = {
        {ContentWidget::EventTile, TitleWidget::EventCenter},   {ContentWidget::PlaybackTile, TitleWidget::PlayBack},
        {ContentWidget::HandleTile, TitleWidget::EventPro},     {ContentWidget::PlanningTile, TitleWidget::ConfigSet},
        {ContentWidget::ResourceTile, TitleWidget::ResManage},  {ContentWidget::VisitorsTile, TitleWidget::VistorSys},
        {ContentWidget::ProfileTile, TitleWidget::Profile},
    };
    for (const auto &entry : business)
        dashboard->businessTile(entry.first)->setEnabled(m_areas[entry.second].exists() && allowed(entry.second));
    const std::pair<ContentWidget::ToolkitTile, Area> toolkit[] = {
        {ContentWidget::UserTile, TitleWidget::UserManage},
        {ContentWidget::BasicTile, TitleWidget::BasicManage},
        {ContentWidget::FileTile, TitleWidget::FileManage},
        {ContentWidget::VersionTile, TitleWidget::VersionManage},
    };
    for (const auto &entry : toolkit)
        dashboard->toolkitTile(entry.first)->setEnabled(m_areas[entry.second].exists() && allowed(entry.second));
    // The map has no entry with a widget in m_areas, so its existence is read from emapWidget
    // instead of exists().
    titleWidget->navigationButton(TitleWidget::Emap)->setEnabled(emapWidget != nullptr && allowed(TitleWidget::Emap));
}

// Reacts to a change of the user level: closes every open area the new rights no longer cover,
// then refreshes the entries. It uses userMayOpen() instead of checkRight(), so the user gets no
// message box for each area that is closed.
void MainWindow::applyUserRights()
{
    // The level can change before the window is complete, and disableMissingEntries() needs the
    // home page's dashboard.
    if (!m_built || !homeWidget)
        return;
    const int rights = CCommon::hasInstance() ? CCommon::Instance()->getUserLevel() : 0;
    // A snapshot taken before the loop, because closing an area removes its entry from the title
    // bar.
    const QList<Area> open = titleWidget->openAreas();
    for (int index = 0; index < TitleWidget::AreaCount; ++index) {
        const Area area = Area(index);
        if (userMayOpen(rights, area))
            continue;
        // Both tests are needed. detachArea() takes the area off the title bar, so a dragged-out
        // event centre is missing from the list and is found through m_dragout alone.
        if (!open.contains(area) && !m_dragout[area])
            continue;
        if (area >= TitleWidget::Real1 && area <= TitleWidget::Real4) {
            // Goes through the monitor's own close request, the same route as the title bar's
            // close signal, instead of calling closeMonitorWidget() directly.
            if (MonitorArea *monitor = m_monitors[area - TitleWidget::Real1])
                monitor->requestClose();
        } else if (area == TitleWidget::Emap) {
            // The map is never a window of its own, so leaving its page is all the closing it
            // needs.
            showHome();
            titleWidget->setHomeSelected();
        } else if (m_areas[area].exists()) {
            closeAreaPlain(area);
        }
    }
    // Covers the map being the visible page without being reported as an open area. Index 1 is its
    // fixed place in the stack.
    if (!WorkAreaRules::hasRight(rights, WorkAreaRules::Emap) && emapWidget && stackedWidget->currentIndex() == 1) {
        showHome();
        titleWidget->setHomeSelected();
    }
    disableMissingEntries();
}

// ---- Wiring

namespace {

using Slot = void (MainWindow::*)();

// Per area: the slot of its return (the title bar's turn signal and its own
// return button), its drag-out, the title bar's close and its own close button.
struct AreaSlots
{
    // Selects both the title bar's signals and the area's own hooks or monitor, so each row wires
    // one area completely. An area without a row would get no drag-out, return or close handling.
    Area area;
    Slot back;
    Slot dragOut;
    Slot titleClose; // null for the monitors: the title bar closes them through their own close
    // Four rows (user management, version, basic and file settings) use one slot for both kinds of
    // closing. The other non-monitor rows keep two, because their title-bar close and own close do
    // different work.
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
// Both sides are argument-free member pointers, so a new home page entry needs just one more row
// here; the loop in initConnections() connects whatever is listed.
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

// Call once, after the creation steps. It connects what is installed at that moment and skips
// missing monitors, and a second call would make every connection twice, so each click would run
// its slot twice.
void MainWindow::initConnections()
{
    TitleWidget *title = titleWidget;
    connect(title, &TitleWidget::turnHome, this, &MainWindow::showHome);
    connect(title, &TitleWidget::turnEmap, this, &MainWindow::showEmap);
    for (const AreaSlots &entry : kAreaSlots) {
        const TitleWidget::AreaSignals titleSignals = TitleWidget::areaSignals(entry.area);
        connect(title, titleSignals.turn, this, entry.back);
        connect(title, titleSignals.dragOut, this, entry.dragOut);
        if (entry.titleClose)
            connect(title, titleSignals.close, this, entry.titleClose);
    }
    // Supplies the close connection left out above for rows with a null titleClose. The lambda
    // holds the plain monitor pointer, so a monitor must not be deleted while the title bar can
    // still emit this signal.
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
    connect(this, &MainWindow::signalTranslateLanguage, title, &TitleWidget::translateLanguage);

    // Each area's own return and close buttons.
    for (const AreaSlots &entry : kAreaSlots) {
        // The member pointers are copied into locals so that the lambdas own their copies and do
        // not refer to the loop variable.
        const Slot back = entry.back;
        const Slot ownClose = entry.ownClose;
        if (entry.area >= TitleWidget::Real1 && entry.area <= TitleWidget::Real4) {
            if (MonitorArea *monitor = m_monitors[entry.area - TitleWidget::Real1]) {
                monitor->onReturnToWidget(this, [this, back] { (this->*back)(); });
                monitor->onCloseWindow(this, [this, ownClose] { (this->*ownClose)(); });
            }
            // Monitors deliver their signals through MonitorArea, so the hooks in m_areas are not
            // consulted for them.
            continue;
        }
        const WorkArea &area = m_areas[entry.area];
        area.connectSignal(area.returnToWidget, this, [this, back] { (this->*back)(); });
        area.connectSignal(area.closeWindow, this, [this, ownClose] { (this->*ownClose)(); });
    }
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        MonitorArea *monitor = m_monitors[n - 1];
        if (!monitor)
            continue;
        // The number is captured by value, so one slot serves all monitors and still learns which
        // one sent the signal.
        monitor->onPlanViewDoubleClicked(this, [this, n](const QString &key) { playPlanViewSlot(n, key); });
        monitor->onPollingSignal(this, [this, n](bool on) { pollingRealSlot(n, on); });
    }

    HomeWidget *home = homeWidget;
    for (const auto &entry : kHomeSlots)
        connect(home, entry.first, this, entry.second);
    connect(this, &MainWindow::signalTranslateLanguage, home->bottomBar(), &BottomWidget::translateLanguage);
    connect(this, &MainWindow::signalTranslateLanguage, home->dashboard(), &ContentWidget::translateLanguage);

    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::planviewCheckStateSignal, this, &MainWindow::planviewCheckStateSet);
    connect(bridge, &CCommon::delPlanViewSignal, this, &MainWindow::delPlanViewSlot);
    connect(bridge, &CCommon::modifyPlanviewSuccessSignal, this, &MainWindow::modifyPlanviewSuccessSlot);
    connect(bridge, &CCommon::signalDeleteDevice, this, &MainWindow::deleteDeviceSlot);
    connect(bridge, &CCommon::signalDeviceNotice, this, &MainWindow::ReceiveNotice);
    // The window is hidden before the signal goes out, so it is already off the screen when the
    // receivers react.
    connect(bridge, &CCommon::signalAppReboot, this, [this] {
        hide();
        emit MainWidgetLogout();
    });
    connect(bridge, &CCommon::fullScreenSignal, this, &MainWindow::fullScreenSlot);
    // Without this connection an area that is already open would stay open after the user lost the
    // right to it.
    connect(bridge, &CCommon::signalUserLevelChanged, this, &MainWindow::applyUserRights);
}

// ---- The shared protocol

bool MainWindow::isPage(QWidget *page) const
{
    // Answers false for a null page and also while the stack does not exist yet, so callers need
    // not test either before asking.
    return page && stackedWidget && stackedWidget->indexOf(page) >= 0;
}

// Adding is skipped for a widget that is already a page, so repeated calls keep the order of the
// stack, in which index 0 is home and index 1 the map.
void MainWindow::addPage(QWidget *page)
{
    if (page && !isPage(page))
        stackedWidget->addWidget(page);
}

// removeWidget() takes the widget out of the stack without deleting it. The area keeps its state
// and addPage() can bring the same widget back later.
void MainWindow::removePage(QWidget *page)
{
    if (isPage(page))
        stackedWidget->removeWidget(page);
}

// Sets the visibility of every page by hand and leaves the stack's current index alone, so callers
// set the current page first. A widget that is not in the stack would hide all pages, which is why
// the return methods test isPage() before calling this.
void MainWindow::showStackPage(QWidget *page)
{
    if (!page || !stackedWidget)
        return;
    for (int index = 0; index < stackedWidget->count(); ++index) {
        QWidget *other = stackedWidget->widget(index);
        if (other == page)
            other->show();
        else
            other->hide();
    }
}

// The main window's table and the area's own extra bit, if it asks for one.
bool MainWindow::userMayOpen(int rights, Area area) const
{
    // Every bit of extraRight must be held. With extraRight 6, rights 7 give 7 & 6 = 6 and pass,
    // while rights 2 give 2 and fail. An extraRight of 0 adds no condition, since the result is
    // then 0 on both sides.
    return WorkAreaRules::hasRight(rights, WorkAreaRules::requiredRight(area))
           && (rights & m_areas[area].extraRight) == m_areas[area].extraRight;
}

// The variant for actions the user started: a refusal shows a message. Use userMayOpen() where a
// silent answer is wanted.
bool MainWindow::checkRight(Area area)
{
    const int rights = CCommon::hasInstance() ? CCommon::Instance()->getUserLevel() : 0;
    if (userMayOpen(rights, area))
        return true;
    YMessageBox::showMessage(nullptr, noticeTitle, noRightText, YMessageBox::Ok);
    return false;
}

// Order matters: the right is checked before beforeOpen, so a refused user triggers none of the
// area's work, and afterOpen runs when the page is already current.
void MainWindow::openArea(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists() || !checkRight(area))
        return;
    workArea.run(workArea.beforeOpen);
    // An area in its own window stays there: it gets no title entry and no page. beforeOpen has
    // already run for it, so that hook must suit a detached area too.
    if (workArea.dragout())
        return;
    titleWidget->openArea(area);
    // Must come before setCurrentWidget(), which can select only a widget that is already in the
    // stack.
    addPage(workArea.widget);
    stackedWidget->setCurrentWidget(workArea.widget);
    workArea.run(workArea.afterOpen);
}

// Second half of the redraw pause: detachArea() and returnArea() switch the area's updates off,
// and this switches them on again after kRedrawDelayMs, once the move is over. The timer captures
// the area's index, not a reference to its entry, and having this as context cancels it if the
// main window is destroyed.
void MainWindow::afterMove(Area area)
{
    if (!m_areas[area].setScreenUpdatesEnabled)
        return;
    QTimer::singleShot(kRedrawDelayMs, this, [this, area] { m_areas[area].updatesEnabled(true); });
}

// Turns an embedded page into a frameless window. The widget leaves the title bar and the stack
// first, then changes mode and flags, and the main window goes back to home. m_dragout records the
// result for returnArea() and applyUserRights().
void MainWindow::detachArea(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    QWidget *widget = workArea.widget;
    workArea.updatesEnabled(false);
    // Pairs with the emit at the end: receivers get false before the event centre is moved and
    // true when it stands as a window. No other area sends this signal.
    if (area == TitleWidget::EventCenter)
        emit winFullStatusNow(false);
    titleWidget->removeArea(area);
    removePage(widget);
    workArea.run(workArea.setDragoutMode);
    // Changing the flags makes the widget top-level and hides it, so the showNormal() below is
    // required and not just a precaution.
    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QSize size = WorkAreaRules::detachedSize(area);
    widget->resize(size);
    widget->showNormal();
    widget->move(WorkAreaRules::detachedPosition(wholeDesktop(), size));
    m_dragout[area] = true;
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
    afterMove(area);
    if (area == TitleWidget::EventCenter)
        emit winFullStatusNow(true);
}

// Serves two cases, because the title bar's turn signal uses the same slot as the return button. A
// detached area is first made a child widget again and gets its title entry and page back; an
// embedded one goes straight to becoming the current page.
void MainWindow::returnArea(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    QWidget *widget = workArea.widget;
    if (m_dragout[area]) {
        widget->setWindowFlags(Qt::Widget);
        titleWidget->openArea(area);
        workArea.run(workArea.setEmbeddedMode);
        // Must be read before addPage(), after which the widget is a page in any case. For event
        // processing coming back from its own window, detachArea() had removed the page, so added
        // is true and the size is adjusted once.
        const bool added = !isPage(widget);
        addPage(widget);
        if (area == TitleWidget::EventPro) {
            if (added)
                widget->adjustSize();
            // Event processing uses show() instead of showNormal(). Playback gets neither here and
            // becomes visible through the page switch further down.
            widget->show();
        } else if (area != TitleWidget::PlayBack) {
            widget->showNormal();
        }
    }
    // Done for embedded areas as well, so switching to a tab also pauses redrawing until
    // afterMove() ends the pause.
    workArea.updatesEnabled(false);
    if (isPage(widget))
        stackedWidget->setCurrentWidget(widget);
    m_dragout[area] = false;
    // Event processing repeats its opening hook on every return, including a plain switch to its
    // tab, so the hook has to bear frequent calls.
    if (area == TitleWidget::EventPro)
        workArea.run(workArea.beforeOpen);
    // Visitor registration and the person library leave page visibility to setCurrentWidget(); the
    // other areas also have the remaining pages hidden explicitly.
    if (area != TitleWidget::VistorSys && area != TitleWidget::Profile && isPage(widget))
        showStackPage(widget);
    afterMove(area);
}

// Handles the stack and the closeExtras hook, but neither the area's title entry nor m_dragout.
// closeAreaOwnWindow() therefore calls returnArea() before it and removes the entry after it.
void MainWindow::closeAreaFromTitle(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    removePage(workArea.widget);
    workArea.run(workArea.closeExtras);
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
}

void MainWindow::closeAreaOwnWindow(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    // Embedding the area first resets its flags, mode and m_dragout, so the rest can treat it as
    // an ordinary page and the next opening starts embedded.
    returnArea(area);
    closeAreaFromTitle(area);
    titleWidget->removeArea(area);
    titleWidget->setHomeSelected();
    workArea.widget->hide();
    stackedWidget->setCurrentIndex(0);
    // closeAreaFromTitle() has already run closeExtras once. For these three areas it runs a
    // second time, now with the widget hidden, so their hooks must tolerate two runs in one close.
    if (area == TitleWidget::PlayBack || area == TitleWidget::EventPro || area == TitleWidget::ConfigSet)
        workArea.run(workArea.closeExtras);
    workArea.run(workArea.afterClose);
}

// Closes without running closeExtras or afterClose. Work that must happen on this path, which
// applyUserRights() also takes, cannot be placed in those hooks.
void MainWindow::closeAreaPlain(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    returnArea(area);
    titleWidget->removeArea(area);
    workArea.widget->hide();
    // Home is made current before the page is removed; otherwise the stack would pick another page
    // as current by itself.
    stackedWidget->setCurrentIndex(0);
    removePage(workArea.widget);
    titleWidget->setHomeSelected();
}

// ---- Open

void MainWindow::showHome()
{
    stackedWidget->setCurrentIndex(0);
    // Needed besides the index change because showStackPage() hides pages by hand, so home may be
    // hidden even when its index is already current.
    showStackPage(homeWidget);
}

void MainWindow::showEmap()
{
    const int rights = CCommon::hasInstance() ? CCommon::Instance()->getUserLevel() : 0;
    // Does not use checkRight(), since the map has its own message text. On refusal, or without a
    // map, the title bar's selection is put back to home and the stack is left as it was.
    if (!WorkAreaRules::hasRight(rights, WorkAreaRules::Emap)) {
        YMessageBox::showMessage(nullptr, tr("Information"), tr("No Right Emap!"), YMessageBox::Ok);
        titleWidget->setHomeSelected();
        return;
    }
    if (!emapWidget) {
        titleWidget->setHomeSelected();
        return;
    }
    stackedWidget->setCurrentIndex(1);
    showStackPage(emapWidget);
}

// These argument-free wrappers exist because kHomeSlots stores plain member pointers, which cannot
// carry the area as an argument. The drag-out, return and close groups below serve kAreaSlots in
// the same way.
void MainWindow::showEventCenter() { openArea(TitleWidget::EventCenter); }
void MainWindow::showPlayback() { openArea(TitleWidget::PlayBack); }
void MainWindow::showEventDeal() { openArea(TitleWidget::EventPro); }
void MainWindow::showPlanConfig() { openArea(TitleWidget::ConfigSet); }
void MainWindow::showResourceManage() { openArea(TitleWidget::ResManage); }
void MainWindow::showUserManageDlg() { openArea(TitleWidget::UserManage); }
void MainWindow::showVistorDlgSlot() { openArea(TitleWidget::VistorSys); }
void MainWindow::showProfileDlgSlot() { openArea(TitleWidget::Profile); }
void MainWindow::showBasicSetupDlg() { openArea(TitleWidget::BasicManage); }
void MainWindow::showFileSetupDlg() { openArea(TitleWidget::FileManage); }
void MainWindow::showVersionSetupDlg() { openArea(TitleWidget::VersionManage); }

// ---- Drag out

void MainWindow::showEventCenter_widget() { detachArea(TitleWidget::EventCenter); }
void MainWindow::showPlayback_widget() { detachArea(TitleWidget::PlayBack); }
void MainWindow::showEventDealwith_widget() { detachArea(TitleWidget::EventPro); }
void MainWindow::showPlanConfig_widget() { detachArea(TitleWidget::ConfigSet); }
void MainWindow::showResourceManage_widget() { detachArea(TitleWidget::ResManage); }
void MainWindow::showUserManage_widget() { detachArea(TitleWidget::UserManage); }
void MainWindow::showVisitorSys_widget() { detachArea(TitleWidget::VistorSys); }
void MainWindow::showProfileSys_widget() { detachArea(TitleWidget::Profile); }
void MainWindow::showBasicSetup_widget() { detachArea(TitleWidget::BasicManage); }
void MainWindow::showFileSetup_widget() { detachArea(TitleWidget::FileManage); }
void MainWindow::showVersionSetup_widget() { detachArea(TitleWidget::VersionManage); }

// ---- Return

void MainWindow::returnEventCenter() { returnArea(TitleWidget::EventCenter); }
void MainWindow::returnPlayback() { returnArea(TitleWidget::PlayBack); }
void MainWindow::returnEventDeal() { returnArea(TitleWidget::EventPro); }
void MainWindow::returnPlanConfig() { returnArea(TitleWidget::ConfigSet); }
void MainWindow::returnResManage() { returnArea(TitleWidget::ResManage); }
void MainWindow::returnUserManage() { returnArea(TitleWidget::UserManage); }
void MainWindow::returnVisitorSys() { returnArea(TitleWidget::VistorSys); }
void MainWindow::returnProfile() { returnArea(TitleWidget::Profile); }
void MainWindow::returnBasicManage() { returnArea(TitleWidget::BasicManage); }
void MainWindow::returnFileManage() { returnArea(TitleWidget::FileManage); }
void MainWindow::returnVersionManage() { returnArea(TitleWidget::VersionManage); }

// ---- Close

void MainWindow::closeEventCenter() { closeAreaFromTitle(TitleWidget::EventCenter); }
void MainWindow::closePlayBack() { closeAreaFromTitle(TitleWidget::PlayBack); }
void MainWindow::closeEventDeal() { closeAreaFromTitle(TitleWidget::EventPro); }
void MainWindow::closePlanConfig() { closeAreaFromTitle(TitleWidget::ConfigSet); }
void MainWindow::closeResourceManage() { closeAreaFromTitle(TitleWidget::ResManage); }
void MainWindow::closeVistorSlot() { closeAreaFromTitle(TitleWidget::VistorSys); }
void MainWindow::closeProfileSlot() { closeAreaFromTitle(TitleWidget::Profile); }
void MainWindow::closeEventCenter_widget() { closeAreaOwnWindow(TitleWidget::EventCenter); }
void MainWindow::closePlayBack_widget() { closeAreaOwnWindow(TitleWidget::PlayBack); }
void MainWindow::closeEventPro_widget() { closeAreaOwnWindow(TitleWidget::EventPro); }
void MainWindow::closePlanConfig_widget() { closeAreaOwnWindow(TitleWidget::ConfigSet); }
void MainWindow::closeResManage_widget() { closeAreaOwnWindow(TitleWidget::ResManage); }
void MainWindow::closeUserManager() { closeAreaPlain(TitleWidget::UserManage); }
void MainWindow::closeVersionInfo() { closeAreaPlain(TitleWidget::VersionManage); }
void MainWindow::closeVisitorSys_widget() { closeAreaPlain(TitleWidget::VistorSys); }
void MainWindow::closeProfile_widget() { closeAreaPlain(TitleWidget::Profile); }

// The overload without arguments fits the Slot type; kAreaSlots has to pick it with qOverload<>()
// because the name is shared with the version taking a page.
void MainWindow::closeSystemConfig()
{
    closeSystemConfig(0);
}

void MainWindow::closeFileConfig()
{
    closeSystemConfig(1);
}

void MainWindow::closeSystemConfig(int page)
{
    // Page 1 means the file settings; every other value, not just 0, falls back to the basic
    // settings.
    const Area area = page == 1 ? TitleWidget::FileManage : TitleWidget::BasicManage;
    QWidget *settings = m_areas[area].widget;
    if (!settings)
        return;
    returnArea(area);
    titleWidget->removeArea(area);
    settings->hide();
    removePage(settings);
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
}

// ---- Alarm-level shortcuts and event hand-over

void MainWindow::showEventCenterLevel(int level)
{
    const WorkArea &eventCentre = m_areas[TitleWidget::EventCenter];
    // The counters lead into the event centre, so they ask for its right.
    if (!eventCentre.exists() || !checkRight(TitleWidget::EventCenter))
        return;
    // An event centre that is neither detached nor a page is embedded first. This skips
    // openArea(), so the beforeOpen and afterOpen hooks do not run on this path.
    if (!eventCentre.dragout() && !isPage(eventCentre.widget)) {
        titleWidget->openArea(TitleWidget::EventCenter);
        addPage(eventCentre.widget);
    }
    // The level is chosen before the page is brought forward, so the user does not see the
    // previous level first. The callback may be unset.
    if (m_showLevelPage)
        m_showLevelPage(level);
    // False for a detached event centre: the level then changes inside its own window and the main
    // window keeps its current page.
    if (isPage(eventCentre.widget))
        stackedWidget->setCurrentWidget(eventCentre.widget);
}

void MainWindow::onSlotClickedTotal() { showEventCenterLevel(0); }
void MainWindow::onSlotClickedAlarm() { showEventCenterLevel(1); }
void MainWindow::onSlotClickedImportant() { showEventCenterLevel(2); }
void MainWindow::onSlotClickedNormal() { showEventCenterLevel(3); }
void MainWindow::onSlotClickedNotice() { showEventCenterLevel(4); }

void MainWindow::onSlotGotoHandleEvent(EventDBInfo &info, bool showPop)
{
    if (!m_areas[TitleWidget::EventPro].exists() || !checkRight(TitleWidget::EventPro))
        return;
    // The page is opened before the event is handed over. With showPop false the event still
    // reaches the handler, but the main window does not switch to event processing.
    if (showPop)
        openArea(TitleWidget::EventPro);
    if (m_showAndHandleEvent)
        m_showAndHandleEvent(info, showPop);
}

// ---- Monitors

void MainWindow::showReal()
{
    const bool any = m_monitors[0] || m_monitors[1] || m_monitors[2] || m_monitors[3];
    if (!any || !checkRight(TitleWidget::Real1))
        return;
    bool unavailable[4];
    // A missing monitor is reported just like an open one, so the rule never chooses an empty slot
    // and m_monitors[next - 1] can be used without a null check.
    for (int index = 0; index < WorkAreaRules::MonitorCount; ++index)
        unavailable[index] = monitorOpen[index] || !m_monitors[index];
    bool dragged[4];
    for (int index = 0; index < WorkAreaRules::MonitorCount; ++index)
        dragged[index] = m_dragout[monitorArea(index + 1)];
    const int next = WorkAreaRules::monitorToOpen(unavailable, dragged);
    // A result above 0 is a 1-based number: 2 sets monitorOpen[1] and shows m_monitors[1].
    // Anything else means there is no monitor to open.
    if (next > 0) {
        lastMonitor = next;
        monitorOpen[next - 1] = true;
        titleWidget->openArea(monitorArea(next));
        addPage(m_monitors[next - 1]->areaWidget());
        stackedWidget->setCurrentWidget(m_monitors[next - 1]->areaWidget());
    }
    // After a successful opening this merely repeats the selection. It matters when no monitor was
    // free: the last one is brought forward, unless it sits in its own window. lastMonitor is 0
    // until a monitor has been opened.
    if (lastMonitor > 0 && !m_dragout[monitorArea(lastMonitor)]) {
        titleWidget->openArea(monitorArea(lastMonitor));
        stackedWidget->setCurrentWidget(m_monitors[lastMonitor - 1]->areaWidget());
    }
}

void MainWindow::showRealN(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area || m_dragout[monitorArea(monitor)])
        return;
    // Every way into a monitor asks for the live-view right, not only the home page's tile.
    if (!checkRight(monitorArea(monitor)))
        return;
    addPage(area->areaWidget());
    stackedWidget->setCurrentWidget(area->areaWidget());
    m_dragout[monitorArea(monitor)] = false;
}

// Follows the same order as detachArea(), but works through the MonitorArea interface. monitorOpen
// stays true, so showReal() does not offer the detached monitor as a free one.
void MainWindow::detachMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    area->setWndUpdatesEnabled(false);
    titleWidget->removeArea(monitorArea(monitor));
    removePage(widget);
    area->setDragoutMode();
    // Monitor 1 keeps its selected window when dragged out; the others go back to window 1.
    if (monitor > 1)
        area->setSelectedWnd(1);
    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QSize size = WorkAreaRules::detachedSize(monitorArea(monitor));
    widget->resize(size);
    widget->showNormal();
    widget->move(WorkAreaRules::detachedPosition(wholeDesktop(), size));
    m_dragout[monitorArea(monitor)] = true;
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
    QTimer::singleShot(kRedrawDelayMs, this, [this, monitor] { monitorUpdatesOn(monitor); });
}

void MainWindow::returnMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    // As in returnArea(), an embedded monitor skips this block, since the title bar's turn signal
    // arrives here too.
    if (m_dragout[monitorArea(monitor)]) {
        widget->setWindowFlags(Qt::Widget);
        titleWidget->openArea(monitorArea(monitor));
        area->setEmbeddedMode();
        addPage(widget);
        widget->showNormal();
    }
    area->setWndUpdatesEnabled(false);
    if (isPage(widget)) {
        stackedWidget->setCurrentWidget(widget);
        showStackPage(widget);
    }
    m_dragout[monitorArea(monitor)] = false;
    QTimer::singleShot(kRedrawDelayMs, this, [this, monitor] { monitorUpdatesOn(monitor); });
}

void MainWindow::closeMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    // Frees the number, so showReal() can choose this monitor again.
    monitorOpen[monitor - 1] = false;
    stackedWidget->setCurrentIndex(0);
    removePage(area->areaWidget());
    area->splitScreen(4);
    area->setSelectedWnd(1);
    area->setEmbeddedMode();
    titleWidget->setHomeSelected();
}

// Full shutdown of one monitor, whether embedded or detached: it leaves the title bar, stops its
// tour, closes its videos and resets its layout. An embedded widget is hidden but stays in the
// stack, so addPage() finds it there at the next opening.
void MainWindow::closeMonitorWidget(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    monitorOpen[monitor - 1] = false;
    titleWidget->removeArea(monitorArea(monitor));
    widget->hide();
    titleWidget->setHomeSelected();
    stackedWidget->setCurrentIndex(0);
    // The tour must be stopped while pollingPlanViewId() still names it; the id is set to 0
    // further down. m_tours counts monitors from 0, hence monitor - 1.
    if (area->isPolling()) {
        area->setPollingState(false);
        m_tours.stop(area->pollingPlanViewId(), monitor - 1);
    }
    // Both marks are set before closeAllVedioSlot(), so they are already in force while the videos
    // are being closed.
    area->setKeepClosed(true);
    area->setClosePending(1);
    area->closeAllVedioSlot();
    area->setPolling(false);
    area->setPollingPlanViewId(0);
    area->clearFlashText();
    // Makes a detached monitor a child widget again without adding a page, and clears m_dragout so
    // that showRealN() accepts it. It is hidden once more at the end, after the mode change.
    if (m_dragout[monitorArea(monitor)]) {
        widget->setWindowFlags(Qt::Widget);
        area->setEmbeddedMode();
        m_dragout[monitorArea(monitor)] = false;
        widget->hide();
    }
    // The forced mode covers exactly this one split and is taken back at once, so later splits
    // follow the normal rules.
    area->setForceSplit(true);
    area->splitScreen(4);
    area->setForceSplit(false);
    area->setSelectedWnd(1);
    area->applyImageScal();
}

void MainWindow::monitorUpdatesOn(int monitor)
{
    // Runs from a delayed timer, so the monitor is looked up again by number instead of being held
    // as a pointer from when the timer started.
    if (MonitorArea *area = m_monitors[monitor - 1])
        area->setWndUpdatesEnabled(true);
}

void MainWindow::showReal1() { showRealN(1); }
void MainWindow::showReal2() { showRealN(2); }
void MainWindow::showReal3() { showRealN(3); }
void MainWindow::showReal4() { showRealN(4); }
void MainWindow::showRealmonitor_widget1() { detachMonitor(1); }
void MainWindow::showRealmonitor_widget2() { detachMonitor(2); }
void MainWindow::showRealmonitor_widget3() { detachMonitor(3); }
void MainWindow::showRealmonitor_widget4() { detachMonitor(4); }
void MainWindow::returnReal1() { returnMonitor(1); }
void MainWindow::returnReal2() { returnMonitor(2); }
void MainWindow::returnReal3() { returnMonitor(3); }
void MainWindow::returnReal4() { returnMonitor(4); }
void MainWindow::closeReal1() { closeMonitor(1); }
void MainWindow::closeReal2() { closeMonitor(2); }
void MainWindow::closeReal3() { closeMonitor(3); }
void MainWindow::closeReal4() { closeMonitor(4); }
void MainWindow::closeReal1_widget() { closeMonitorWidget(1); }
void MainWindow::closeReal2_widget() { closeMonitorWidget(2); }
void MainWindow::closeReal3_widget() { closeMonitorWidget(3); }
void MainWindow::closeReal4_widget() { closeMonitorWidget(4); }
void MainWindow::real1TimerSlot() { monitorUpdatesOn(1); }
void MainWindow::real2TimerSlot() { monitorUpdatesOn(2); }
void MainWindow::real3TimerSlot() { monitorUpdatesOn(3); }
void MainWindow::real4TimerSlot() { monitorUpdatesOn(4); }
void MainWindow::playbackSlot() { m_areas[TitleWidget::PlayBack].updatesEnabled(true); }
void MainWindow::planConfigSlot() { m_areas[TitleWidget::ConfigSet].updatesEnabled(true); }
