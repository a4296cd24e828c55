// The client driven in-process as main drives it: a fresh data folder, the
// first login typed into the dialog, the home page, devices of the simulated
// site logged in by the login loop, an alarm counted by the status bar, and a
// logout that ends in the restart.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "db/SourceDatabase.h"
#include "db/SingletonLife.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/BarChart.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/SkinButtonWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kRecorder = "192.168.1.10";

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void firstLoginToRestart();
};

void EndToEndTest::firstLoginToRestart()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedSite(7, {{kRecorder, "SIM-NVR-0001"}, {"192.168.1.20", "SIM-IPC-0020"}}));
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("device 1"), QString::fromLatin1(kRecorder)),
                        addedDevice(2, QStringLiteral("device 2"), QStringLiteral("192.168.1.20"))}}));
    const QString key = uniqueInstanceKey("end-to-end");
    qputenv("TALVEX_INSTANCE_KEY", key.toUtf8());
    initWidgetResources();

    ClientSession session;
    int restarts = 0;
    bool tornDownBeforeRestart = true;
    session.setRestartLauncher([&] {
        ++restarts;
        tornDownBeforeRestart = g_mainWindow == nullptr || !CCommon::hasInstance();
        return true;
    });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));

    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    QVERIFY(typer.typed);
    // The login dialog is gone once the main window is built.
    QVERIFY(!session.loginWindow());

    // The home page with its title bar, status bar and chart.
    MainWindow *window = session.mainWindow();
    QCOMPARE(g_mainWindow, window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->stackedPages()->currentWidget(), window->homePage());
    QVERIFY(window->titleBar()->isVisible());
    QVERIFY(window->homePage()->bottomBar()->isVisible());
    QVERIFY(window->homePage()->dashboard()->chart()->isVisible());
    QCOMPARE(CCommon::Instance()->getLoginUserName(), QStringLiteral("admin"));
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window->grab().save(shots + QStringLiteral("/main_window_home.png"));

    // The first login pass of the login loop brings both devices online.
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1 && CCommon::Instance()->getDeviceStatus(2) == 1,
                             20000);

    // Playback is built when first opened: its tile opens it then, with its
    // search panel's tree.
    QVERIFY(!window->findChild<QueryRecordWidget *>());
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton(),
                      Qt::LeftButton);
    auto *playback = window->findChild<QueryRecordWidget *>();
    QVERIFY(playback);
    QTRY_VERIFY(playback->isVisible());
    QCOMPARE(window->stackedPages()->currentWidget(), playback);
    QTreeWidget *devices = playback->playbackWidget()->deviceSearch()->orgTree();
    QTRY_VERIFY(devices->isVisible());
    QTest::mouseClick(window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
    QCOMPARE(window->stackedPages()->currentWidget(), window->homePage());

    // An alarm of the site reaches the status bar.
    const int before = AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Total);
    QVERIFY(VellixSim_injectAlarm(kRecorder, 8000, 1, 1, 1) >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Total), before + 1, 10000);
    QPushButton *total = window->homePage()->bottomBar()->button(BottomWidget::TotalButton);
    QVERIFY2(total->text().endsWith(QStringLiteral(" %1").arg(before + 1)), qPrintable(total->text()));

    // Logout: the event loop ends with 5 and the restart program starts before the teardown.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    QTimer::singleShot(0, window, &MainWindow::logout);
    QCOMPARE(session.exec(), ClientSession::RestartExitCode);
    QCOMPARE(restarts, 1);
    QVERIFY(!tornDownBeforeRestart);
    QCOMPARE(InstanceSegment::read(key), QByteArray("BBB"));

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    // The session is over: the logs store is read as a piece alone.
    SingletonLife::loosen();
    QVERIFY(storedLogTypes().contains(1001));
    QVERIFY(storedLogTypes().contains(1002));
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
