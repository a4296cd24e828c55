/*
 * Drives a MainWindow through its whole life on an offscreen screen: build-up, opening and
 * dragging out areas, plan tours, help, lock, logout, close and teardown. A test usually writes
 * its settings, calls build(), installs fake areas or makers, and then calls showMainWidget(),
 * which runs the build-up. After that it clicks, emits signals or invokes slots by name and
 * compares the page stack, the answered message boxes, the recorded calls and the stored files.
 * The bridge, the theme, the message centre and the language list are process-wide, so whatever a
 * test changes there has to be undone before the next one. init() and cleanup() frame the tests
 * with a fresh data folder and box answerer, and the window goes before both of them.
 */
#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "SystemLogRows.h"
#include "TestDataFolder.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/InstanceSegment.h"
#include "core/MessageCenter.h"
#include "db/PlanViewDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "plan/WeekSchedule.h"
#include "shell/BarChart.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/LanguageManage.h"
#include "shell/ManualWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinChooseWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/ToolButton.h"
#include "shell/WorkAreaRules.h"
#include "shell/YSplashscreen.h"
#include "shell/lockscreen.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using Area = TitleWidget::Area;

namespace {

// Sixteen set bits, the default for build(). Tests for a missing right clear just that bit with
// AllRights & ~right, so the refusal they see can come from no other lack.
constexpr int AllRights = 0xFFFF;

// A key area that counts the keys that reach it.
class KeyArea : public FakeArea
{
public:
    // Stays 0 as long as the key presses sent to the area are taken away before they reach its
    // handler.
    int keys = 0;

protected:
    // Counts first and then passes the press to the base class, so the area still behaves like the
    // other fakes. The count is read by keysThatWouldCloseAreaPagesAreSwallowed.
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        FakeArea::keyPressEvent(event);
    }
};

// Stores, through an engine of its own, a plan for alarm type 1 on device 7's
// channel 3 (channel id 1001) and device 8's channel 1 (1002), armed all week,
// linked to device 9's channel 1; returns its id.
int storeHallPlan()
{
    // The engine is a local object, while the calls written with EventPlanManage:: need no object
    // and work on data shared by the class. Clearing that data first keeps an earlier edit out of
    // this plan. The local engine is gone when the function returns, so what a caller later finds
    // must come from the store.
    EventPlanManage engine;
    EventPlanManage::ClearCurrentData();
    engine.SetEditMode(EventPlanManage::EditAdd);
    // The id is taken after edit mode is switched to adding and is then written as parentSN into
    // both sources and the link, which ties these rows to the plan being saved.
    const int planId = engine.GetCurrentPlanId();
    EPCHANNEL source;
    source.parentSN = planId;
    source.ChannelId = 1001;
    source.DeviceId = 7;
    // The alarm that planEngineListensFromTheBuildUp delivers for this channel carries channel 2,
    // one less than the Num 3 stored here. Change the two together.
    source.Num = 3;
    source.AlarmType = 1;
    // The copy keeps parentSN and AlarmType, so the second source differs in channel id, device
    // and Num alone.
    EPCHANNEL other = source;
    other.ChannelId = 1002;
    other.DeviceId = 8;
    other.Num = 1;
    EventPlanManage::SetCurrentChannels({source, other});
    EventPlanManage::SetCurrentAlarmType(1);
    linkchannel link;
    link.parentSN = planId;
    link.ChannelId = 1003;
    link.DeviceId = 9;
    link.Num = 1;
    link.Link = 1;
    EventPlanManage::SetCurrentLinks({link});
    // One armed byte for each place of the schedule. The setter takes a bare pointer without a
    // length, so the array must hold kPlanScheduleBytes bytes.
    const QByteArray armed(kPlanScheduleBytes, char(WeekSchedule::kArmed));
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(armed.constData()));
    EventPlanManage::SetCurrentActive(true);
    EventPlanManage::SetCurrentLevel(1);
    EPDATA plan;
    // The plan's data is read back, named and handed in again, so the fields other than the name
    // return as the engine gave them. Setting a fresh EPDATA would lose them.
    engine.GetCurrentEPData(plan);
    plan.setName(QStringLiteral("hall"));
    EventPlanManage::SetCurrentEPData(plan);
    // -1 reports a failed save; the caller tests for an id above 0.
    return engine.SaveCurrentData() ? planId : -1;
}

// Hands one alarm to every listener of the delivery centre.
void deliverAlarm(int deviceId, int channel, int alarmType)
{
    // The notice goes to the centre through the list and is not released here.
    auto *notice = new DEVICENOTICE;
    notice->type = 801;
    notice->deviceId = QString::number(deviceId);
    notice->channel = channel;
    notice->subType = alarmType;
    // The source hands its list over by swapping: the first call gives the centre the one notice
    // and leaves behind whatever the centre's list held, so the notice cannot be handed out twice.
    QList<DEVICENOTICE *> waiting{notice};
    MessageCenter *center = MessageCenter::instance();
    center->setAlarmSource([&waiting](QList<DEVICENOTICE *> &taken) { taken.swap(waiting); });
    center->onSlotDispatchAlarmMessage();
    // Works the queue off by hand, without an event loop. When the function returns, the listeners
    // have had the alarm and the caller can compare at once.
    while (center->pendingCount() > 0)
        center->deliverStep();
    // The first source refers to the local list, which ends with this function. An empty source
    // has to replace it before the return, or the centre would keep a reference to a dead object.
    center->setAlarmSource([](QList<DEVICENOTICE *> &) {});
}

// Returns the type of each system log row, sorted so that two readings can be compared whatever
// order the rows come in. Duplicates stay, which lets a caller count the rows of one type.
QList<int> logTypes()
{
    QList<int> types;
    for (const SysLogDBInfo &row : systemLogRows())
        types.append(row.type);
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace

// QtTest runs the private slots in the order of their declaration: initTestCase() once, and init()
// and cleanup() around each test, or around each row where a _data slot supplies rows. Moving a
// declaration therefore changes the order in which tests meet the process-wide objects.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildUpMakesTheAreasInOrder();
    void customSkinShowsThePieceBehindTheChart();
    void planEngineListensFromTheBuildUp();
    void windowSizeFollowsTheLayout_data();
    void windowSizeFollowsTheLayout();
    void fileFoldersAreMadeOrReported();
    void damagedStoreFileIsNamedToTheOperator();
    void startNoticesEndWithTheWindow();
    void keysThatWouldCloseAreaPagesAreSwallowed();
    void teardownReleasesServicesInOrder();
    void loginDialogClosedTearsDownUnbuilt();

    void workAreaProtocol_data();
    void workAreaProtocol();
    void settingsPagesShareOneWindow();
    void areaWaitingForItsFirstOpeningIsBuiltThen_data();
    void areaWaitingForItsFirstOpeningIsBuiltThen();
    void settingsBuiltOnFirstOpeningServeBothPages();
    void levelShortcutsAskForTheAlarmRight();
    void forbiddenEntriesAnswerTheClick_data();
    void forbiddenEntriesAnswerTheClick();
    void liveViewCommandPicksMonitors();
    void closingADraggedOutMonitorEmbedsIt();

    void pollingNeedsASelectedPlan();
    void doubleClickedPlanReplacesTheRunningTour();
    void toursRunInTheBridge();
    void deviceInformationReplyLeavesStoredPlansAlone();
    void deviceDeletionRemovesItsBindings();

    void answerNoChangesNothing_data();
    void answerNoChangesNothing();
    // Before the close: its end of the event loop ends every later message box at once.
    void helpOpensTheManualOfTheLanguage_data();
    void helpOpensTheManualOfTheLanguage();
    void helpWithThePageUnreadableKeepsTheOpenManual_data();
    void helpWithThePageUnreadableKeepsTheOpenManual();
    void helpAgainKeepsTheReadersPlace();
    void helpFollowsTheLanguageOnScreen_data();
    void helpFollowsTheLanguageOnScreen();
    void lockOpensInTheMiddleOfTheScreen();
    void logoutClearsAutoLoginLogsAndAsksForRestart();
    void closeLogsAndEndsWithZero();
    void maximiseAnnouncesTheChangeFirst();
    void skinButtonShowsOneChooser();

private:
    // Logs a user in with the given rights and constructs the window, but does not show it. Makers
    // and fakes go in between this call and showMainWidget(). The window belongs to m_window and
    // is deleted by cleanup().
    MainWindow *build(int rights = AllRights);
    // Installs a fake for eight areas. The two settings pages, which share one widget, are left to
    // the tests that need them, and the version area is made by the window itself.
    void installFakeAreas(MainWindow *window);

    TestDataFolder *m_folder = nullptr;
    // Tests that delete the window themselves set this to null, so that the delete in cleanup()
    // does nothing.
    MainWindow *m_window = nullptr;
    BoxAnswerer *m_boxes = nullptr;
    // Fakes by area. They are children of the window and die with it, so the pointers hold only
    // during the test that installed them.
    QMap<int, FakeArea *> m_fakes;
    // Monitor n stands at index n - 1. The monitors are children of the window, and tests that
    // need no access to them leave the entries null.
    FakeMonitor *m_monitors[4] = {};
};

void MainWindowTest::initTestCase()
{
    // The process id keeps two test programs running at the same time from sharing one instance
    // segment. logoutClearsAutoLoginLogsAndAsksForRestart reads the same variable back to find the
    // segment the window writes to.
    qputenv("TALVEX_INSTANCE_KEY", QByteArray("talvex-test-mainwindow-") + QByteArray::number(QCoreApplication::applicationPid()));
}

void MainWindowTest::init()
{
    m_folder = new TestDataFolder;
    prepareShellTests();
    m_boxes = new BoxAnswerer;
    // The fakes and monitors of the previous test were deleted with its window, so the old
    // pointers are dropped here before anyone can follow them.
    m_fakes.clear();
    for (FakeMonitor *&monitor : m_monitors)
        monitor = nullptr;
}

void MainWindowTest::cleanup()
{
    // The theme outlives the window, so a skin set by one test would otherwise colour the next.
    if (!Theme::instance()->isDefaultSkin())
        Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    // Asking hasInstance() first avoids making a new bridge after a test whose teardown has
    // already released it. The empty function takes the place of the pause in the teardown that
    // the delete below starts.
    if (CCommon::hasInstance())
        CCommon::Instance()->setTeardownPause([](int) {});
    delete m_window;
    m_window = nullptr;
    // The plan engine leaves by deleteLater, holding its file until then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The box answerer goes after the window, so a message box opened during the teardown would
    // still be answered.
    delete m_boxes;
    m_boxes = nullptr;
    // Last, because the window and the plan engine work on files in this folder until they are
    // gone.
    delete m_folder;
    m_folder = nullptr;
}

void MainWindowTest::installFakeAreas(MainWindow *window)
{
    // Call this before showMainWidget(), so that the areas are in place when the build-up decides
    // which entries can be used.
    for (Area area : {TitleWidget::EventCenter, TitleWidget::PlayBack, TitleWidget::EventPro, TitleWidget::ConfigSet,
                      TitleWidget::ResManage, TitleWidget::UserManage, TitleWidget::VistorSys, TitleWidget::Profile}) {
        // The event centre is a KeyArea; the static_cast in
        // keysThatWouldCloseAreaPagesAreSwallowed relies on it.
        auto *fake = area == TitleWidget::EventCenter ? new KeyArea : new FakeArea;
        fake->setParent(window);
        m_fakes.insert(area, fake);
        window->installArea(area, fake->workArea());
    }
}

MainWindow *MainWindowTest::build(int rights)
{
    CCommon *bridge = CCommon::Instance();
    // The user and the rights are set before the window is constructed, as they are after a login.
    // The bridge is made by the Instance() call above if the previous teardown released it.
    bridge->setLoginUser(QStringLiteral("admin"), QString(), rights);
    bridge->setTeardownPause([](int) {});
    m_window = new MainWindow;
    // The teardown sets this global back to null, which teardownReleasesServicesInOrder checks.
    g_mainWindow = m_window;
    return m_window;
}

// Each maker notes its name and what the splash shows at that moment, so one list proves the order
// of the steps, the message and the progress value together.
void MainWindowTest::buildUpMakesTheAreasInOrder()
{
    MainWindow *window = build();
    // What the splash shows when a step's maker runs.
    const auto splashState = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Hidden splashes are passed over, since a closed one can remain a top-level widget
            // until its deferred deletion. The result reads like "Create EventCenter|20".
            auto *splash = qobject_cast<YSplashscreen *>(widget);
            if (splash && splash->isVisible())
                return QStringLiteral("%1|%2").arg(splash->message()).arg(splash->progress());
        }
        return QStringLiteral("no splash");
    };
    using Step = MainWindow::CreationStep;
    const std::pair<Step, QString> steps[] = {
        {Step::Administration, "administration"}, {Step::Emap, "emap"},
        {Step::Resources, "resources"},           {Step::EventProcessing, "event processing"},
        {Step::Playback, "playback"},             {Step::EventCentre, "event centre"},
        {Step::Monitors, "monitors"},
    };
    QStringList made;
    // Registered last to first: the order below is the build-up's own.
    for (const auto &step : steps) {
        const QString name = step.second;
        // The name and the splash reader are captured by value because the maker runs long after
        // this loop turn. The list is captured by reference and lives until the end of the test,
        // past the last maker.
        window->setAreaMaker(step.first, [&made, name, splashState](MainWindow *parent) {
            made << name + QLatin1Char('|') + splashState();
            QVERIFY(parent->titleBar());
            QVERIFY(parent->homePage());
            // The version area does not exist while the steps run; the check after the build-up
            // finds it. A maker must not count on it.
            QVERIFY(!parent->workArea(TitleWidget::VersionManage).exists());
        });
    }
    // A second maker for a step replaces the first. That is why the list below has seven entries
    // and not ten, although ten makers are set in total.
    window->setAreaMaker(Step::Monitors, [&made, splashState](MainWindow *parent) {
        made << QStringLiteral("monitors|") + splashState();
        for (int n = 1; n <= 4; ++n)
            parent->installMonitor(n, new FakeMonitor(parent));
    });
    window->setAreaMaker(Step::Playback, [&made, splashState](MainWindow *parent) {
        made << QStringLiteral("playback|") + splashState();
        parent->installArea(TitleWidget::PlayBack, (new FakeArea(parent))->workArea());
    });
    window->setAreaMaker(Step::Emap, [&made, splashState](MainWindow *parent) {
        made << QStringLiteral("emap|") + splashState();
        parent->installEmap(new QWidget(parent));
    });
    window->showMainWidget();

    QCOMPARE(made, (QStringList{
                       "monitors|Create RealMonitorWidget|10",
                       "event centre|Create EventCenter|20",
                       "playback|Create QueryRecordWidget|30",
                       "event processing|Create EventDealwithMainWidget|40",
                       "resources|Create ResourceManege|60",
                       "emap|Create EMap|80",
                       "administration|Create UserManagerTabWidget|100",
                   }));
    // What the makers made lives in the main window and is in its place.
    QCOMPARE(window->monitor(3)->areaWidget()->parent(), window);
    // Monitors end the build-up split into 4 windows; liveViewCommandPicksMonitors shows the two
    // splits that lead there.
    QCOMPARE(window->monitor(3)->wndNum(), 4);
    QCOMPARE(window->workArea(TitleWidget::PlayBack).widget->parent(), window);
    // An installed area is given its place even before it is opened: 1220 wide, the width of the
    // wide layout, and 670 high.
    QCOMPARE(window->workArea(TitleWidget::PlayBack).widget->geometry(), QRect(0, 0, 1220, 670));
    // Installing an area does not put it into the stack. The count stays at 2 although four
    // monitors and a playback area were made; a work area joins when it is opened.
    QCOMPARE(window->stackedPages()->count(), 2);
    QVERIFY(window->workArea(TitleWidget::VersionManage).exists());
    // The splash closed and went by itself.
    const auto splashes = [] {
        // Counts hidden splashes too, so the wait below ends when the object is really deleted and
        // not already when it is closed. QTRY_COMPARE runs the event loop that the deletion needs.
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<YSplashscreen *>(widget) ? 1 : 0;
        return count;
    };
    QTRY_COMPARE(splashes(), 0);

    QVERIFY(window->isVisible());
    QCOMPARE(window->stackedPages()->currentWidget(), window->homePage());
    QVERIFY(!window->titleBar()->openAreas().contains(TitleWidget::VersionManage));
    for (const char *file : {"Source.db", "PlanView.db", "PresetPoint.db", "zozarudaz.db", "qellogs.db"})
        QVERIFY2(QFile::exists(m_folder->filePath(QLatin1String(file))), file);

    // Only the areas that exist can be asked for.
    ContentWidget *dashboard = window->homePage()->dashboard();
    QVERIFY(dashboard->businessTile(ContentWidget::MonitorTile)->isEnabled());
    QVERIFY(dashboard->businessTile(ContentWidget::PlaybackTile)->isEnabled());
    // The event centre's maker ran but installed nothing, so its tile stays off: the installed
    // area counts, not the step. The user tile is off for the same reason.
    QVERIFY(!dashboard->businessTile(ContentWidget::EventTile)->isEnabled());
    QVERIFY(!dashboard->toolkitTile(ContentWidget::UserTile)->isEnabled());
    QVERIFY(dashboard->toolkitTile(ContentWidget::VersionTile)->isEnabled());

    // A second call builds nothing more.
    window->showMainWidget();
    // Still seven: a repeated call runs no maker again.
    QCOMPARE(made.size(), 7);
}

void MainWindowTest::windowSizeFollowsTheLayout_data()
{
    // The expected sizes are the ones before fitting to the screen; the test cuts them down
    // itself. For 1220 x 768 on the free area of 800 x 600 it expects 800 x 600, while a minimum
    // of 352 x 288 stays as it is.
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSize>("configured");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    // The test screen is the offscreen one of 800 x 600.
    QTest::newRow("configured, fits") << 0 << QSize(700, 500) << QSize(700, 500) << QSize(700, 500);
    // With layout 0 the configured size is both the size and the minimum. The minimum has to be
    // cut down with it, or the window could not shrink to the screen.
    QTest::newRow("configured, larger than the screen") << 0 << QSize(1100, 700) << QSize(1100, 700)
                                                        << QSize(1100, 700);
    // Layouts 1 and 5 ignore the configured 1100 x 700 and bring sizes of their own, with a small
    // minimum of 352 x 288.
    QTest::newRow("wide") << 1 << QSize(1100, 700) << QSize(352, 288) << QSize(1220, 768);
    QTest::newRow("other") << 5 << QSize(1100, 700) << QSize(352, 288) << QSize(1024, 768);
}

// The layout's size where it fits the screen; where it does not, the window
// fills the screen's free area, and its title bar's logo and window buttons
// are on the screen.
void MainWindowTest::windowSizeFollowsTheLayout()
{
    QFETCH(int, layout);
    QFETCH(QSize, configured);
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    // The settings are written before build(), so they are there whether the constructor or the
    // build-up reads them.
    writeConfig(QStringLiteral("system/syslayout"), layout);
    writeConfig(QStringLiteral("system/width"), configured.width());
    writeConfig(QStringLiteral("system/height"), configured.height());
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The free area is read from the window's own screen. The check of 800 x 600 after it guards
    // the numbers of the data rows, which make sense only for that size.
    const QRect area = window->screen()->availableGeometry();
    QCOMPARE(area.size(), QSize(800, 600));
    // boundedTo() takes the smaller width and the smaller height separately: 1100 x 700 against
    // 800 x 600 gives 800 x 600.
    QCOMPARE(window->minimumSize(), minimum.boundedTo(area.size()));
    QCOMPARE(window->size(), size.boundedTo(area.size()));
    // The frame geometry is used because a window whose contents fit can still push its frame off
    // the screen.
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3 x %4")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())));
    TitleWidget *title = window->titleBar();
    QList<QWidget *> shown{title->findChild<QLabel *>(QStringLiteral("titleLogo"))};
    for (int button = 0; button < TitleWidget::SystemButtonCount; ++button)
        shown << title->systemButton(TitleWidget::SystemButton(button));
    // qAsConst keeps the loop from detaching, and so copying, the list. The logo comes from a
    // search by object name that may find nothing, so the pointer is checked before use.
    for (QWidget *widget : qAsConst(shown)) {
        QVERIFY(widget);
        // Turns the widget's place into screen coordinates; its own geometry is relative to its
        // parent and could not be compared with the free area.
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QVERIFY2(widget->isVisible() && area.contains(onScreen),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(widget->metaObject()->className())
                                .arg(onScreen.x())
                                .arg(onScreen.y())));
    }
}

void MainWindowTest::fileFoldersAreMadeOrReported()
{
    // A file where a folder should be: nothing can be made under it.
    QFile blocker(m_folder->filePath(QStringLiteral("blocker")));
    // Opening the file for writing is enough to create it. With a plain file at "blocker", the
    // path "blocker/capture" can never become a folder.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unusable = m_folder->filePath(QStringLiteral("blocker/capture"));
    writeConfig(QStringLiteral("FilePath/capturefile"), unusable);
    writeConfig(QStringLiteral("FilePath/videofile"), m_folder->filePath(QStringLiteral("deep/er/video")));

    MainWindow *window = build();
    window->showMainWidget();

    QSettings config(m_folder->filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    // The unusable path stays in the settings as the operator entered it and is reported through
    // missingFolders() instead of being replaced by a default.
    QCOMPARE(config.value("FilePath/capturefile").toString(), unusable);
    QCOMPARE(window->missingFolders(), QStringList{unusable});
    // Missing parents are made as well: neither "deep" nor "er" existed before.
    QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("deep/er/video"))).isDir());
    for (const char *name : {"download", "config"}) {
        const QString folder = m_folder->path() + QLatin1Char('/') + QLatin1String(name);
        QVERIFY2(QFileInfo(folder).isDir(), name);
    }
    // Folders the settings did not name get a default under the data folder, which is made and
    // written back to the settings.
    QCOMPARE(config.value("FilePath/downfile").toString(), m_folder->path() + QStringLiteral("/download"));
    QCOMPARE(config.value("FilePath/configfile").toString(), m_folder->path() + QStringLiteral("/config"));
    // The operator hears about it once the window is up.
    QTRY_COMPARE(m_boxes->titles, QStringList{QStringLiteral("Tip")});
}

// A damaged device store leaves the site empty; the operator is told which file
// was left unused and why, and the file stays as it was.
void MainWindowTest::damagedStoreFileIsNamedToTheOperator()
{
    const QString source = m_folder->filePath(QStringLiteral("Source.db"));
    // 16 + 84 + 412 = 512 bytes. The explicit length of 16 keeps the zero byte that ends the
    // SQLite signature. The signature is right while the other 84 bytes of the 100-byte header
    // make no sense, so the file looks like a database but cannot be read as one.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0');
    {
        // The inner block closes the file, so the whole content is on disk before the window opens
        // the store.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damaged), qint64(damaged.size()));
    }

    MainWindow *window = build();
    window->showMainWidget();

    QTRY_COMPARE(m_boxes->titles, QStringList{QStringLiteral("Tip")});
    const QString text = m_boxes->texts.first();
    // The notice shows the absolute path with the separators of the platform, so the expected text
    // is built in the same way.
    QVERIFY2(text.contains(QDir::toNativeSeparators(QFileInfo(source).absoluteFilePath()) + QStringLiteral(" is damaged: ")),
             qPrintable(text));
    // Only the damaged file is named.
    for (const char *healthy : {"PlanView.db", "PresetPoint.db", "zozarudaz.db", "qellogs.db"})
        QVERIFY2(!text.contains(QLatin1String(healthy)), healthy);
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the bytes and not just the size: the client must neither repair the file nor write
    // a new store over it.
    QCOMPARE(file.readAll(), damaged);
}

// The window goes while the first of two start notices is open: the second
// never comes, and nothing of the window is touched once it went.
void MainWindowTest::startNoticesEndWithTheWindow()
{
    // The damaged store and the folder that cannot be made each give cause for one start notice;
    // two are needed to see that the second stays away.
    QFile source(m_folder->filePath(QStringLiteral("Source.db")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0'));
    source.close();
    QFile blocker(m_folder->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writeConfig(QStringLiteral("FilePath/capturefile"), m_folder->filePath(QStringLiteral("blocker/capture")));

    MainWindow *window = build();
    // The hook runs while the first notice waits for its answer and deletes the window there, with
    // the code that shows the notices still under way.
    m_boxes->beforeAnswer = [this] {
        m_boxes->beforeAnswer = nullptr;
        delete m_window;
        m_window = nullptr;
    };
    window->showMainWidget();
    // The notices are shown from one posted call, which has returned by the
    // time the loop below looks: every box it would open has been answered.
    QTRY_VERIFY(!m_boxes->titles.isEmpty());
    // The local pointer is dead from here on. The test looks at m_window, which the hook set to
    // null, and at the answerer, which does not belong to the window.
    QVERIFY(!m_window);
    QCOMPARE(m_boxes->texts.size(), 1);
    QVERIFY2(m_boxes->texts.first().contains(QStringLiteral("Source.db")), qPrintable(m_boxes->texts.first()));
}

void MainWindowTest::keysThatWouldCloseAreaPagesAreSwallowed()
{
    MainWindow *window = build();
    installFakeAreas(window);
    window->showMainWidget();
    // The cast holds because installFakeAreas() makes a KeyArea for the event centre and for no
    // other area.
    auto *area = static_cast<KeyArea *>(m_fakes.value(TitleWidget::EventCenter));
    // Escape, Return and Enter are keys that a QDialog acts on by itself, by rejecting or by
    // pressing its default button. The letter A is the counter-check: one press of the four gets
    // through, so the count must be 1, not 0.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent() delivers at once and through the installed event filters, so a filter can
        // take the press away before the area sees it.
        QCoreApplication::sendEvent(area, &press);
    }
    QCOMPARE(area->keys, 1);
}

void MainWindowTest::teardownReleasesServicesInOrder()
{
    QStringList steps;
    // The observer is static and refers to the local list, so it is set back to null before the
    // list ends. It is set before the window exists and catches the teardown from its first step.
    MainWindow::setTeardownObserver([&steps](const QString &step) { steps << step; });
    MainWindow *window = build();
    window->showMainWidget();
    delete window;
    // Set to null at once, so that cleanup() does not delete the window a second time.
    m_window = nullptr;
    MainWindow::setTeardownObserver(nullptr);
    // The order is the contract: waiting alarms are dealt with before the stores go, the bridge
    // goes after the alarm delivery, and the languages go last.
    QCOMPARE(steps, (QStringList{"pending alarms", "stores", "alarm delivery", "bridge", "settings", "plan engine",
                                 "languages"}));
    QVERIFY(!CCommon::hasInstance());
    QCOMPARE(g_mainWindow, nullptr);
}

// Does not use build(), so no user is logged in and the constructor alone has run. The destructor
// must still release the bridge.
void MainWindowTest::loginDialogClosedTearsDownUnbuilt()
{
    // Constructed, never built: the teardown finds nothing to flush.
    m_window = new MainWindow;
    QVERIFY(!m_window->isBuilt());
    delete m_window;
    m_window = nullptr;
    QVERIFY(!CCommon::hasInstance());
}

void MainWindowTest::workAreaProtocol_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("detach");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("ownClose");
    QTest::addColumn<QSize>("detachedSize");
    QTest::addColumn<bool>("withRight");
    // One row for each area. The four texts are names of MainWindow slots that the test invokes by
    // name, so renaming a slot means changing it here too.
    struct Row
    {
        const char *name;
        Area area;
        const char *open, *detach, *back, *ownClose;
        // The area's own size when dragged out. All nine are larger than 800 x 600 in both
        // directions, so on the test screen they come out as 800 x 600.
        QSize size;
        bool needsRight;
    };
    const Row rows[] = {
        {"event centre", TitleWidget::EventCenter, "showEventCenter", "showEventCenter_widget", "returnEventCenter",
         "closeEventCenter_widget", QSize(1024, 768), true},
        {"playback", TitleWidget::PlayBack, "showPlayback", "showPlayback_widget", "returnPlayback",
         "closePlayBack_widget", QSize(1024, 768), true},
        {"event processing", TitleWidget::EventPro, "showEventDeal", "showEventDealwith_widget", "returnEventDeal",
         "closeEventPro_widget", QSize(1024, 768), true},
        {"plan configuration", TitleWidget::ConfigSet, "showPlanConfig", "showPlanConfig_widget", "returnPlanConfig",
         "closePlanConfig_widget", QSize(1024, 670), true},
        {"resource management", TitleWidget::ResManage, "showResourceManage", "showResourceManage_widget",
         "returnResManage", "closeResManage_widget", QSize(1024, 768), true},
        {"user management", TitleWidget::UserManage, "showUserManageDlg", "showUserManage_widget", "returnUserManage",
         "closeUserManager", QSize(1024, 768), true},
        {"visitor registration", TitleWidget::VistorSys, "showVistorDlgSlot", "showVisitorSys_widget",
         "returnVisitorSys", "closeVisitorSys_widget", QSize(1220, 768), false},
        {"person library", TitleWidget::Profile, "showProfileDlgSlot", "showProfileSys_widget", "returnProfile",
         "closeProfile_widget", QSize(1220, 768), false},
        {"version", TitleWidget::VersionManage, "showVersionSetupDlg", "showVersionSetup_widget",
         "returnVersionManage", "closeVersionInfo", QSize(1024, 768), false},
    };
    for (const Row &row : rows) {
        // The six areas that need a right run twice, with it and without it. The other three have
        // no refusal to test and run once, which makes 6 x 2 + 3 = 15 rows.
        for (bool withRight : {true, false}) {
            if (!row.needsRight && !withRight)
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(row.name),
                                                                  withRight ? "with right" : "without right")))
                << int(row.area) << QString::fromLatin1(row.open) << QString::fromLatin1(row.detach)
                << QString::fromLatin1(row.back) << QString::fromLatin1(row.ownClose) << row.size << withRight;
        }
    }
}

// Takes one area through its whole cycle: open, drag out, open again while out, return, close by
// its own slot. The page stack, the list of open areas and the dragged-out mark must agree after
// the steps.
void MainWindowTest::workAreaProtocol()
{
    QFETCH(int, area);
    QFETCH(QString, open);
    QFETCH(QString, detach);
    QFETCH(QString, back);
    QFETCH(QString, ownClose);
    QFETCH(QSize, detachedSize);
    QFETCH(bool, withRight);
    const Area which = Area(area);
    const int right = WorkAreaRules::requiredRight(which);
    // Clears exactly the bits this area asks for and leaves the other rights, so a refusal shows
    // that the right one was checked.
    MainWindow *window = build(withRight ? AllRights : AllRights & ~right);
    installFakeAreas(window);
    window->showMainWidget();
    QWidget *widget = window->workArea(which).widget;
    QVERIFY(widget);
    QStackedWidget *pages = window->stackedPages();
    // Slots are called by name, which lets one test body serve all the rows. invokeMethod()
    // returns false for a name that cannot be invoked, and the slot's name then appears in the
    // failure.
    const auto invoke = [window](const QString &slot) {
        QVERIFY2(QMetaObject::invokeMethod(window, qPrintable(slot)), qPrintable(slot));
    };

    invoke(open);
    if (!withRight) {
        // A refusal shows one box and leaves no trace: the page does not enter the stack and the
        // title bar gets no entry.
        QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Notice Message")});
        QCOMPARE(pages->indexOf(widget), -1);
        QVERIFY(!window->titleBar()->openAreas().contains(which));
        return;
    }
    QCOMPARE(m_boxes->titles, QStringList());
    QCOMPARE(pages->currentWidget(), widget);
    QVERIFY(window->titleBar()->openAreas().contains(which));

    invoke(detach);
    // A dragged-out area leaves the stack and becomes a window of its own. The title bar drops its
    // entry, and the page at index 0 comes to the front.
    QCOMPARE(pages->indexOf(widget), -1);
    QVERIFY(widget->isWindow());
    QVERIFY(widget->isVisible());
    // Fitted to the free area of the window's screen (the offscreen one of
    // 800 x 600 holds none of the areas' own sizes), and whole on it.
    const QRect screenArea = window->screen()->availableGeometry();
    QCOMPARE(widget->size(), detachedSize.boundedTo(screenArea.size()));
    QVERIFY2(screenArea.contains(widget->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3 x %4")
                            .arg(widget->frameGeometry().x())
                            .arg(widget->frameGeometry().y())
                            .arg(widget->frameGeometry().width())
                            .arg(widget->frameGeometry().height())));
    QVERIFY(window->isDraggedOut(which));
    QVERIFY(!window->titleBar()->openAreas().contains(which));
    QCOMPARE(pages->currentIndex(), 0);

    // Opening a dragged-out area leaves it where it is.
    invoke(open);
    // The dragged-out mark decides here: putting the widget into the stack again would take the
    // window away from the operator.
    QCOMPARE(pages->indexOf(widget), -1);
    QVERIFY(!window->titleBar()->openAreas().contains(which));

    invoke(back);
    // Returning undoes the dragging out and also brings the page to the front, with its entry back
    // in the title bar.
    QVERIFY(!widget->isWindow());
    QVERIFY(pages->indexOf(widget) >= 0);
    QCOMPARE(pages->currentWidget(), widget);
    QVERIFY(!window->isDraggedOut(which));
    QVERIFY(window->titleBar()->openAreas().contains(which));

    invoke(ownClose);
    QVERIFY(!widget->isVisible());
    // Closing takes the page out of the stack and hides it but does not delete it; the widget is
    // still used in these checks.
    QCOMPARE(pages->indexOf(widget), -1);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!window->titleBar()->openAreas().contains(which));
    // With the right in place, the whole cycle asks and reports nothing.
    QCOMPARE(m_boxes->titles, QStringList());
}

void MainWindowTest::settingsPagesShareOneWindow()
{
    // Rights of 0 on purpose: the settings pages need none, so no box may appear by the end of the
    // test.
    MainWindow *window = build(0);
    auto *settings = new FakeSettingsArea(window);
    // One widget is installed for two areas, with page 0 for the basic settings and page 1 for the
    // files. The window has to keep the two entries apart although both point to the same widget.
    window->installArea(TitleWidget::BasicManage, settings->workArea(0));
    window->installArea(TitleWidget::FileManage, settings->workArea(1));
    window->showMainWidget();
    QStackedWidget *pages = window->stackedPages();

    QVERIFY(QMetaObject::invokeMethod(window, "showFileSetupDlg"));
    QCOMPARE(pages->currentWidget(), settings);
    // Opening the file settings selects page 1 in the shared widget; without that call the page
    // shown last would stay.
    QCOMPARE(settings->pagesShown, QStringList{"1"});
    QVERIFY(QMetaObject::invokeMethod(window, "showFileSetup_widget"));
    QVERIFY(settings->isWindow());
    QVERIFY(window->isDraggedOut(TitleWidget::FileManage));

    // Its own return button returns both pages: whichever was out comes back.
    emit settings->returnToWidget();
    QVERIFY(!settings->isWindow());
    QVERIFY(!window->isDraggedOut(TitleWidget::FileManage));
    QCOMPARE(pages->currentWidget(), settings);

    // The number tells which of the two pages was closed, 1 for the files, so that the matching
    // title bar entry goes.
    emit settings->closeWindow(1);
    QVERIFY(!settings->isVisible());
    QCOMPARE(pages->indexOf(settings), -1);
    QVERIFY(!window->titleBar()->openAreas().contains(TitleWidget::FileManage));
    QCOMPARE(m_boxes->titles, QStringList());
}

void MainWindowTest::areaWaitingForItsFirstOpeningIsBuiltThen_data()
{
    // "tile" opens the area by a click. "asked" first gets it through workArea(), which builds it
    // without opening it.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("withRight");
    QTest::newRow("tile") << "tile" << true;
    QTest::newRow("tile without the right") << "tile" << false;
    QTest::newRow("asked for") << "asked" << true;
}

void MainWindowTest::areaWaitingForItsFirstOpeningIsBuiltThen()
{
    QFETCH(QString, entry);
    QFETCH(bool, withRight);
    const int right = WorkAreaRules::requiredRight(TitleWidget::PlayBack);
    MainWindow *window = build(withRight ? AllRights : AllRights & ~right);
    int built = 0;
    FakeArea *playback = nullptr;
    // Both variables are captured by reference: the maker runs later, inside a click or a
    // workArea() call, and the test reads its results afterwards.
    window->addAreaMakerOnFirstOpen({TitleWidget::PlayBack}, [&built, &playback](MainWindow *parent) {
        ++built;
        playback = new FakeArea(parent);
        parent->installArea(TitleWidget::PlayBack, playback->workArea());
    });
    window->showMainWidget();
    // The window shows without it, and its entry is live.
    QVERIFY(window->isVisible());
    QCOMPARE(built, 0);
    QVERIFY(!window->findChild<FakeArea *>());
    // offersArea() answers without building, unlike workArea(), so the tile can be live while the
    // maker has not yet run.
    QVERIFY(window->offersArea(TitleWidget::PlayBack));
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    QVERIFY(tile->isEnabled());

    if (entry == "asked") {
        // Asking for the area is enough to run the maker. The widget then has its place and size
        // but is hidden and outside the stack, and the click after it opens the same widget
        // without building again.
        QWidget *asked = window->workArea(TitleWidget::PlayBack).widget;
        QCOMPARE(built, 1);
        QCOMPARE(asked, playback);
        QVERIFY(!asked->isVisible());
        QCOMPARE(window->stackedPages()->indexOf(asked), -1);
        QCOMPARE(asked->geometry(), QRect(0, 0, 1220, 670));
        QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
        QCOMPARE(built, 1);
    } else {
        QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
        if (!withRight) {
            // A refused operator builds nothing.
            QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Notice Message")});
            // The right is checked before the maker runs. The other order would pay for building
            // an area the operator may not see.
            QCOMPARE(built, 0);
            return;
        }
        QCOMPARE(built, 1);
    }
    // Opened, it is what a build-up's area is: the page in front at the wide
    // layout's place, its own buttons wired.
    QStackedWidget *pages = window->stackedPages();
    QCOMPARE(pages->currentWidget(), playback);
    QVERIFY(playback->isVisible());
    QVERIFY(window->titleBar()->openAreas().contains(TitleWidget::PlayBack));
    // From here on the test proves that a late area is connected like an early one: the drag-out
    // slot works, and the area's own return and close signals reach the window.
    QVERIFY(QMetaObject::invokeMethod(window, "showPlayback_widget"));
    QVERIFY(playback->isWindow());
    emit playback->returnToWidget();
    QVERIFY(!playback->isWindow());
    QCOMPARE(pages->currentWidget(), playback);
    emit playback->closeWindow();
    QVERIFY(!playback->isVisible());
    QCOMPARE(pages->indexOf(playback), -1);

    // Opened again, the same area comes back.
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    // Closing keeps the widget, so the second opening finds it and the count stays at 1.
    QCOMPARE(built, 1);
    QCOMPARE(pages->currentWidget(), playback);
    QCOMPARE(m_boxes->titles, QStringList());
}

void MainWindowTest::settingsBuiltOnFirstOpeningServeBothPages()
{
    MainWindow *window = build();
    int built = 0;
    FakeSettingsArea *settings = nullptr;
    // One maker stands for two areas. Whichever is opened first runs it, and since it installs
    // both, the other must no longer count as waiting.
    window->addAreaMakerOnFirstOpen({TitleWidget::BasicManage, TitleWidget::FileManage},
                                    [&built, &settings](MainWindow *parent) {
                                        ++built;
                                        settings = new FakeSettingsArea(parent);
                                        parent->installArea(TitleWidget::BasicManage, settings->workArea(0));
                                        parent->installArea(TitleWidget::FileManage, settings->workArea(1));
                                    });
    window->showMainWidget();
    QCOMPARE(built, 0);
    QVERIFY(QMetaObject::invokeMethod(window, "showFileSetupDlg"));
    QCOMPARE(built, 1);
    QCOMPARE(window->stackedPages()->currentWidget(), settings);
    QVERIFY(QMetaObject::invokeMethod(window, "showBasicSetupDlg"));
    // A second run here would leave two settings windows, with one page in each.
    QCOMPARE(built, 1);
    // The pages in the order they were opened: files first, then basic settings, both in the same
    // widget.
    QCOMPARE(settings->pagesShown, (QStringList{"1", "0"}));
    // Each page's close reaches its own entry.
    emit settings->closeWindow(0);
    QVERIFY(!window->titleBar()->openAreas().contains(TitleWidget::BasicManage));
    QCOMPARE(m_boxes->titles, QStringList());
}

void MainWindowTest::forbiddenEntriesAnswerTheClick_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("missing"); // the right the user lacks
    QTest::addColumn<QString>("refusal"); // "title|text" of the box; empty: the area opens
    // Title and text in one string, joined by a bar in the same way as the test joins the box it
    // caught.
    const QString noRight = QStringLiteral("Notice Message|Has no enough right!");
    QTest::newRow("live view tile") << "monitor" << int(WorkAreaRules::Preview) << noRight;
    QTest::newRow("event centre tile") << "event" << int(WorkAreaRules::AlarmManage) << noRight;
    QTest::newRow("resources tile") << "resources" << int(WorkAreaRules::DeviceConfig) << noRight;
    QTest::newRow("user management tile") << "user" << int(WorkAreaRules::UserManage) << noRight;
    // The e-map refuses with wording of its own, so its row does not use the shared text.
    QTest::newRow("e-map button") << "emap" << int(WorkAreaRules::Emap) << "Information|No Right Emap!";
    // The counter-check: these tiles stand beside the user management tile but do not depend on
    // its right, so the page has to open without a box.
    QTest::newRow("basic settings tile, no user management") << "basic" << int(WorkAreaRules::UserManage) << "";
    QTest::newRow("file settings tile, no user management") << "file" << int(WorkAreaRules::UserManage) << "";
}

void MainWindowTest::forbiddenEntriesAnswerTheClick()
{
    QFETCH(QString, entry);
    QFETCH(int, missing);
    QFETCH(QString, refusal);
    // Exactly one right is missing. The areas are all installed, so the tile or button cannot be
    // off for want of an area.
    MainWindow *window = build(AllRights & ~missing);
    installFakeAreas(window);
    auto *settings = new FakeSettingsArea(window);
    window->installArea(TitleWidget::BasicManage, settings->workArea(0));
    window->installArea(TitleWidget::FileManage, settings->workArea(1));
    window->setAreaMaker(MainWindow::CreationStep::Monitors, [](MainWindow *parent) {
        for (int n = 1; n <= 4; ++n)
            parent->installMonitor(n, new FakeMonitor(parent));
    });
    QWidget *emap = nullptr;
    // The maker runs inside showMainWidget(), so the pointer is null until then and is read only
    // afterwards.
    window->setAreaMaker(MainWindow::CreationStep::Emap, [&emap](MainWindow *parent) {
        emap = new QWidget(parent);
        parent->installEmap(emap);
    });
    window->showMainWidget();
    ContentWidget *dashboard = window->homePage()->dashboard();
    // The control clicked and the page it opens.
    QWidget *control = nullptr;
    QWidget *page = nullptr;
    if (entry == "monitor") {
        control = dashboard->businessTile(ContentWidget::MonitorTile)->pictureButton();
        page = window->monitor(1)->areaWidget();
    } else if (entry == "event") {
        control = dashboard->businessTile(ContentWidget::EventTile)->pictureButton();
        page = m_fakes.value(TitleWidget::EventCenter);
    } else if (entry == "resources") {
        control = dashboard->businessTile(ContentWidget::ResourceTile)->pictureButton();
        page = m_fakes.value(TitleWidget::ResManage);
    } else if (entry == "user") {
        control = dashboard->toolkitTile(ContentWidget::UserTile)->pictureButton();
        page = m_fakes.value(TitleWidget::UserManage);
    } else if (entry == "emap") {
        control = window->titleBar()->navigationButton(TitleWidget::Emap);
        page = emap;
    } else {
        control = dashboard->toolkitTile(entry == "basic" ? ContentWidget::BasicTile : ContentWidget::FileTile)
                      ->pictureButton();
        page = settings;
    }
    QVERIFY(control && page);
    QVERIFY(control->isEnabled());

    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QStackedWidget *pages = window->stackedPages();
    if (refusal.isEmpty()) {
        // Waits with the event loop running, so an opening that is posted rather than done inside
        // the click passes as well.
        QTRY_COMPARE(pages->currentWidget(), page);
        QCOMPARE(m_boxes->titles, QStringList());
        QCOMPARE(settings->pagesShown, QStringList{entry == "basic" ? "0" : "1"});
        return;
    }
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    QCOMPARE(m_boxes->titles.first() + QLatin1Char('|') + m_boxes->texts.first(), refusal);
    QCOMPARE(pages->currentWidget(), window->homePage());
    QVERIFY(!page->isVisible());
    // The control stays enabled after the refusal: a forbidden entry answers a click with a reason
    // and does not turn dead.
    QVERIFY(control->isEnabled());
}

void MainWindowTest::levelShortcutsAskForTheAlarmRight()
{
    QList<int> levels;
    MainWindow *window = build(AllRights & ~WorkAreaRules::AlarmManage);
    installFakeAreas(window);
    // Records the level the event centre is asked to show, in place of a real level page.
    window->setEventCentreLevelPage([&levels](int level) { levels << level; });
    window->showMainWidget();
    QWidget *eventCentre = window->workArea(TitleWidget::EventCenter).widget;

    emit window->homePage()->onClickedAlarm();
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Notice Message")});
    // The refusal comes before the level page is chosen, so the recorder stays empty and the area
    // stays out of the stack.
    QCOMPARE(levels, QList<int>());
    QCOMPARE(window->stackedPages()->indexOf(eventCentre), -1);

    // The rights change while the window is open. The next click must see them, so a right may not
    // be remembered from the build-up.
    CCommon::Instance()->updateUserLevel(QStringLiteral("admin"), AllRights);
    emit window->homePage()->onClickedNotice();
    emit window->homePage()->onClickedTotal();
    // The notice shortcut asks for level 4 and the total for level 0. The refused alarm click left
    // nothing in the list.
    QCOMPARE(levels, (QList<int>{4, 0}));
    QCOMPARE(window->stackedPages()->currentWidget(), eventCentre);
    QVERIFY(window->titleBar()->openAreas().contains(TitleWidget::EventCenter));
}

// Shows the choice behind the live view command: it opens the lowest monitor not yet open, and
// with all four open it goes back to the one opened last.
void MainWindowTest::liveViewCommandPicksMonitors()
{
    MainWindow *window = build();
    for (int n = 1; n <= 4; ++n) {
        m_monitors[n - 1] = new FakeMonitor(window);
        window->installMonitor(n, m_monitors[n - 1]);
    }
    window->showMainWidget();
    for (int n = 1; n <= 4; ++n) {
        FakeMonitor *monitor = m_monitors[n - 1];
        QCOMPARE(monitor->monitorIndex, n);
        QCOMPARE(monitor->monitorType, n);
        // Two splits in this order: 64 first and then 4, which is the layout that remains.
        QCOMPARE(monitor->calls, (QStringList{"split 64", "split 4"}));
        QCOMPARE(monitor->title, QStringLiteral("Monitor %1").arg(n));
        QVERIFY(!monitor->isVisible());
    }
    QStackedWidget *pages = window->stackedPages();
    // Four uses open monitors 1, 2, 3 and 4 in turn.
    for (int n = 1; n <= 4; ++n) {
        window->showReal();
        QCOMPARE(pages->currentWidget(), m_monitors[n - 1]);
        QCOMPARE(window->lastOpenedMonitor(), n);
    }
    window->showHome();
    window->showReal();
    // With none left to open, the command brings back monitor 4, the last one opened, and not
    // monitor 1.
    QCOMPARE(pages->currentWidget(), m_monitors[3]);

    // Monitor 4 dragged out: a fifth use brings nothing to the front.
    window->showRealmonitor_widget4();
    QVERIFY(m_monitors[3]->isWindow());
    QVERIFY(window->screen()->availableGeometry().contains(m_monitors[3]->frameGeometry()));
    QCOMPARE(pages->currentIndex(), 0);
    window->showReal();
    // The last opened monitor is a window of its own now, so the command has nothing to bring
    // forward and the page at index 0 stays.
    QCOMPARE(pages->currentIndex(), 0);
    // The monitor's updates come back on later, from the event loop, hence the wait.
    QTRY_VERIFY(m_monitors[3]->updatesOn);

    // Closed monitor 2 is the next one the command opens.
    emit m_monitors[1]->closeWindow();
    // Closing marks monitor 2 as not open, which makes it the lowest free one for the next use.
    QVERIFY(!window->isMonitorOpen(2));
    window->showReal();
    QCOMPARE(pages->currentWidget(), m_monitors[1]);
}

void MainWindowTest::closingADraggedOutMonitorEmbedsIt()
{
    MainWindow *window = build();
    for (int n = 1; n <= 4; ++n) {
        m_monitors[n - 1] = new FakeMonitor(window);
        window->installMonitor(n, m_monitors[n - 1]);
    }
    window->showMainWidget();
    window->showReal();
    FakeMonitor *monitor = m_monitors[0];
    // A layout other than the usual one, so that the return to 4 windows after closing can be
    // seen.
    monitor->windows = 16;
    window->showRealmonitor_widget1();
    QVERIFY(monitor->dragout);
    // Its own close button while out of the main window.
    emit monitor->closeWindow();
    QVERIFY(!monitor->isWindow());
    QVERIFY(!monitor->isVisible());
    // Closing a dragged-out monitor does two things at once: it is embedded again and it is
    // closed. If the dragged-out mark stayed, the next live view command would not show it in the
    // main window.
    QVERIFY(!monitor->dragout);
    QCOMPARE(monitor->windows, 4);
    QVERIFY(!window->isDraggedOut(TitleWidget::Real1));
    window->showReal();
    QCOMPARE(window->stackedPages()->currentWidget(), monitor);
    QVERIFY(!monitor->isWindow());
}

void MainWindowTest::pollingNeedsASelectedPlan()
{
    MainWindow *window = build();
    TourRecorder tours;
    // Puts a recorder in place of the bridge's tour control. Its entries read "run <plan>
    // <monitor>", with the monitor counted from 0: monitor 1 appears as 0.
    window->setPlanTourControl(tours.control());
    auto *monitor = new FakeMonitor(window);
    window->installMonitor(1, monitor);
    window->showMainWidget();
    {
        // The plan is added through a connection of its own, after showMainWidget() has made the
        // store's tables. The connection is closed again before the window reads the plan.
        PlanViewDatabase store;
        store.connectSqlite();
        PLANVIEW plan;
        plan.planviewId = 5;
        plan.name = QStringLiteral("lobby");
        plan.wndNum = 9;
        plan.switch_ = 0;
        QVERIFY(store.addPlanView(plan));
        store.disconnectSqlite();
    }

    // No plan is selected yet. The window answers with the box, puts the button back to off and
    // must not start a tour.
    emit monitor->pollingSignal(true);
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("No selected view!")});
    QVERIFY(!monitor->pollingButton);
    QCOMPARE(tours.calls, QStringList());

    monitor->currentId = 5;
    emit monitor->pollingSignal(true);
    QVERIFY(monitor->pollingButton);
    QVERIFY(monitor->polling);
    // The window count comes from the stored plan, which says 9, so the plan was looked up by its
    // id and not just passed on.
    QCOMPARE(monitor->windows, 9);
    QCOMPARE(monitor->pollingId, 5);
    QCOMPARE(tours.calls, QStringList{"run 5 0"});

    emit monitor->pollingSignal(false);
    // Stopping sets the plan id of the monitor back to 0, but the stop call still needs the old id
    // 5, so it is taken before the reset.
    QCOMPARE(monitor->pollingId, 0);
    QCOMPARE(tours.calls, (QStringList{"run 5 0", "stop 5 0"}));
}

void MainWindowTest::doubleClickedPlanReplacesTheRunningTour()
{
    MainWindow *window = build();
    TourRecorder tours;
    window->setPlanTourControl(tours.control());
    auto *monitor = new FakeMonitor(window);
    window->installMonitor(2, monitor);
    window->showMainWidget();
    {
        PlanViewDatabase store;
        store.connectSqlite();
        PLANVIEW plan;
        plan.planviewId = 12;
        plan.name = QStringLiteral("yard");
        plan.wndNum = 6;
        plan.switch_ = 0;
        QVERIFY(store.addPlanView(plan));
        store.disconnectSqlite();
    }
    // Sets the fake as if it were touring plan 3 in two windows, the state the double click has to
    // replace.
    monitor->polling = true;
    monitor->pollingId = 3;
    monitor->windows = 2;

    // The last four digits tell the kind of item. Ending in 0001 the item is ignored; ending in
    // 0003 the same leading digits give plan 12.
    emit monitor->planviewDoubleClicked(QStringLiteral("0000120001")); // not a view-plan item
    QCOMPARE(tours.calls, QStringList());

    emit monitor->planviewDoubleClicked(QStringLiteral("0000120003"));
    QCOMPARE(monitor->following, (QList<int>{1, 2}));
    // The order matters: the two windows are dealt with first, then plan 3 is stopped, and only
    // then does plan 12 run on the same monitor. The last number is 1 because monitor 2 counts
    // from 0 here.
    QCOMPARE(tours.calls, (QStringList{"suspend 2 1 0", "suspend 2 2 0", "stop 3 1", "run 12 1"}));
    QCOMPARE(monitor->windows, 6);
    QCOMPARE(monitor->pollingId, 12);
    QVERIFY(monitor->polling);
    QVERIFY(monitor->pollingButton);
}

namespace {

// Stores plan 1 with one binding for each pair of device and window. Binding ids count up from 1
// and the channel id is the device times 10, so {7, 1} as first pair becomes binding 1 of device 7
// with channel 70 in window 1.
void storeBinds(const QList<QPair<int, int>> &deviceAndWindow)
{
    PlanViewDatabase store;
    store.connectSqlite();
    // Needed because toursRunInTheBridge calls this before there is a window whose build-up could
    // have made the tables.
    store.createTable();
    PLANVIEW plan;
    plan.planviewId = 1;
    plan.name = QStringLiteral("gate");
    plan.wndNum = 4;
    plan.switch_ = 0;
    QList<CHANNELBIND> binds;
    int bindId = 1;
    for (const auto &entry : deviceAndWindow) {
        CHANNELBIND bind;
        bind.id = bindId++;
        bind.deviceId = entry.first;
        bind.wndIndex = entry.second;
        bind.planViewId = 1;
        bind.channelId = entry.first * 10;
        bind.waynum = 1;
        bind.playTime = 10;
        binds.append(bind);
    }
    QVERIFY(store.addPlanViewWithBinds(plan, binds));
    store.disconnectSqlite();
}

// Gives the device of each binding of plan 1. A device bound twice appears twice, so the list
// shows exactly which bindings are left.
QList<int> storedBindDevices()
{
    PlanViewDatabase store;
    store.connectSqlite();
    QList<CHANNELBIND> binds;
    store.getChannelBind(1, binds);
    store.disconnectSqlite();
    QList<int> devices;
    for (const CHANNELBIND &bind : binds)
        devices.append(bind.deviceId);
    return devices;
}

} // namespace

void MainWindowTest::toursRunInTheBridge()
{
    // Stored before the window is built. This test sets no recorder, so the tour runs in the real
    // bridge and the answers come from there.
    storeBinds({{7, 1}, {8, 2}});
    MainWindow *window = build();
    auto *monitor = new FakeMonitor(window);
    window->installMonitor(3, monitor);
    window->showMainWidget();
    CCommon *bridge = CCommon::Instance();

    monitor->currentId = 1;
    emit monitor->pollingSignal(true);
    // The bridge is asked with the monitor's own number, 3, and not with a number counted from 0.
    QCOMPARE(bridge->getMonitorPlanViewId(3), 1);
    QVERIFY(!bridge->isMonitorPlanViewEmpty(3));

    // Both bound devices deleted: the bridge's tour has nothing left and the monitor stops.
    emit bridge->signalDeleteDevice(7);
    // Device 8 still has a binding, so the tour goes on. The monitor is stopped only when the
    // deletion of device 8 leaves it empty.
    QVERIFY(monitor->polling);
    emit bridge->signalDeleteDevice(8);
    QVERIFY(bridge->isMonitorPlanViewEmpty(3));
    QVERIFY(!monitor->polling);
    QCOMPARE(monitor->pollingId, 0);
    QVERIFY(!monitor->pollingButton);
}

void MainWindowTest::deviceInformationReplyLeavesStoredPlansAlone()
{
    MainWindow *window = build();
    TourRecorder tours;
    window->setPlanTourControl(tours.control());
    auto *monitor = new FakeMonitor(window);
    window->installMonitor(1, monitor);
    window->showMainWidget();
    storeBinds({{7, 1}, {8, 2}});

    // The test takes a reference before the signal and gives it back after it, so the notice
    // outlives the slots that run during the emit, whatever references they take and release.
    auto *notice = new DEVICENOTICE;
    notice->AddRef();
    notice->type = 402;
    notice->deviceId = QStringLiteral("7");
    emit CCommon::Instance()->signalDeviceNotice(notice);
    notice->Release();

    // A notice about a device is not a deletion: both bindings stay and no tour is touched. The
    // monitor is still told to stop showing that device.
    QCOMPARE(storedBindDevices(), (QList<int>{7, 8}));
    QCOMPARE(tours.calls, QStringList());
    QCOMPARE(monitor->calls.last(), QStringLiteral("stop device 7"));
}

void MainWindowTest::deviceDeletionRemovesItsBindings()
{
    MainWindow *window = build();
    TourRecorder tours;
    window->setPlanTourControl(tours.control());
    for (int n = 1; n <= 2; ++n) {
        m_monitors[n - 1] = new FakeMonitor(window);
        window->installMonitor(n, m_monitors[n - 1]);
    }
    window->showMainWidget();
    // Device 7 is bound twice, so removing just the first match would leave a row behind.
    storeBinds({{7, 1}, {8, 2}, {7, 3}});
    // Monitor 2 tours plan 1, which keeps device 8; monitor 1 shows live video.
    m_monitors[1]->polling = true;
    m_monitors[1]->pollingId = 1;
    // The recorder will name monitor 1 as having no tour left. Monitor 2 is not in the set because
    // device 8 still serves it.
    tours.emptyMonitors = {1};

    emit CCommon::Instance()->signalDeleteDevice(7);

    QCOMPARE(storedBindDevices(), QList<int>{8});
    // Read in order: the device leaves the tours, monitor 1 with no plan gets a stop for plan 0,
    // and monitor 2 is stopped and started again so that its tour runs on the remaining binding.
    QCOMPARE(tours.calls, (QStringList{"remove 7", "stop 0 0", "stop 1 1", "run 1 1"}));
    QCOMPARE(m_monitors[0]->calls.last(), QStringLiteral("stop device 7"));
    // The restarted monitor closes its windows, so no picture of the deleted device stays on it.
    QCOMPARE(m_monitors[1]->calls.last(), QStringLiteral("close all"));
    QVERIFY(m_monitors[1]->polling);
    QVERIFY(m_monitors[1]->pollingButton);

    // The last bound device goes: the tour of monitor 2 stops with its button off.
    tours.emptyMonitors = {1, 2};
    emit CCommon::Instance()->signalDeleteDevice(8);
    QCOMPARE(storedBindDevices(), QList<int>());
    QVERIFY(!m_monitors[1]->polling);
    QVERIFY(!m_monitors[1]->pollingButton);
    // An emptied tour resets the monitor completely: not polling, button off, plan id 0.
    QCOMPARE(m_monitors[1]->pollingId, 0);
}

void MainWindowTest::answerNoChangesNothing_data()
{
    // The names of the three slots that ask before they act.
    QTest::addColumn<QString>("command");
    QTest::newRow("logout") << QStringLiteral("logout");
    QTest::newRow("close") << QStringLiteral("closeApp");
    QTest::newRow("lock") << QStringLiteral("lockScreen");
}

void MainWindowTest::answerNoChangesNothing()
{
    QFETCH(QString, command);
    QFile config(m_folder->filePath(QStringLiteral("loginconfig.txt")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The second character is what a logout changes, as the logout test shows. Here the content
    // must come back byte for byte.
    config.write("11admin");
    config.close();
    MainWindow *window = build();
    window->showMainWidget();
    // Taken after the build-up, so rows written while starting do not count as a change.
    const QList<int> before = logTypes();
    QSignalSpy logout(window, &MainWindow::MainWidgetLogout);
    QSignalSpy exitApp(window, &MainWindow::exitApp);
    m_boxes->setAnswer(0x10000);

    QVERIFY(QMetaObject::invokeMethod(window, qPrintable(command)));

    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Tip")});
    QCOMPARE(logTypes(), before);
    QCOMPARE(logout.count(), 0);
    QCOMPARE(exitApp.count(), 0);
    QVERIFY(window->isVisible());
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), QByteArray("11admin"));
    int locks = 0;
    // Looks for a visible lock among the top-level widgets, because a lock that opened anyway
    // would be a window of its own and no page of the main window.
    for (QWidget *widget : QApplication::topLevelWidgets())
        locks += widget->inherits("lockscreen") && widget->isVisible() ? 1 : 0;
    QCOMPARE(locks, 0);
}

void MainWindowTest::logoutClearsAutoLoginLogsAndAsksForRestart()
{
    const QString key = QString::fromLatin1(qgetenv("TALVEX_INSTANCE_KEY"));
    // The test holds the segment itself, in the place of the running client. Being its owner shows
    // that nobody else uses the key, and keeping the object until the end keeps the segment alive
    // for the read below.
    InstanceSegment segment(key);
    QCOMPARE(segment.claim(), InstanceSegment::Outcome::Owner);
    QFile config(m_folder->filePath(QStringLiteral("loginconfig.txt")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("11admin");
    config.close();
    MainWindow *window = build();
    window->showMainWidget();
    QSignalSpy logout(window, &MainWindow::MainWidgetLogout);
    m_boxes->setAnswer(0x4000);

    window->logout();

    QCOMPARE(logout.count(), 1);
    QVERIFY(!window->isVisible());
    QVERIFY(config.open(QIODevice::ReadOnly));
    // "11admin" becomes "10admin": only the second character changes and the user name stays for
    // the next login.
    QCOMPARE(config.readAll(), QByteArray("10admin"));
    // Exactly one row: a second one would mean that the logout was logged twice.
    QCOMPARE(logTypes().count(1002), 1);
    for (const SysLogDBInfo &row : systemLogRows()) {
        if (row.type != 1002)
            continue;
        QCOMPARE(QString::fromUtf8(row.user), QStringLiteral("admin"));
        QCOMPARE(QString::fromUtf8(row.log), QStringLiteral("user admin succeed to logout system!"));
    }
    // The request for a restart is left in the segment under the instance key, where another
    // process can read it after this client is gone.
    QCOMPARE(InstanceSegment::read(key), QByteArray("BBB"));
}

void MainWindowTest::closeLogsAndEndsWithZero()
{
    MainWindow *window = build();
    window->showMainWidget();
    QSignalSpy exitApp(window, &MainWindow::exitApp);
    m_boxes->setAnswer(0x4000);
    // Posted, so that closeApp() runs once the loop below is turning. Called directly, it would
    // end a loop that had not started yet, and exec() would then wait without end.
    QTimer::singleShot(0, window, &MainWindow::closeApp);
    QEventLoop loop;
    const int code = loop.exec();
    QCOMPARE(exitApp.count(), 1);
    // The loop's return value is the code that closeApp() ended it with.
    QCOMPARE(code, 0);
    QCOMPARE(logTypes().count(1003), 1);
    QVERIFY(!window->isVisible());
}

void MainWindowTest::helpOpensTheManualOfTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("manual");
    // What the replaced opener returns: whether the desktop claims to have opened the PDF.
    QTest::addColumn<bool>("desktopOpensIt");
    QTest::addColumn<bool>("htmlShipped");
    // The title expected in the client's own manual window. It is empty where no such window may
    // appear, because the PDF opened, the pages are missing or the language has no manual.
    QTest::addColumn<QString>("htmlTitle");
    const QString english = QStringLiteral("Talvex user's manual");
    const QString chinese = QStringLiteral("Talvex 用户手册");
    QTest::newRow("English") << 0 << QStringLiteral("user's manual.pdf") << true << true << QString();
    QTest::newRow("Chinese") << 1 << QStringLiteral("user's manual_zh_CN.pdf") << true << true << QString();
    QTest::newRow("English, no PDF viewer") << 0 << QStringLiteral("user's manual.pdf") << false << true << english;
    QTest::newRow("Chinese, no PDF viewer") << 1 << QStringLiteral("user's manual_zh_CN.pdf") << false << true
                                            << chinese;
    QTest::newRow("no PDF viewer, no HTML manual") << 0 << QStringLiteral("user's manual.pdf") << false << false
                                                   << QString();
    // A language without a manual: nothing is opened and nothing is reported.
    QTest::newRow("other") << 2 << QString() << true << true << QString();
}

// Through the title bar's Help button.
void MainWindowTest::helpOpensTheManualOfTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, manual);
    QFETCH(bool, desktopOpensIt);
    QFETCH(bool, htmlShipped);
    QFETCH(QString, htmlTitle);
    writeConfig(QStringLiteral("system/syslang"), language);
    if (htmlShipped) {
        // The pages and their style sheet as the build ships them; pictures are not needed here.
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("manual")));
        for (const char *page : {"manual.en.html", "manual.zh_CN.html", "manual.css"}) {
            const QString source = QFINDTESTDATA(QStringLiteral("../../docs/manual/") + QLatin1String(page));
            QVERIFY(QFile::copy(source, m_folder->filePath(QStringLiteral("manual/") + QLatin1String(page))));
        }
    }
    QList<QUrl> urls;
    // Catches the address in place of the desktop, so no viewer starts during the test.
    MainWindow::setManualOpener([&urls, desktopOpensIt](const QUrl &url) {
        urls.append(url);
        return desktopOpensIt;
    });
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Drops the titles of any start notices, so that the comparisons below concern the Help button
    // alone.
    m_boxes->titles.clear();
    QPushButton *help = window->titleBar()->systemButton(TitleWidget::HelpButton);
    QVERIFY(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton);
    // The opener is static and refers to the local list. It is removed before the comparisons,
    // because a failing QCOMPARE leaves the test at once and would leave the reference behind.
    MainWindow::setManualOpener(nullptr);
    ManualWindow *shown = window->findChild<ManualWindow *>();
    if (manual.isEmpty()) {
        QCOMPARE(urls, QList<QUrl>());
        QCOMPARE(m_boxes->titles, QStringList());
        QVERIFY(!shown);
        return;
    }
    const QString path = m_folder->path() + QLatin1Char('/') + manual;
    // The PDF is tried first even where HTML pages lie ready; those are the fallback when the
    // opener returns false.
    QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    if (desktopOpensIt) {
        QCOMPARE(m_boxes->titles, QStringList());
        QVERIFY(!shown);
        return;
    }
    if (!htmlTitle.isEmpty()) {
        // The client shows the manual of the language itself.
        QCOMPARE(m_boxes->titles, QStringList());
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->browser()->documentTitle(), htmlTitle);
        QVERIFY(shown->browser()->toPlainText().contains(htmlTitle));
        // A second click shows the same window again.
        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(window->findChildren<ManualWindow *>().size(), 1);
        return;
    }
    // The operator learns where the manual lies.
    QVERIFY(!shown);
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Tip")});
    // The box must name the full path of the PDF, so that the operator can open it by other means.
    QVERIFY2(m_boxes->texts.constLast().contains(path), qPrintable(m_boxes->texts.constLast()));
}

void MainWindowTest::helpWithThePageUnreadableKeepsTheOpenManual_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("page removed") << true;
    QTest::newRow("page emptied") << false;
}

// Help pressed while the manual window is open, with the page gone or emptied
// meanwhile: the operator hears so and the open window stays as it was.
void MainWindowTest::helpWithThePageUnreadableKeepsTheOpenManual()
{
    // Two ways to spoil the page: a missing file cannot be opened, while an empty one opens and
    // gives nothing. Both must count as a failed read.
    QFETCH(bool, removed);
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("manual")));
    const QString page = m_folder->filePath(QStringLiteral("manual/manual.en.html"));
    const QString shipped = QFINDTESTDATA(QStringLiteral("../../docs/manual/manual.en.html"));
    QVERIFY(QFile::copy(shipped, page));
    // Refuses the PDF each time, which sends the Help clicks of this test to the HTML page.
    MainWindow::setManualOpener([](const QUrl &) { return false; });
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_boxes->titles.clear();
    QPushButton *help = window->titleBar()->systemButton(TitleWidget::HelpButton);
    const QString title = QStringLiteral("Talvex user's manual");

    QTest::mouseClick(help, Qt::LeftButton);
    // A QPointer turns null when the window is deleted, so the test can tell whether the window
    // survived the failed read and whether it went after the close.
    QPointer<ManualWindow> shown = window->findChild<ManualWindow *>();
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->browser()->documentTitle(), title);
    // Kept to prove later that the failed read did not clear the text already on screen.
    const QString text = shown->browser()->toPlainText();

    if (removed) {
        QVERIFY(QFile::remove(page));
    } else {
        QFile emptied(page);
        // Truncating empties the file, and leaving the block closes it, before Help is pressed
        // again.
        QVERIFY(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("Tip")});
    QVERIFY2(m_boxes->texts.constLast().contains(QStringLiteral("user's manual.pdf")),
             qPrintable(m_boxes->texts.constLast()));
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->browser()->documentTitle(), title);
    QCOMPARE(shown->browser()->toPlainText(), text);
    QCOMPARE(window->findChildren<ManualWindow *>().size(), 1);

    // The page back: the same window shows it again.
    QFile::remove(page);
    // QFile::copy() does not overwrite an existing file, so the emptied page had to be removed
    // first. In the other case it is already gone, which is why the result of the removal is not
    // checked.
    QVERIFY(QFile::copy(shipped, page));
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(m_boxes->titles.size(), 1);
    QCOMPARE(window->findChildren<ManualWindow *>(), QList<ManualWindow *>{shown.data()});
    QCOMPARE(shown->browser()->documentTitle(), title);

    // Closed by the operator, it goes; a failing read then leaves no window behind.
    QVERIFY(shown->close());
    // Closing deletes the window with a posted event, which has to be delivered here by hand;
    // until then the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    QVERIFY(QFile::remove(page));
    QTest::mouseClick(help, Qt::LeftButton);
    MainWindow::setManualOpener(nullptr);
    // Two boxes in all: one from the failed read with the window open, one from this read without
    // it.
    QCOMPARE(m_boxes->titles.size(), 2);
    QVERIFY(!window->findChild<ManualWindow *>());
}

// The reader pages down the open manual, goes back to the client and presses
// Help again: the manual comes up where it was left.
void MainWindowTest::helpAgainKeepsTheReadersPlace()
{
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("manual")));
    for (const char *page : {"manual.en.html", "manual.css"}) {
        const QString source = QFINDTESTDATA(QStringLiteral("../../docs/manual/") + QLatin1String(page));
        QVERIFY(QFile::copy(source, m_folder->filePath(QStringLiteral("manual/") + QLatin1String(page))));
    }
    // No PDF viewer, so Help shows the manual inside the client.
    MainWindow::setManualOpener([](const QUrl &) { return false; });
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPushButton *help = window->titleBar()->systemButton(TitleWidget::HelpButton);
    QTest::mouseClick(help, Qt::LeftButton);
    ManualWindow *shown = window->findChild<ManualWindow *>();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QScrollBar *bar = shown->browser()->verticalScrollBar();
    // The scroll range appears once the text has been laid out. Until then the page keys would
    // have nothing to move.
    QTRY_VERIFY(bar->maximum() > 0);
    for (int page = 0; page < 5; ++page)
        QTest::keyClick(shown->browser(), Qt::Key_PageDown);
    const int place = bar->value();
    // Makes sure the reader has left the top; otherwise a manual that jumps back to the start
    // would pass.
    QVERIFY(place > 0);

    QTest::mouseClick(help, Qt::LeftButton);
    MainWindow::setManualOpener(nullptr);
    QCOMPARE(window->findChildren<ManualWindow *>(), QList<ManualWindow *>{shown});
    // Loading the page anew would put the bar back to 0, so Help has to leave an open manual as it
    // is.
    QCOMPARE(bar->value(), place);
    // Still there once the posted layout work has run.
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), place);
}

void MainWindowTest::helpFollowsTheLanguageOnScreen_data()
{
    // "shown" is the language loaded at the start and "stored" the one written to the settings
    // afterwards. Two rows differ in them, and the third is the case without a change.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("manual");
    QTest::newRow("English on screen, Chinese chosen for the restart") << 0 << 1 << "user's manual.pdf";
    QTest::newRow("Chinese on screen, English chosen for the restart") << 1 << 0 << "user's manual_zh_CN.pdf";
    QTest::newRow("Chinese on screen and chosen") << 1 << 1 << "user's manual_zh_CN.pdf";
}

// A language chosen in the settings waits for the restart; until then the
// manual is the one of the language the client shows.
void MainWindowTest::helpFollowsTheLanguageOnScreen()
{
    QFETCH(int, shown);
    QFETCH(int, stored);
    QFETCH(QString, manual);
    QFile list(m_folder->filePath(QStringLiteral("language.ini")));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Text));
    // The languages by line: the number in the settings counts from 0, so 1 means the second line,
    // Chinese.
    list.write("English\n中文-talvex_zh_CN.qm\n");
    list.close();
    // Runs however the test ends, also when a comparison fails, so the loaded language does not
    // reach the next test.
    const auto released = qScopeGuard([] { LanguageManage::release(); });
    writeConfig(QStringLiteral("system/syslang"), shown);
    // Loads while the settings hold the shown language; the write after it changes the settings
    // alone. With the two writes the other way round, the test could not tell the two languages
    // apart.
    LanguageManage::instance()->loadLanguage();
    writeConfig(QStringLiteral("system/syslang"), stored);
    QList<QUrl> urls;
    MainWindow::setManualOpener([&urls](const QUrl &url) {
        urls.append(url);
        return true;
    });
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->titleBar()->systemButton(TitleWidget::HelpButton), Qt::LeftButton);
    MainWindow::setManualOpener(nullptr);
    QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(m_folder->path() + QLatin1Char('/') + manual)});
}

void MainWindowTest::lockOpensInTheMiddleOfTheScreen()
{
    // The offscreen screen has no window manager to place the lock.
    MainWindow *window = build();
    window->showMainWidget();
    m_boxes->setAnswer(YMessageBox::Yes);
    window->lockScreen();
    lockscreen *lock = nullptr;
    // The lock is a window of its own, so it is searched for among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<lockscreen *>(widget))
            lock = candidate;
    }
    QVERIFY(lock);
    QVERIFY(QTest::qWaitForWindowExposed(lock));
    const QRect screen = window->screen()->availableGeometry();
    // A window that nobody placed would lie in the corner of the screen, so the corner is ruled
    // out first.
    QVERIFY(lock->frameGeometry().topLeft() != screen.topLeft());
    // One pixel of play for rounding: QRect::center() works in whole numbers, so a width of 800
    // starting at 0 has its centre at (0 + 799) / 2 = 399.
    QVERIFY(qAbs(lock->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(lock->frameGeometry().center().y() - screen.center().y()) <= 1);
    // Removed here so that no lock is left among the top-level widgets that later tests search.
    delete lock;
}

void MainWindowTest::maximiseAnnouncesTheChangeFirst()
{
    MainWindow *window = build();
    window->showMainWidget();
    QSignalSpy full(window, &MainWindow::winFullStatusNow);
    QSignalSpy resized(window, &MainWindow::signalWindowResized);
    window->maximizeWindow();
    // The first signal must come from within maximizeWindow(): no event loop has run between the
    // call and this check.
    QVERIFY(full.count() >= 1);
    QCOMPARE(full.first().first().toBool(), false);
    // The second signal, with true, may come when the change of window state has been processed,
    // so the test waits for it.
    QTRY_VERIFY(full.count() >= 2);
    QCOMPARE(full.last().first().toBool(), true);
    QVERIFY(resized.count() >= 1);
    // Forgets the signals of maximising, so that first() below is the first one of the way back.
    full.clear();
    window->normalizeWindow();
    QCOMPARE(full.first().first().toBool(), false);
}

// Expands to main(). The tests defined after it belong to the run as well, because they are
// declared in the class above. The moc file included at the end is needed because the class with
// Q_OBJECT stands in a source file.
QTEST_MAIN(MainWindowTest)
void MainWindowTest::customSkinShowsThePieceBehindTheChart()
{
    Theme *theme = Theme::instance();
    // Set before the build-up, so the window comes up with the skin. cleanup() puts the default
    // skin back.
    theme->setSkinPath(QStringLiteral(":/skin/skin_4"));
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The skin is scaled to the main window ...
    const QPixmap skin = theme->getSkinPixmap(true);
    QCOMPARE(skin.size(), window->size());
    // ... and the chart's canvas shows the piece of it that lies behind it.
    BarChart *chart = window->homePage()->dashboard()->chart();
    QWidget *canvas = chart->canvas();
    // Grabbing paints the chart at once, so the canvas's palette is looked at after a paint and
    // not before one.
    chart->grab();
    // Gives the canvas's place in the main window's coordinates, which are also those of the skin
    // picture, since both have the same size.
    const QRect behind(canvas->mapTo(window, QPoint(0, 0)), canvas->size());
    // At (0, 0) a canvas that wrongly takes the skin's top left corner would look right, so the
    // comparison is meaningful only away from that corner.
    QVERIFY(!behind.topLeft().isNull());
    QVERIFY(samePicture(canvas->palette().brush(QPalette::Window).texture(), skin.copy(behind)));

    window->resize(window->width() + 100, window->height() + 40);
    // The scaled skin follows a later resize; a picture kept at the first size would no longer
    // cover the window.
    QCOMPARE(theme->getSkinPixmap(true).size(), window->size());
}

void MainWindowTest::planEngineListensFromTheBuildUp()
{
    // Stored before the window exists, so the window's engine must read the plan from the store
    // during the build-up.
    const int planId = storeHallPlan();
    QVERIFY(planId > 0);
    MainWindow *window = build();
    window->showMainWidget();

    // A device deleted before any alarm takes its plan rows with it.
    emit CCommon::Instance()->signalDeleteDevice(8);
    EventPlanManage *engine = EventPlanManage::Instance();
    QVERIFY(!engine->IsChannelInPlans(1002, 1));
    QCOMPARE(window->planEngine(), engine);
    QList<EPCHANNEL> channels;
    engine->GetPlanChannels(planId, channels);
    // Of the plan's two sources, the one of device 8 is gone and the one of device 7 stays: a
    // deletion takes the device's rows, not the plan.
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.first().DeviceId, 7);

    // The spy comes after the deletion and before the alarm, so the one signal counted can only be
    // the alarm's.
    QSignalSpy pushed(engine, &EventPlanManage::signalPushAlarm);
    // The first alarm of the run already meets the plans.
    deliverAlarm(7, 2, 1);
    QCOMPARE(pushed.count(), 1);
    QCOMPARE(pushed.first().first().toInt(), planId);
    // The home page's bar took its level from the same plan.
    QCOMPARE(window->homePage()->bottomBar()->button(BottomWidget::ImportantButton)->text(),
             QStringLiteral("Important: 1"));
}

void MainWindowTest::skinButtonShowsOneChooser()
{
    MainWindow *window = build();
    window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->titleBar()->systemButton(TitleWidget::SkinButton), Qt::LeftButton);

    QList<SkinChooseWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Hidden choosers are not counted; the test is about what the operator sees after one
        // click.
        if (auto *chooser = qobject_cast<SkinChooseWidget *>(widget); chooser && chooser->isVisible())
            shown.append(chooser);
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), window->titleBar()->skinChooser());
    QCOMPARE(shown.first()->size(), QSize(640, 480));
    // The window's middle in screen coordinates, the system in which the geometry of a top-level
    // chooser is given.
    const QPoint middle = window->mapToGlobal(window->rect().center());
    // Two pixels over both axes together, one for each, to allow for rounding the two centres to
    // whole pixels.
    QVERIFY2((shown.first()->geometry().center() - middle).manhattanLength() <= 2,
             "the chooser lies over the middle of the window");
}

#include "tst_main_window.moc"
