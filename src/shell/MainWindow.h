#pragma once
// The client's one top-level window and the owner of every work area. The
// constructor is light (it runs before the login); showMainWidget builds the
// application behind the splash; the destructor tears the process-wide
// services down in a fixed order. It is also the hub that other parts reach
// through g_mainWindow.

#include "db/PlanViewDatabase.h"
#include "records/SharedRecords.h"
#include "shell/PlanTourControl.h"
#include "shell/TitleWidget.h"
#include "shell/WorkArea.h"
#include "widgets/AreaWindowFrame.h"
#include "widgets/DropShadowWidget.h"

#include <QStringList>
#include <QMap>
#include <QVector>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class EventPlanManage;
class HomeWidget;
class MonitorArea;
class QStackedWidget;
class QUrl;
class QVBoxLayout;
class VersionWidget;
class YSplashscreen;

class MainWindow : public DropShadowWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // After a window with video moved or changed size, its video windows
    // draw again only after this delay (the library keeps drawing into them);
    // the same delay as the area windows' own Max button.
    static constexpr int kRedrawDelayMs = AreaWindowFrame::kRedrawDelayMs;

    bool isPlaybackDragOut() const { return m_dragout[TitleWidget::PlayBack]; }
    void showStackPage(QWidget *page);
    void removeDeviceFromMonitors(int deviceId);

    // ---- State, for the pages that ask and for tests
    TitleWidget *titleBar() const { return titleWidget; }
    HomeWidget *homePage() const { return homeWidget; }
    QStackedWidget *stackedPages() const { return stackedWidget; }
    bool isBuilt() const { return m_built; }
    bool isDraggedOut(TitleWidget::Area area) const { return m_dragout[area]; }
    bool isMonitorOpen(int monitor) const { return monitorOpen[monitor - 1]; }
    int lastOpenedMonitor() const { return lastMonitor; }
    // The area; one that waits for its first opening is built now.
    const WorkArea &workArea(TitleWidget::Area area);
    MonitorArea *monitor(int monitor) const { return m_monitors[monitor - 1]; }
    // The process-wide plan engine, started by the build-up.
    EventPlanManage *planEngine() const;

    // Puts an area in its place (the build-up does, once per area). A monitor
    // also goes in through installMonitor, the e-map through installEmap.
    void installArea(TitleWidget::Area area, const WorkArea &workArea);
    void installMonitor(int monitor, MonitorArea *area);
    void installEmap(QWidget *emap);

    // The creation steps of the build-up, in their order. The subsystem of a
    // work area registers a maker for its step before the build-up; the maker
    // creates the area with the main window as parent and installs it.
    enum class CreationStep { Monitors, EventCentre, Playback, EventProcessing, Resources, Emap, Administration };
    using AreaMaker = std::function<void(MainWindow *window)>;
    // Replaces every maker of the step; addAreaMaker adds one more, run after
    // the ones before it (a step can build the areas of several subsystems).
    void setAreaMaker(CreationStep step, AreaMaker maker);
    void addAreaMaker(CreationStep step, AreaMaker maker);
    // A maker that the build-up leaves waiting: it runs once, when one of the
    // areas it installs is first opened (or handed an event, or asked for),
    // so the window shows without building what the operator may never open.
    void addAreaMakerOnFirstOpen(std::initializer_list<TitleWidget::Area> areas, AreaMaker maker);
    // Whether the area is there, built or waiting for its first opening.
    bool offersArea(TitleWidget::Area area) const;
    // Asked between the build-up's steps: true leaves the rest unbuilt and the
    // window unshown, so that a request to end (a signal, which only the event
    // loop serves) is not kept waiting for the whole build.
    void setBuildUpStop(std::function<bool()> stopRequested) { m_buildUpStop = std::move(stopRequested); }

    // Closes the open areas that the logged-in user may no longer open (their
    // entries stay live and answer with the refusal); runs whenever the user's
    // rights change.
    void applyUserRights();

    // Folders of "FilePath" that could not be made at the last build-up.
    QStringList missingFolders() const { return m_missingFolders; }
    // Whether the notices of the build-up (damaged stores, folders that could
    // not be made) are still to be shown or answered.
    bool isTellingAtStart() const { return m_tellingAtStart; }

    // The event centre's level page (0 total .. 4 notice) and the event
    // processing's hand-over of one event; set where those areas are created.
    void setEventCentreLevelPage(std::function<void(int)> showLevelPage) { m_showLevelPage = std::move(showLevelPage); }
    void setEventHandOver(std::function<void(EventDBInfo &, bool)> handOver) { m_showAndHandleEvent = std::move(handOver); }

    // The tour operations of the bridge (tests put recorders in).
    void setPlanTourControl(const PlanTourControl &control) { m_tours = control; }

    // Sees the teardown's steps by name, in order (tests).
    static void setTeardownObserver(std::function<void(const QString &)> observer);
    // Hands the manual to the desktop: QDesktopServices::openUrl unless a test
    // stands in for the desktop. False when nothing could open it.
    static void setManualOpener(std::function<bool(const QUrl &)> opener);

signals:
    void signalTranslateLanguage();
    void gotoDealwithListInfo(EventDBInfo &info);
    void loadDateFinish();
    void exitApp();
    void groupTreeChanged();
    void MainWidgetLogout();
    void signalWindowResized();
    void winFullStatusNow(bool full);
    void signalUpdateLevelStatistic(int level, int count);

public slots:
    void showMainWidget();

    // ---- Commands
    void logout();
    void lockScreen();
    void help();
    void closeApp();
    void maximizeWindow();
    void normalizeWindow();
    void fullScreenSlot(bool full);
    void realTimerSlot();
    void changeLanguage(int language);
    void updateClassifyStatistic(int level, int changed);
    void trunPage(int current_page);
    void jumpToListDealwith(EventDBInfo &info);
    void onSlotClickedShutSound();
    void onSlotClickedShutPopup();
    void showSkinChooser();

    // ---- Work areas: open
    void showHome();
    void showEmap();
    void showReal();
    void showEventCenter();
    void showPlayback();
    void showEventDeal();
    void showPlanConfig();
    void showResourceManage();
    void showUserManageDlg();
    void showVistorDlgSlot();
    void showProfileDlgSlot();
    void showBasicSetupDlg();
    void showFileSetupDlg();
    void showVersionSetupDlg();
    void showReal1();
    void showReal2();
    void showReal3();
    void showReal4();

    // ---- Work areas: drag out
    void showRealmonitor_widget1();
    void showRealmonitor_widget2();
    void showRealmonitor_widget3();
    void showRealmonitor_widget4();
    void showEventCenter_widget();
    void showPlayback_widget();
    void showEventDealwith_widget();
    void showPlanConfig_widget();
    void showResourceManage_widget();
    void showUserManage_widget();
    void showVisitorSys_widget();
    void showProfileSys_widget();
    void showBasicSetup_widget();
    void showFileSetup_widget();
    void showVersionSetup_widget();

    // ---- Work areas: return
    void returnReal1();
    void returnReal2();
    void returnReal3();
    void returnReal4();
    void returnEventCenter();
    void returnPlayback();
    void returnEventDeal();
    void returnPlanConfig();
    void returnResManage();
    void returnUserManage();
    void returnVisitorSys();
    void returnProfile();
    void returnBasicManage();
    void returnFileManage();
    void returnVersionManage();

    // ---- Work areas: close
    void closeReal1();
    void closeReal2();
    void closeReal3();
    void closeReal4();
    void closeReal1_widget();
    void closeReal2_widget();
    void closeReal3_widget();
    void closeReal4_widget();
    void closeEventCenter();
    void closePlayBack();
    void closeEventDeal();
    void closePlanConfig();
    void closeResourceManage();
    void closeVistorSlot();
    void closeProfileSlot();
    void closeEventCenter_widget();
    void closePlayBack_widget();
    void closeEventPro_widget();
    void closePlanConfig_widget();
    void closeResManage_widget();
    void closeUserManager();
    void closeVersionInfo();
    void closeVisitorSys_widget();
    void closeProfile_widget();
    void closeSystemConfig();
    void closeSystemConfig(int page);
    void closeFileConfig();

    // ---- Alarm-level shortcuts and event hand-over
    void onSlotClickedTotal();
    void onSlotClickedAlarm();
    void onSlotClickedImportant();
    void onSlotClickedNormal();
    void onSlotClickedNotice();
    void onSlotGotoHandleEvent(EventDBInfo &info, bool showPop);

    // ---- Drawing of video windows back on after a move
    void real1TimerSlot();
    void real2TimerSlot();
    void real3TimerSlot();
    void real4TimerSlot();
    void playbackSlot();
    void planConfigSlot();

    // ---- View-plan tours and device removal
    void pollingReal1Slot(bool on);
    void pollingReal2Slot(bool on);
    void pollingReal3Slot(bool on);
    void pollingReal4Slot(bool on);
    void playPlanView1Slot(const QString &key);
    void playPlanView2Slot(const QString &key);
    void playPlanView3Slot(const QString &key);
    void playPlanView4Slot(const QString &key);
    void planviewCheckStateSet(int planviewId, int state);
    void delPlanViewSlot(int planviewId);
    void modifyPlanviewSuccessSlot(int planviewId);
    void deleteDeviceSlot(int deviceId);
    void ReceiveNotice(void *notice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initGlobalData();
    void initConnections();
    void initFileFolders();
    void loadModel();
    // The store files left unused and the folders that could not be made, each
    // in a box of its own once the window shows.
    void tellAtStart();
    QString unusedStoreFilesNotice();
    QString missingFoldersNotice() const;
    void splashStep(YSplashscreen *splash, const QString &message, int progress);
    // True (the splash closed) when the build-up is to stop here.
    bool buildUpStopped(YSplashscreen *splash);
    void runAreaMaker(CreationStep step);
    // Runs the waiting maker of the area (once the build-up is done), and
    // places and wires the areas it installed as the build-up does its own;
    // false when the area does not exist after all.
    bool buildArea(TitleWidget::Area area);
    // The area's own return and close buttons, wired to this window.
    void connectAreaButtons(TitleWidget::Area area);
    // A step's makers, then the wide layout for the areas it created.
    void createStep(CreationStep step, std::initializer_list<TitleWidget::Area> wideAreas);

    // The build-up's one place per work area, in the order of the build.
    void createMonitors();
    void createEventCenterAreas();
    void createPlaybackArea();
    void createEventDealAreas();
    void createResourceArea();
    void createEmap();
    void createAdminAreas();
    void disableMissingEntries();

    // The shared protocol of the work areas.
    // The logged-in user's rights; none before the bridge exists.
    static int currentRights();
    bool userMayOpen(int rights, TitleWidget::Area area) const;
    bool checkRight(TitleWidget::Area area);
    void openArea(TitleWidget::Area area);
    void detachArea(TitleWidget::Area area);
    void returnArea(TitleWidget::Area area);
    void closeAreaFromTitle(TitleWidget::Area area);
    void closeAreaPage(const WorkArea &workArea);
    void closeAreaOwnWindow(TitleWidget::Area area);
    void closeAreaPlain(TitleWidget::Area area);
    void addPage(QWidget *page);
    void removePage(QWidget *page);
    bool isPage(QWidget *page) const;
    void afterMove(TitleWidget::Area area);
    // The free area (without panels) of the screen the main window is on: the
    // detached windows are fitted to it.
    QRect ownScreenArea() const;
    // Sizes, shows and places a widget that has just become a window of its own.
    void showDetached(QWidget *widget, const QSize &wanted);
    void showEventCenterLevel(int level);

    // Monitors.
    static TitleWidget::Area monitorArea(int monitor) { return TitleWidget::Area(TitleWidget::Real1 + monitor - 1); }
    void showRealN(int monitor);
    void detachMonitor(int monitor);
    void returnMonitor(int monitor);
    void closeMonitor(int monitor);
    void closeMonitorWidget(int monitor);
    void monitorUpdatesOn(int monitor);

    // Tours.
    void pollingRealSlot(int monitor, bool on);
    void playPlanViewSlot(int monitor, const QString &key);
    int planViewWindowCount(int planviewId);

    QVBoxLayout *mainLayout = nullptr;
    TitleWidget *titleWidget = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    HomeWidget *homeWidget = nullptr;
    QWidget *emapWidget = nullptr;
    VersionWidget *versionWidget = nullptr;

    QMap<CreationStep, QVector<AreaMaker>> m_areaMakers;
    // Shared by the areas one maker installs (the two settings pages).
    QMap<TitleWidget::Area, std::shared_ptr<AreaMaker>> m_makersOnFirstOpen;
    std::function<bool()> m_buildUpStop;
    QPointer<EventPlanManage> m_planEngine;
    WorkArea m_areas[TitleWidget::AreaCount];
    MonitorArea *m_monitors[4] = {};
    bool m_dragout[TitleWidget::AreaCount] = {};

    int lastMonitor = 0;
    bool monitorOpen[4] = {};
    bool resourceSearched = false;
    bool m_built = false;

    QString noticeTitle;
    QString noRightText;
    PlanViewDatabase planViewStore;

    std::function<void(int)> m_showLevelPage;
    std::function<void(EventDBInfo &, bool)> m_showAndHandleEvent;
    PlanTourControl m_tours;

    QStringList m_missingFolders;
    bool m_tellingAtStart = false;
};

// The one main window of the process; set by main right after construction.
extern MainWindow *g_mainWindow;
