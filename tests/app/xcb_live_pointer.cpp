// On a real X server (run under xvfb-run with the xcb platform), Monitor 1 with
// the operator's own pointer: channels dragged from the device tree onto grid
// windows play there, and the pointer resting over a playing window's bottom
// edge brings up the shared tool bar, whose Sound indicator tells that window's
// sound. The offscreen platform ends a drag at once and sends no motion.

#include "app_fixture.h"
#include "xcb_pointer_fixture.h"
#include "xcb_windows_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/LiveMediaCommands.h"
#include "live/MonitorWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "live/RealMonitorWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "live/RealVideoWidget.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VolumeSlider.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "widgets/PushButton.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/IrRegularButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QStackedWidget>
#include <QtTest>

namespace {

VellixSimWindowInfo infoOf(SingleScreen *window)
{
    VellixSimWindowInfo info;
    VellixSim_windowInfo(window->videoHwnd(), &info);
    return info;
}

// Where the tree shows the channel: its parents expanded, the row scrolled in.
QPoint channelRow(QTreeWidget *tree, int channelId)
{
    QTreeWidgetItem *item = treeItemOfKey(tree, TreeItemKey::channel(1, channelId));
    if (!item)
        return QPoint(-1, -1);
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree->scrollToItem(item);
    return tree->visualItemRect(item).center();
}

// The bottom edge of the window, where its tool bar comes up.
QPoint toolBarZone(SingleScreen *window)
{
    return QPoint(window->width() / 2, window->height() - 6);
}

} // namespace

class LivePointerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dragsAndHoverInMonitorOne();
};

void LivePointerTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void LivePointerTest::dragsAndHoverInMonitorOne()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSimulatedNvr());
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("live-pointer").toUtf8());
    initWidgetResources();

    ClientSession session;
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    QWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton();
    QVERIFY(pointer.click(tile, tile->rect().center()));
    auto *monitor1 = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor1);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(monitor1));
    DeviceTree *tree = monitor1->livePage()->videoPanel()->deviceTree();
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(tree), 10000);
    RealTimeScreen *screen = monitor1->grid()->screen();
    SingleScreen *first = screen->singleScreen(1);
    SingleScreen *third = screen->singleScreen(3);
    QTRY_VERIFY(first->isVisible() && third->isVisible());

    // Channel 2 dragged onto window 1 and channel 3 onto window 3: each plays
    // there, the simulator counting its frames.
    QVERIFY(pointer.drag(tree->viewport(), channelRow(tree, 102), first, first->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(first).kind == VELLIX_SIM_WINDOW_LIVE && infoOf(first).frames > 2, 10000);
    QCOMPARE(infoOf(first).channel, 2);
    QVERIFY(first->isLive());
    QVERIFY(pointer.drag(tree->viewport(), channelRow(tree, 103), third, third->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(infoOf(third).kind == VELLIX_SIM_WINDOW_LIVE && infoOf(third).frames > 2, 10000);
    QCOMPARE(infoOf(third).channel, 3);
    QVERIFY(third->isLive());

    // Resting on window 1's bottom edge brings its tool bar; its sound is off.
    SingleCtrlBar *bar = screen->toolBar();
    QVERIFY(pointer.hover(first, toolBarZone(first)));
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->index() == 1, 10000);
    QVERIFY(!bar->isSoundOn());
    // On the display it lies above the window's video.
    QVERIFY(bar->internalWinId() != 0);
    QVERIFY(XcbWindows::isStackedAbove(XcbWindows::Window(bar->internalWinId()),
                                       XcbWindows::Window(first->videoWidget()->internalWinId())));

    // Sound on through the bar's Sound button and the volume slider.
    QPushButton *sound = bar->button(SingleCtrlBar::Sound);
    QVERIFY(pointer.hover(sound, sound->rect().center()));
    pointer.press();
    pointer.release();
    VolumeSlider *slider = screen->mediaCommands().volumeSlider();
    QTRY_VERIFY(slider->isVisible());
    // Turned up with the keyboard, as far as the operator likes.
    for (int presses = 0; slider->value() < 60 && presses < 100; ++presses)
        QTest::keyClick(slider, Qt::Key_PageUp);
    QVERIFY(slider->value() >= 60);
    int kind = 0, on = 0, channel = 0, handle = 0;
    QString deviceId;
    QTRY_VERIFY(CCommon::Instance()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr) == 0
                && on == 1 && channel == 2);
    QVERIFY(bar->isSoundOn());

    // Over window 3 the bar tells window 3's sound, which is off, whatever the
    // slider last did; back over window 1 it tells window 1's again.
    QVERIFY(pointer.hover(third, third->rect().center()));
    QVERIFY(pointer.hover(third, toolBarZone(third)));
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->index() == 3, 10000);
    QVERIFY(!bar->isSoundOn());
    QVERIFY(pointer.hover(first, first->rect().center()));
    QVERIFY(pointer.hover(first, toolBarZone(first)));
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->index() == 1, 10000);
    QVERIFY(bar->isSoundOn());

    monitor1->requestClose();
    QTRY_COMPARE_WITH_TIMEOUT(infoOf(first).kind, int(VELLIX_SIM_WINDOW_NONE), 10000);
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(LivePointerTest)
#include "xcb_live_pointer.moc"
