// A device that refuses a request, or never answers it, while the operator
// works in Monitor 1: the window is left as it was (nothing half open, no
// message box left waiting), the GUI thread keeps running, and the next
// request to the same window works.

#include "app_fixture.h"
#include "faults_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

class RefusingDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void nextRequestWorksAfterARefusal();
};

void RefusingDevicesTest::nextRequestWorksAfterARefusal()
{
    TestDataFolder folder;
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(folder.path()));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("refusing-devices").toUtf8());
    initWidgetResources();
    BoxAnswerer boxes;

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                      Qt::LeftButton);
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor);
    DeviceTree *tree = monitor->livePage()->videoPanel()->deviceTree();
    // The item is looked up where it is used: a device notice refills the tree.
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(tree), 10000);
    QVERIFY(Faults::channelItem(tree, QStringLiteral("NVR-2")));
    RealTimeScreen *screen = monitor->grid()->screen();
    SingleScreen *first = screen->singleScreen(1);
    StallMeter stalls;
    QStringList figures;

    // Live open refused: the window stays empty and takes the next play.
    VellixSim_clearLog();
    VellixSim_override(201, -1, 0, 1);
    doubleClickItem(tree, Faults::channelItem(tree, QStringLiteral("NVR-2")));
    QTRY_COMPARE(Faults::requestCount(201), 1);
    Faults::settleSimulator();
    // Given up once the refusal is heard (after the device's latency).
    QTRY_COMPARE(int(first->windowState().openState()), int(GridWindowState::Idle));
    QVERIFY(!first->isLive());
    // The selection moved on with the play; the operator picks window 1 again.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTRY_COMPARE(monitor->grid()->selectedWnd(), 1);
    doubleClickItem(tree, Faults::channelItem(tree, QStringLiteral("NVR-2")));
    QTRY_VERIFY_WITH_TIMEOUT(first->isLive(), 10000);
    figures << QStringLiteral("live open refused, next play live");

    // Capture refused: no picture; the next capture writes one.
    QString captureFolder;
    GlobalDataCenter::instance()->getCaptureFilePath(captureFolder);
    screen->BindScreenCtrlBar(1);
    screen->showBarSet(1);
    VellixSim_clearLog();
    VellixSim_override(208, -1, 0, 1);
    screen->toolBar()->button(SingleCtrlBar::Capture)->click();
    QTRY_COMPARE(Faults::requestCount(208), 1);
    Faults::settleSimulator();
    QCOMPARE(Faults::filesIn(captureFolder, QStringLiteral(".jpg")), 0);
    screen->toolBar()->button(SingleCtrlBar::Capture)->click();
    QTRY_COMPARE_WITH_TIMEOUT(Faults::filesIn(captureFolder, QStringLiteral(".jpg")), 1, 10000);
    figures << QStringLiteral("capture refused, next capture written");

    // Talk refused: not talking; the next talk starts.
    VellixSim_clearLog();
    VellixSim_override(701, -1, 0, 1);
    screen->toolBar()->button(SingleCtrlBar::Talk)->click();
    QTRY_COMPARE(Faults::requestCount(701), 1);
    Faults::settleSimulator();
    // The button goes off once the refusal is heard; pressed before that, it
    // would stop the talk that never started.
    QTRY_VERIFY(!screen->toolBar()->isTalkOn());
    QVERIFY(!first->isTalking());
    screen->toolBar()->button(SingleCtrlBar::Talk)->click();
    QTRY_VERIFY_WITH_TIMEOUT(first->isTalking(), 10000);
    screen->toolBar()->button(SingleCtrlBar::Talk)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!first->isTalking(), 10000);
    figures << QStringLiteral("talk refused, next talk on");

    // The device goes away while the window plays: the window closes.
    QVERIFY(VellixSim_setOnline("192.168.1.10", 8000, 0) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(!first->isLive(), 10000);
    QVERIFY(VellixSim_setOnline("192.168.1.10", 8000, 1) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    // The window the operator left playing opens again by itself once the device is back.
    QTRY_VERIFY_WITH_TIMEOUT(first->isLive(), 10000);
    figures << QStringLiteral("device dropped mid-live: window closed, plays again once back");
    QCOMPARE(boxes.titles, QStringList());

    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("refusing devices (Monitor 1)"), figures.join(QStringLiteral("; ")),
                          QStringLiteral("message boxes left 0; longest GUI stall %1 ms").arg(stalls.longestMs()));
}

QTEST_MAIN(RefusingDevicesTest)
#include "tst_refusing_devices.moc"
