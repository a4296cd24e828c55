// A live-view work area as the main window drives it: the start-up split, the
// title strip when dragged out, moving by the mouse, max and close, and the
// wiring from the left panel to the grid.

#include "live_fixture.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "live/RightToolWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Takes the position in global coordinates and maps it to the widget anew for each event, because
// a drag moves the widget itself and a fixed local point would drift with it. sendEvent() delivers
// at once, so the caller can check the result on the next line.
void sendMouseAtGlobal(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

// Each test runs on a new fixture holding one group and four channels. init() does not build the
// area: a test calls makeArea() itself, so that it can choose the monitor number, and then drives
// the area through its buttons, mouse events and signals.
class TestMonitorArea : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test function and around every data row, so
    // the rows of moves() do not share an area.
    void init();
    void cleanup();

    void startUpLeavesFourWindows();
    void moves_data();
    void moves();
    void titleButtonsFlushRight();
    void maxThenClose();
    void returnResetsMax();
    void skinChangesTheButtons();
    void rightToolKeepsItsWidth();
    void doubleClickPlaysInTheSelectedWindow();
    void monitorTypeReachesTreeAndPanel();

private:
    // The area stays owned by m_area. A second call in the same test destroys the first area and
    // leaves the earlier reference dangling.
    RealMonitorWidget &makeArea(int monitor = 1);

    // Declared before m_area so that it is destroyed after it, the same order that cleanup()
    // keeps.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RealMonitorWidget> m_area;
};

void TestMonitorArea::init()
{
    m_live = std::make_unique<LiveFixture>();
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    m_live->bridge()->addGroup(group);
    // Channels 101 to 104 get bind ids 1 to 4 in group 1. The double-click test depends on these
    // numbers: it looks up channel 102 in group 1 and expects the window to play channel 2.
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        m_live->bridge()->getChannel(&channel, 100 + waynum);
        channel.myGroup = 1;
        channel.chanBindId = waynum;
        m_live->bridge()->addChanBindGroup(channel);
    }
}

void TestMonitorArea::cleanup()
{
    // The area goes first, while the fixture that its windows play through still exists.
    m_area.reset();
    m_live.reset();
}

// What the main window's build-up does with each of its four areas.
RealMonitorWidget &TestMonitorArea::makeArea(int monitor)
{
    m_area = std::make_unique<RealMonitorWidget>();
    m_area->setMonitorIndex(monitor);
    m_area->setRealtimeMonitorType(monitor);
    // The split into 64 comes first and the one into 4 last, with window 1 selected in between.
    // The start-up test checks that four windows remain and that the selection survives the second
    // split.
    m_area->splitScreen(64);
    m_area->setSelectedWnd(1);
    m_area->splitScreen(4);
    m_area->setTitleText(QStringLiteral("Monitor %1").arg(monitor));
    m_area->resize(900, 600);
    m_area->show();
    // Only a warning, because QVERIFY returns without a value on failure and cannot be used in a
    // function that returns a reference.
    if (!QTest::qWaitForWindowExposed(m_area.get()))
        qWarning("the area was not exposed");
    return *m_area;
}

void TestMonitorArea::startUpLeavesFourWindows()
{
    // Monitor 2 instead of the default 1, so that the index and title checks show that the
    // argument was passed on.
    RealMonitorWidget &area = makeArea(2);
    QCOMPARE(area.wndNum(), 4);
    QCOMPARE(area.grid()->selectedWnd(), 1);
    QCOMPARE(area.grid()->screen()->monitorIndex(), 2);
    QCOMPARE(area.planViewGrid(), static_cast<PlanViewGrid *>(area.grid()->screen()));
    QCOMPARE(area.titleLabel()->text(), QStringLiteral("Monitor 2"));
    // Embedded: no title strip.
    QVERIFY(!area.closeButton()->isVisible());
    QVERIFY(!area.titleLabel()->isVisible());
}

// The area follows the mouse only when it is dragged out and not full screen; the other rows each
// break one of these conditions.
void TestMonitorArea::moves_data()
{
    QTest::addColumn<bool>("draggedOut");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("moves");
    QTest::newRow("embedded") << false << false << false;
    QTest::newRow("dragged out") << true << false << true;
    QTest::newRow("dragged out, full screen") << true << true << false;
}

void TestMonitorArea::moves()
{
    QFETCH(bool, draggedOut);
    QFETCH(bool, maximized);
    QFETCH(bool, moves);
    RealMonitorWidget &area = makeArea();
    if (draggedOut)
        area.setDragoutMode();
    if (maximized)
        area.minAndMaxClicked();
    // Read after the mode changes, since these can move the window themselves.
    const QPoint before = area.pos();
    // 20 px from the top lies within the 40 px title strip of a dragged-out area.
    const QPoint press = area.mapToGlobal(QPoint(300, 20));
    sendMouseAtGlobal(&area, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // A move names no button as its cause; the left button appears only among those held down.
    sendMouseAtGlobal(&area, QEvent::MouseMove, press + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    sendMouseAtGlobal(&area, QEvent::MouseButtonRelease, press + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
    // The window moves by exactly the mouse distance, (40, 30), or not at all.
    QCOMPARE(area.pos(), moves ? before + QPoint(40, 30) : before);
    // After the release, moves go nowhere.
    const QPoint after = area.pos();
    sendMouseAtGlobal(&area, QEvent::MouseMove, press + QPoint(80, 80), Qt::NoButton, Qt::NoButton);
    QCOMPARE(area.pos(), after);
}

void TestMonitorArea::titleButtonsFlushRight()
{
    RealMonitorWidget &area = makeArea();
    area.setDragoutMode();
    area.resize(700, 500);
    // The first round checks the layout at a width of 700, the second after the resize to 820, so
    // the buttons must follow the right edge and not just start there.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(area.closeButton()->isVisible());
        // QRect::right() is x + width - 1, so a button flush with the edge ends at width() - 1.
        // For the same reason the next two checks add 1 to find the neighbour's x.
        QCOMPARE(area.closeButton()->geometry().right(), area.width() - 1);
        QCOMPARE(area.maxButton()->geometry().right() + 1, area.closeButton()->x());
        QCOMPARE(area.returnButton()->geometry().right() + 1, area.maxButton()->x());
        QCOMPARE(area.closeButton()->y(), 0);
        // The page starts below the 40 px strip plus a 5 px margin, and the margin alone remains
        // once embedded. The layout may settle later, hence the retrying compare.
        QTRY_COMPARE(area.livePage()->mapTo(&area, QPoint(0, 0)).y(), 40 + 5);
        area.resize(820, 560);
    }
    area.setEmbeddedMode();
    QVERIFY(!area.closeButton()->isVisible());
    QTRY_COMPARE(area.livePage()->mapTo(&area, QPoint(0, 0)).y(), 5);
}

void TestMonitorArea::maxThenClose()
{
    RealMonitorWidget &area = makeArea();
    area.setDragoutMode();
    // The spy has to exist before the click, as it records only signals emitted after its
    // creation.
    QSignalSpy closed(&area, &RealMonitorWidget::closeWindow);
    area.minAndMaxClicked();
    QVERIFY(area.isMaximized());
    QCOMPARE(area.maxButton()->toolTip(), QStringLiteral("Normal"));
    area.closeButton()->click();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!area.isVisible());
    // Closing must also leave the max state and reset the button's picture and tooltip. Otherwise
    // the next max click, after the area is shown again, would restore instead of enlarge.
    QVERIFY(!area.isMaximized());
    QCOMPARE(area.maxButton()->imageName(), QStringLiteral(":/sysButton/max"));
    QCOMPARE(area.maxButton()->toolTip(), QStringLiteral("Max"));
    // The next max click goes full screen again.
    area.show();
    area.minAndMaxClicked();
    QVERIFY(area.isMaximized());
    // Max here means full screen, so the window state is checked as well as isMaximized().
    QVERIFY(area.windowState() & Qt::WindowFullScreen);
}

// Returning from full screen must reset the max state just as closing does, and must announce
// itself exactly once.
void TestMonitorArea::returnResetsMax()
{
    RealMonitorWidget &area = makeArea();
    area.setDragoutMode();
    QSignalSpy returned(&area, &RealMonitorWidget::returnToWidget);
    area.minAndMaxClicked();
    area.returnButton()->click();
    QCOMPARE(returned.size(), 1);
    QVERIFY(!area.isMaximized());
    QCOMPARE(area.maxButton()->toolTip(), QStringLiteral("Max"));
}

void TestMonitorArea::skinChangesTheButtons()
{
    RealMonitorWidget &area = makeArea();
    area.setDragoutMode();
    // The signal is emitted by hand and the pictures are compared at once, so the buttons have to
    // change directly and not through a queued call.
    emit Theme::instance()->changedToDefaultSkin(false);
    QCOMPARE(area.returnButton()->imageName(), QStringLiteral(":/skin_sysButton/dragreturn"));
    QCOMPARE(area.maxButton()->imageName(), QStringLiteral(":/skin_sysButton/max"));
    emit Theme::instance()->changedToDefaultSkin(true);
    QCOMPARE(area.returnButton()->imageName(), QStringLiteral(":/sysButton/return"));
    QCOMPARE(area.maxButton()->imageName(), QStringLiteral(":/sysButton/max"));
}

void TestMonitorArea::rightToolKeepsItsWidth()
{
    RealMonitorWidget &area = makeArea();
    MonitorWidget *page = area.livePage();
    QCOMPARE(page->rightTool()->width(), 210);
    QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Video"));
    QCOMPARE(page->tabs()->tabText(1), QStringLiteral("PTZ"));
    // Handle 1 is the one between the first two widgets; a QSplitter keeps handle 0 hidden.
    // Disabled, it cannot be dragged to change the panel's width.
    QVERIFY(!page->splitter()->handle(1)->isEnabled());
    area.resize(1200, 700);
    QTRY_COMPARE(page->rightTool()->width(), 210);
    // The grid takes all the growth: 1200 - 210 leaves 990, less handle and margins, so more than
    // 900 must remain.
    QVERIFY(page->grid()->width() > 900);
}

void TestMonitorArea::doubleClickPlaysInTheSelectedWindow()
{
    RealMonitorWidget &area = makeArea();
    SingleScreen *window = area.grid()->singleScreen(3);
    // The press selects the window (a release would belong to the grid's drag-swap).
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    DeviceTree *tree = area.livePage()->videoPanel()->deviceTree();
    QTRY_COMPARE(tree->selectedWindow(), 3);
    QTreeWidgetItem *item = nullptr;
    // The item is found by its key, not by its position, so the order of the tree does not matter.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() == TreeItemKey::channel(1, 102))
            item = *it;
    }
    QVERIFY(item);
    // Emitting the signal stands in for a real double click, which would need the item to be
    // expanded and scrolled into view.
    emit tree->itemDoubleClicked(item, 0);
    // The simulator's window turns live first. Only after settle() is the widget itself expected
    // to report that it is live.
    QTRY_VERIFY(m_live->windowInfo(window->videoHwnd()).kind == VELLIX_SIM_WINDOW_LIVE);
    m_live->simulator().settle();
    QTRY_VERIFY(window->isLive());
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).channel, 2);
    // A press on the playing window makes its channel current in the tree.
    tree->setCurrentItem(nullptr);
    // The current item was cleared just before, so only this press can bring it back.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTRY_COMPARE(tree->currentItem(), item);
}

void TestMonitorArea::monitorTypeReachesTreeAndPanel()
{
    RealMonitorWidget &area = makeArea(3);
    QCOMPARE(area.livePage()->videoPanel()->deviceTree()->treeType(), 3);
    QCOMPARE(area.grid()->monitorType(), 3);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestMonitorArea)
#include "tst_monitor_area.moc"
