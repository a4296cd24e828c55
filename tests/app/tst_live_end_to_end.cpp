// The live view as the operator meets it: a data folder prepared by the run
// command with the simulated site, the first login, Monitor 1 opened from the
// home page, channels played by double click and by drag, the PTZ pad, record
// and capture from the tool bar a hover brings up, the grid saved as a view
// plan and toured from the list (stopped, it leaves maximising to the main
// stream again), Monitor 1 closed with four windows playing
// and reopened, and Monitor 2 dragged out and back.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "live/MonitorWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/ViewWidget.h"
#include "widgets/IrRegularButton.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QStackedWidget>
#include <QtTest>

namespace {

QTreeWidgetItem *channelItem(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name && TreeItemKey::kind((*it)->data(0, TreeItemKey::Role).toString())
                                          == TreeItemKey::Channel)
            return *it;
    }
    return nullptr;
}

qint64 largestFile(const QString &folder, const QString &suffix)
{
    qint64 largest = -1;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        if (files.fileName().endsWith(suffix))
            largest = qMax(largest, files.fileInfo().size());
    }
    return largest;
}

// The pointer comes into the window and rests over its bottom edge, where the
// window's tool bar shows.
void hoverToolBarZone(SingleScreen *window)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(window, &enter);
    for (const QPoint &at : {window->rect().center(), QPoint(window->width() / 2, window->height() - 6)}) {
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
}

void dropChannel(SingleScreen *window, QTreeWidgetItem *item)
{
    QMimeData drag;
    const QString key = item->data(0, TreeItemKey::Role).toString();
    drag.setText(key);
    drag.setData(QStringLiteral("Drag-text"), key.toUtf8());
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

QRgb cornerOf(SingleScreen *window)
{
    return window->videoWidget()->grab().toImage().pixel(8, 8);
}

VellixSimWindowInfo infoOf(SingleScreen *window)
{
    VellixSimWindowInfo info;
    VellixSim_windowInfo(window->videoHwnd(), &info);
    return info;
}

} // namespace

class LiveEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void monitorsPlayTheSite();
};

void LiveEndToEndTest::monitorsPlayTheSite()
{
    TestDataFolder folder;
    // The run command's preparation of a new default folder, with the site.
    const QString build = QFileInfo(qEnvironmentVariable("TALVEX_SHIPPED_DATA")).path();
    QProcess prepare;
    prepare.start(QStringLiteral("bash"), {qEnvironmentVariable("TALVEX_PREPARE_DATA"), build, folder.path(),
                                           QStringLiteral("--with-site")});
    QVERIFY(prepare.waitForFinished(60000));
    BoxAnswerer boxes;
    QCOMPARE(prepare.exitCode(), 0);
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("Source.db"))));

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("live-end-to-end"));
    QVERIFY(window);
    CCommon *bridge = CCommon::Instance();

    // Monitor 1 from the home page's tile, enabled now that the monitors exist.
    QVERIFY(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->isEnabled());
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                      Qt::LeftButton);
    auto *monitor1 = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor1);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(monitor1));
    QCOMPARE(monitor1->wndNum(), 4);
    RealVideoWidget *panel = monitor1->livePage()->videoPanel();
    DeviceTree *tree = panel->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(tree), 10000);
    // Items are looked up where they are used: a device notice refills the tree.
    QVERIFY(channelItem(tree, QStringLiteral("NVR-2")) && channelItem(tree, QStringLiteral("NVR-3")));
    QVERIFY(channelItem(tree, QStringLiteral("IPC-FACE-1")));

    // A double click plays in the selected window 1: the channel's colour.
    RealTimeScreen *screen = monitor1->grid()->screen();
    doubleClickItem(tree, channelItem(tree, QStringLiteral("NVR-2")));
    SingleScreen *first = screen->singleScreen(1);
    QTRY_VERIFY_WITH_TIMEOUT(first->isLive(), 10000);
    QCOMPARE(infoOf(first).channel, 2);
    QTRY_COMPARE_WITH_TIMEOUT(cornerOf(first), QRgb(VellixSim_channelColour(2)), 10000);

    // A drag of another channel onto window 3 plays it there.
    SingleScreen *windowThree = screen->singleScreen(3);
    dropChannel(windowThree, channelItem(tree, QStringLiteral("NVR-3")));
    QTRY_VERIFY_WITH_TIMEOUT(windowThree->isLive(), 10000);
    QCOMPARE(infoOf(windowThree).channel, 3);
    QTRY_COMPARE_WITH_TIMEOUT(cornerOf(windowThree), QRgb(VellixSim_channelColour(3)), 10000);

    // The PTZ pad steers the channel of the pressed window.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    PtzOperateWidget *ptz = monitor1->livePage()->ptzPanel();
    QTRY_COMPARE(ptz->currentWaynum(), 2);
    VellixSim_clearLog();
    const VellixSimWindowInfo before = infoOf(first);
    QWidget *up = ptz->padButton(1);
    QTest::mousePress(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(first).tilt != before.tilt, 10000);
    QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(simulatorRequests(601).size(), 2, 10000);
    QCOMPARE(simulatorRequests(601).at(0).value(QStringLiteral("p4")).toInt(), 0);
    QCOMPARE(simulatorRequests(601).at(1).value(QStringLiteral("p4")).toInt(), 1);

    // Record and capture from window 1's tool bar.
    QString videoFolder, captureFolder;
    GlobalDataCenter::instance()->getVideoFilePath(videoFolder);
    GlobalDataCenter::instance()->getCaptureFilePath(captureFolder);
    hoverToolBarZone(first);
    QTRY_VERIFY(screen->toolBar()->isVisible());
    QCOMPARE(screen->toolBar()->index(), 1);
    QTest::mouseClick(screen->toolBar()->button(SingleCtrlBar::Record), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(largestFile(videoFolder, QStringLiteral(".dav")) > 0, 10000);
    const qint64 recorded = largestFile(videoFolder, QStringLiteral(".dav"));
    QTRY_VERIFY_WITH_TIMEOUT(largestFile(videoFolder, QStringLiteral(".dav")) > recorded, 10000);
    QTest::mouseClick(screen->toolBar()->button(SingleCtrlBar::Record), Qt::LeftButton);
    QTest::mouseClick(screen->toolBar()->button(SingleCtrlBar::Capture), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(largestFile(captureFolder, QStringLiteral(".jpg")) > 0, 10000);

    // The grid saved as a view plan appears in the list; its tour runs from there.
    monitor1->grid()->addNewPlanViewSlot(QStringLiteral("Yard"));
    ViewWidget *plans = panel->viewList();
    PLANVIEW saved;
    QVERIFY(bridge->getPlanViewByName(QStringLiteral("Yard"), &saved));
    QTRY_VERIFY(plans->itemOfPlanView(saved.planviewId));
    panel->showView();
    // The grid is emptied first, so that what plays next is the tour's own doing.
    monitor1->grid()->closeAllVideo();
    QTRY_VERIFY_WITH_TIMEOUT(!first->isPlaying() && !windowThree->isPlaying(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(infoOf(first).kind, int(VELLIX_SIM_WINDOW_NONE), 10000);
    VellixSim_clearLog();
    // A double click presses the item first: it becomes the area's current plan.
    doubleClickItem(plans, plans->itemOfPlanView(saved.planviewId));
    QTRY_COMPARE(monitor1->currentPlanViewId(), saved.planviewId);
    QTRY_COMPARE_WITH_TIMEOUT(monitor1->pollingPlanViewId(), saved.planviewId, 10000);
    QVERIFY(monitor1->isPolling());
    QCOMPARE(monitor1->grid()->ctrlBar()->pollingButton()->toolTip(), QStringLiteral("Stop Polling"));
    // The tour asks the library for the plan's channels in their windows, and they play there.
    auto tourOpened = [](int channel0, int handle) {
        for (const QJsonObject &request : simulatorRequests(201)) {
            if (request.value(QStringLiteral("p2")).toInt() == channel0
                && request.value(QStringLiteral("p3")).toInt() == handle)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tourOpened(1, first->videoHwnd()) && tourOpened(2, windowThree->videoHwnd()), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(first).kind == VELLIX_SIM_WINDOW_LIVE && infoOf(first).channel == 2
                                 && infoOf(windowThree).kind == VELLIX_SIM_WINDOW_LIVE
                                 && infoOf(windowThree).channel == 3,
                             15000);
    QTest::mouseClick(monitor1->grid()->ctrlBar()->pollingButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(monitor1->pollingPlanViewId(), 0, 10000);
    QCOMPARE(monitor1->grid()->ctrlBar()->pollingButton()->toolTip(), QStringLiteral("Open Polling"));
    QVERIFY(!monitor1->isPolling());

    // Stopped by its button, the tour no longer holds the grid: a window of
    // nine plays the sub stream, and maximised it plays the main stream.
    QTest::mouseClick(monitor1->grid()->ctrlBar()->splitButton(9), Qt::LeftButton);
    QTRY_COMPARE(monitor1->wndNum(), 9);
    SingleScreen *fifth = screen->singleScreen(5);
    dropChannel(fifth, channelItem(tree, QStringLiteral("NVR-1")));
    QTRY_VERIFY_WITH_TIMEOUT(fifth->isLive() && infoOf(fifth).kind == VELLIX_SIM_WINDOW_LIVE, 10000);
    QCOMPARE(infoOf(fifth).stream, 1);
    QTest::mouseDClick(fifth, Qt::LeftButton, Qt::NoModifier, fifth->rect().center());
    QTRY_VERIFY(fifth->isMaximized());
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(fifth).kind == VELLIX_SIM_WINDOW_LIVE && infoOf(fifth).stream == 0, 10000);
    QCOMPARE(infoOf(fifth).channel, 1);
    QTest::mouseDClick(fifth, Qt::LeftButton, Qt::NoModifier, fifth->rect().center());
    QTRY_VERIFY(!fifth->isMaximized());
    QTest::mouseClick(monitor1->grid()->ctrlBar()->splitButton(4), Qt::LeftButton);
    QTRY_COMPARE(monitor1->wndNum(), 4);

    // Four windows play when the area is closed.
    dropChannel(screen->singleScreen(2), channelItem(tree, QStringLiteral("NVR-1")));
    dropChannel(screen->singleScreen(4), channelItem(tree, QStringLiteral("IPC-FACE-1")));
    QTRY_VERIFY_WITH_TIMEOUT(first->isLive() && screen->singleScreen(2)->isLive() && windowThree->isLive()
                                 && screen->singleScreen(4)->isLive(),
                             10000);

    // Window 1 is asked for another channel, and the device never answers that open.
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTRY_COMPARE(tree->selectedWindow(), 1);
    VellixSim_override(201, VELLIX_SIM_KEEP_RESULT, -1, 1);
    doubleClickItem(tree, channelItem(tree, QStringLiteral("NVR-4")));
    QTRY_VERIFY_WITH_TIMEOUT(!first->isLive() && first->openState() == int(GridWindowState::LiveOpenRequested),
                             10000);

    // Closing the area: no video, four windows, window 1 selected, no tour.
    monitor1->requestClose();
    QTRY_VERIFY_WITH_TIMEOUT(!screen->singleScreen(1)->isLive() && !screen->singleScreen(3)->isLive(), 10000);
    for (int index = 1; index <= 4; ++index)
        QTRY_COMPARE_WITH_TIMEOUT(infoOf(screen->singleScreen(index)).kind, int(VELLIX_SIM_WINDOW_NONE), 10000);
    QCOMPARE(monitor1->wndNum(), 4);
    QCOMPARE(monitor1->grid()->selectedWnd(), 1);
    QVERIFY(!monitor1->isPolling());
    QCOMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(window->homePage()));

    // Reopened, its first window plays a channel double-clicked in the tree, and keeps playing.
    window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton()->click();
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(monitor1));
    VellixSim_clearLog();
    doubleClickItem(tree, channelItem(tree, QStringLiteral("NVR-2")));
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(first).kind == VELLIX_SIM_WINDOW_LIVE && infoOf(first).frames > 5, 10000);
    QCOMPARE(infoOf(first).channel, 2);
    QVERIFY(first->isLive());
    // The open that went unanswered before the close left nothing to close this one.
    QVERIFY(simulatorRequests(203).isEmpty());
    monitor1->requestClose();
    QTRY_COMPARE_WITH_TIMEOUT(infoOf(first).kind, int(VELLIX_SIM_WINDOW_NONE), 10000);

    // Monitor 2 plays, goes out as a window of its own and comes back playing.
    window->showReal2();
    auto *monitor2 = dynamic_cast<RealMonitorWidget *>(window->monitor(2));
    QVERIFY(monitor2);
    DeviceTree *tree2 = monitor2->livePage()->videoPanel()->deviceTree();
    doubleClickItem(tree2, channelItem(tree2, QStringLiteral("NVR-1")));
    SingleScreen *playing = monitor2->grid()->screen()->singleScreen(1);
    QTRY_VERIFY_WITH_TIMEOUT(playing->isLive(), 10000);
    window->showRealmonitor_widget2();
    QVERIFY(monitor2->isDragoutMode());
    QVERIFY(monitor2->isWindow());
    QTRY_COMPARE_WITH_TIMEOUT(cornerOf(playing), QRgb(VellixSim_channelColour(1)), 10000);
    monitor2->returnButton()->click();
    QTRY_VERIFY(!monitor2->isWindow());
    QVERIFY(!monitor2->isDragoutMode());
    QVERIFY(playing->isLive());
    QTRY_COMPARE_WITH_TIMEOUT(cornerOf(playing), QRgb(VellixSim_channelColour(1)), 10000);
    QCOMPARE(infoOf(playing).channel, 1);
    // Nothing on the way asked the operator anything.
    QCOMPARE(boxes.titles, QStringList());

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(LiveEndToEndTest)
#include "tst_live_end_to_end.moc"
