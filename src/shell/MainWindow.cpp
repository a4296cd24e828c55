#include "shell/MainWindow.h"

#include "core/CCommon.h"
#include "db/ConfigFile.h"
#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "core/MessageCenter.h"
#include "db/ClearLogs.h"
#include "db/OperationLog.h"
#include "db/PresetPointDatabase.h"
#include "db/SingletonLife.h"
#include "db/SourceDatabase.h"
#include "db/SqliteFile.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/ClientServices.h"
#include "shell/HomeWidget.h"
#include "shell/LanguageManage.h"
#include "shell/LoginConfigFile.h"
#include "shell/ManualWindow.h"
#include "shell/MonitorArea.h"
#include "shell/ShellLogging.h"
#include "shell/SkinChooseWidget.h"
#include "shell/VersionWidget.h"
#include "shell/WorkAreaRules.h"
#include "shell/YSplashscreen.h"
#include "shell/lockscreen.h"
#include "widgets/EndingQuestion.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

MainWindow *g_mainWindow = nullptr;

namespace {

std::function<bool(const QUrl &)> &manualOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

std::function<void(const QString &)> &teardownObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

void teardownStep(const char *name, const std::function<void()> &step)
{
    step();
    if (teardownObserver())
        teardownObserver()(QString::fromLatin1(name));
}

// The teardown's first part: every child of the window (the work areas and what
// they own), in the order a widget's own destructor would take them.
void deleteChildren(QObject *window)
{
    QList<QPointer<QObject>> parts;
    for (QObject *child : window->children())
        parts.append(child);
    // A part may take another with it.
    for (const QPointer<QObject> &part : parts)
        delete part.data();
}

QString loggedInUser()
{
    return CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
}

bool askYesNo(const QString &text)
{
    return YMessageBox::showMessage(nullptr, MainWindow::tr("Tip"), text, YMessageBox::Yes | YMessageBox::No)
           == YMessageBox::Yes;
}

// Asks before the client ends or restarts, which ends the unfinished downloads.
bool askBeforeEnding(const QString &question)
{
    return EndingQuestion::ask(nullptr, MainWindow::tr("Tip"), question);
}

} // namespace

void MainWindow::setTeardownObserver(std::function<void(const QString &)> observer)
{
    teardownObserver() = std::move(observer);
}

void MainWindow::setManualOpener(std::function<bool(const QUrl &)> opener)
{
    manualOpener() = opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

MainWindow::MainWindow(QWidget *parent) : DropShadowWidget(parent), m_tours(PlanTourControl::bridge())
{
    noticeTitle = tr("Notice Message");
    noRightText = tr("Has no enough right!");

    setMinimumSize(352, 288);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/logo/logo_icon")));
    resize(1024, 768);
    installEventFilter(this);
    // The skin picture is scaled to this window, and the pieces that widgets
    // show of it are found in this window's coordinates.
    Theme::instance()->setSkinWindow(this);

    // The event views correct the counts of every bottom bar through the hub.
    connect(this, &MainWindow::signalUpdateLevelStatistic, AlarmLevelStatistic::instance(),
            &AlarmLevelStatistic::onSlotLevelStatisticUpdate);
}

MainWindow::~MainWindow()
{
    // From here on no process-wide service is made again (see ClientServices).
    SingletonLife::beginTearDown();
    // Alarms taken in the last second reach their listeners (the event centre
    // writes them) before the alarm store goes.
    teardownStep("pending alarms", [this] {
        if (!m_built)
            return;
        MessageCenter *center = MessageCenter::instance();
        center->onSlotDispatchAlarmMessage();
        while (center->pendingCount() > 0 && center->deliverStep() > 0) {
        }
        for (const WorkArea &area : m_areas)
            area.run(area.writePending);
    });
    // The areas, and the stores they own, go while the services they use still stand.
    deleteChildren(this);
    ClientServices::tearDown([](const QString &step) {
        if (teardownObserver())
            teardownObserver()(step);
    });
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

EventPlanManage *MainWindow::planEngine() const
{
    return m_planEngine;
}

// ---- Build-up

void MainWindow::splashStep(YSplashscreen *splash, const QString &message, int progress)
{
    if (!message.isNull())
        splash->showMessage(message, Qt::AlignLeft | Qt::AlignBottom, Qt::white);
    if (progress >= 0)
        splash->setProgress(progress);
}

bool MainWindow::buildUpStopped(YSplashscreen *splash)
{
    if (!m_buildUpStop || !m_buildUpStop())
        return false;
    qCInfo(lcShell) << "The build-up stops: the client is asked to end";
    splash->close(); // it deletes itself
    return true;
}

void MainWindow::showMainWidget()
{
    if (m_built)
        return;
    m_built = true;

    initGlobalData();

    int layout = 0;
    GlobalDataCenter::instance()->getSysLayout(layout);
    int width = 1024;
    int height = 768;
    if (layout == 0)
        GlobalDataCenter::instance()->getWindowSize(width, height);
    const WorkAreaRules::WindowPlace place =
        WorkAreaRules::mainWindowPlace(WorkAreaRules::mainWindowSize(layout, width, height), ownScreenArea());
    setMinimumSize(place.minimum);
    resize(place.size);

    int language = 0;
    GlobalDataCenter::instance()->getSysLang(language);
    YSplashscreen *splash = new YSplashscreen(QPixmap());
    splash->setPixmap(language == 1 ? Theme::instance()->getProgressMainZh() : Theme::instance()->getProgressMainEn());
    QFont splashFont(QStringLiteral("微软雅黑"));
    splashFont.setPointSize(13);
    splash->setFont(splashFont);
    splash->show();
    splashStep(splash, tr("Loading Database..."), 10);
    if (buildUpStopped(splash))
        return;

    for (bool &flag : m_dragout)
        flag = false;

    {
        ClearLogs logs;
        logs.clear();
    }
    {
        SourceDatabase store;
        store.connectSqlite();
        store.createTable();
        store.disconnectSqlite();
    }
    {
        PlanViewDatabase store;
        store.connectSqlite();
        store.createTable();
        store.disconnectSqlite();
    }
    {
        PresetPointDatabase store;
        store.connectSqlite();
        store.createTable();
        store.disconnectSqlite();
    }
    loadModel();

    mainLayout = new QVBoxLayout(this);
    titleWidget = new TitleWidget(this);
    stackedWidget = new QStackedWidget(this);

    splashStep(splash, tr("Create RealMonitorWidget"), -1);
    homeWidget = new HomeWidget(this);
    createMonitors();
    splashStep(splash, QString(), 20);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create EventCenter"), -1);
    createEventCenterAreas();
    splashStep(splash, QString(), 30);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create QueryRecordWidget"), -1);
    createPlaybackArea();
    splashStep(splash, QString(), 40);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create EventDealwithMainWidget"), -1);
    createEventDealAreas();
    splashStep(splash, QString(), 60);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create ResourceManege"), -1);
    createResourceArea();
    splashStep(splash, QString(), 80);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create EMap"), -1);
    createEmap();
    splashStep(splash, QString(), 100);
    if (buildUpStopped(splash))
        return;

    splashStep(splash, tr("Create UserManagerTabWidget"), -1);
    createAdminAreas();

    stackedWidget->setContentsMargins(0, 0, 0, 0);
    stackedWidget->addWidget(homeWidget);
    if (emapWidget)
        stackedWidget->addWidget(emapWidget);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(titleWidget);
    mainLayout->addWidget(stackedWidget);
    setLayout(mainLayout);

    for (QObject *watched : {static_cast<QObject *>(mainLayout), static_cast<QObject *>(titleWidget),
                             static_cast<QObject *>(stackedWidget), static_cast<QObject *>(homeWidget)})
        watched->installEventFilter(this);

    initConnections();
    disableMissingEntries();

    for (int monitor = 1; monitor <= WorkAreaRules::MonitorCount; ++monitor) {
        if (m_monitors[monitor - 1])
            m_monitors[monitor - 1]->areaWidget()->hide();
    }
    for (const WorkArea &area : m_areas) {
        if (area.widget)
            area.widget->hide();
    }
    if (emapWidget)
        emapWidget->hide();

    splash->close(); // it deletes itself
    titleWidget->setHomeSelected();
    stackedWidget->setCurrentIndex(0);

    move(place.position);
    show();

    CCommon::Instance()->startReloginTimer(3000);
    CCommon::Instance()->startNoticeTimer(20);

    tellAtStart();
}

void MainWindow::initGlobalData()
{
    SqlEventDatabase::instance();
    SqlDeviceDatabase::instance();
    SqlNlogDatabase::instance();
    MessageCenter::instance()->startDispatch();
    // The plan engine listens from here on: a device deletion removes its
    // plan rows, and the first alarm already meets the plans.
    m_planEngine = EventPlanManage::Instance();
    GlobalDataCenter::instance();
    initFileFolders();
    emit signalTranslateLanguage();
}

void MainWindow::initFileFolders()
{
    // A folder that cannot be made is not stored: the key keeps its old value
    // and the operator is told once the window shows.
    m_missingFolders.clear();
    GlobalDataCenter::instance()->initFilePaths(&m_missingFolders);
}

void MainWindow::loadModel()
{
    CCommon *bridge = CCommon::Instance();
    bridge->loadSourceTables();
    bridge->ConnectSqlite(2);
    bridge->loadPlanViewTable();
    bridge->DisconnectSqlite(2);
    bridge->ConnectSqlite(3);
    bridge->loadPresetPointTable();
    bridge->DisconnectSqlite(3);
}

QString MainWindow::unusedStoreFilesNotice()
{
    // A store whose file is damaged starts empty. Every store of the build-up
    // has opened by now (the splash screen runs posted events while it draws,
    // so nothing is posted before this point).
    const QList<SqliteFile::UnusedFile> unused = SqliteFile::takeUnusedFiles();
    if (unused.isEmpty())
        return QString();
    QStringList lines;
    for (const SqliteFile::UnusedFile &file : unused) {
        const QString line = file.reason == SqliteFile::UnusedFile::Damaged ? tr("%1 is damaged: %2")
                                                                            : tr("%1 can not be opened: %2");
        lines << line.arg(QDir::toNativeSeparators(file.fileName), file.detail);
    }
    return tr("These files are left unused and nothing is written into them; what they hold "
              "is missing until they are repaired or replaced:\n%1")
        .arg(lines.join(QStringLiteral("\n")));
}

QString MainWindow::missingFoldersNotice() const
{
    if (m_missingFolders.isEmpty())
        return QString();
    return tr("These folders can not be created, choose others in the file settings:\n%1")
        .arg(m_missingFolders.join(QStringLiteral("\n")));
}

void MainWindow::tellAtStart()
{
    QStringList notices{unusedStoreFilesNotice(), missingFoldersNotice()};
    notices.removeAll(QString());
    if (notices.isEmpty())
        return;
    // Once the window shows, so the boxes come over it; one after the other: a
    // box posted of its own would open inside the event loop of the box before.
    // The window may be gone when a box closes (the session ended under it).
    m_tellingAtStart = true;
    QTimer::singleShot(0, this, [window = QPointer<MainWindow>(this), notices] {
        for (const QString &notice : notices) {
            if (!window)
                return;
            YMessageBox::showMessage(nullptr, tr("Tip"), notice, YMessageBox::Ok);
        }
        if (window)
            window->m_tellingAtStart = false;
    });
}

// ---- Window handlers

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    } else if (event->type() == QEvent::WindowStateChange) {
        emit winFullStatusNow(true);
    }
    return DropShadowWidget::eventFilter(watched, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (isMaximized())
        return;
    DropShadowWidget::mouseMoveEvent(event);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        DropShadowWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), theme->getSkinPixmap(false));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        emit signalWindowResized();
    DropShadowWidget::changeEvent(event);
}

// ---- Commands

void MainWindow::logout()
{
    if (!askBeforeEnding(tr("Logout current user?")))
        return;
    LoginConfigFile().clearAutoLogin();
    OperationLog::write(OperationLog::Logout, loggedInUser());
    InstanceSegment::markRestart();
    hide();
    emit MainWidgetLogout();
}

void MainWindow::lockScreen()
{
    if (!askYesNo(tr("Are you sure you want to lock the screen?")))
        return;
    auto *lock = new lockscreen(nullptr);
    lock->centreOn(screen()->availableGeometry());
    lock->show();
}

void MainWindow::help()
{
    // The manual of the language on screen: one chosen in the settings since
    // the start waits for the restart.
    int language = LanguageManage::shownLanguage();
    if (language < 0)
        GlobalDataCenter::instance()->getSysLang(language);
    const QString folder = GlobalDataCenter::instance()->programFolder();
    QString manual;
    if (language == 0)
        manual = folder + QStringLiteral("/user's manual.pdf");
    else if (language == 1)
        manual = folder + QStringLiteral("/user's manual_zh_CN.pdf");
    else
        return;
    if (manualOpener()(QUrl::fromLocalFile(manual)))
        return;
    // Nothing on the desktop opens a PDF: the client shows the HTML manual
    // itself, and only without it says where the PDF lies.
    ManualWindow *open = findChild<ManualWindow *>();
    ManualWindow *window = open ? open : new ManualWindow(this);
    if (window->showPage(ManualWindow::htmlManual(folder, language))) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // A window already open keeps the page it shows; only one made for this read goes.
    if (window != open)
        delete window;
    YMessageBox::showMessage(this, tr("Tip"),
                             tr("The user's manual could not be opened: %1").arg(QDir::toNativeSeparators(manual)),
                             YMessageBox::Ok);
}

void MainWindow::closeApp()
{
    if (!askBeforeEnding(tr("Exit the program?")))
        return;
    OperationLog::write(OperationLog::Shutdown, loggedInUser());
    emit exitApp();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    hide();
    QCoreApplication::exit(0);
}

void MainWindow::maximizeWindow()
{
    emit winFullStatusNow(false);
    for (const TitleWidget::Area area : {TitleWidget::PlayBack, TitleWidget::ConfigSet})
        m_areas[area].updatesEnabled(false);
    for (MonitorArea *monitor : m_monitors) {
        if (monitor)
            monitor->setWndUpdatesEnabled(false);
    }
    showMaximized();
    emit signalWindowResized();
    QTimer::singleShot(kRedrawDelayMs, this, &MainWindow::realTimerSlot);
}

void MainWindow::normalizeWindow()
{
    emit winFullStatusNow(false);
    for (const TitleWidget::Area area : {TitleWidget::PlayBack, TitleWidget::ConfigSet})
        m_areas[area].updatesEnabled(false);
    for (MonitorArea *monitor : m_monitors) {
        if (monitor)
            monitor->setWndUpdatesEnabled(false);
    }
    showNormal();
    emit signalWindowResized();
    QTimer::singleShot(kRedrawDelayMs, this, &MainWindow::realTimerSlot);
}

void MainWindow::fullScreenSlot(bool full)
{
    if (full)
        maximizeWindow();
    else
        normalizeWindow();
}

void MainWindow::realTimerSlot()
{
    for (const TitleWidget::Area area : {TitleWidget::PlayBack, TitleWidget::ConfigSet})
        m_areas[area].updatesEnabled(true);
    for (MonitorArea *monitor : m_monitors) {
        if (monitor)
            monitor->setWndUpdatesEnabled(true);
    }
}

void MainWindow::changeLanguage(int)
{
    emit signalTranslateLanguage();
}

void MainWindow::updateClassifyStatistic(int level, int changed)
{
    emit signalUpdateLevelStatistic(level, changed);
}

// Declared for the pages that connect to them; they have nothing to do here.
void MainWindow::trunPage(int) {}
void MainWindow::jumpToListDealwith(EventDBInfo &) {}
void MainWindow::onSlotClickedShutSound() {}
void MainWindow::onSlotClickedShutPopup() {}

void MainWindow::showSkinChooser()
{
    // The title bar owns the chooser and has just shown it: centre it on the window.
    SkinChooseWidget *chooser = titleWidget ? titleWidget->skinChooser() : nullptr;
    if (!chooser)
        return;
    chooser->move(mapToGlobal(rect().center()) - QPoint(chooser->width() / 2, chooser->height() / 2));
    chooser->raise();
}
