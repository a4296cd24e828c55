// On a real X server (run under xvfb-run with the xcb platform), the e-map in
// edit mode with the operator's own pointer: a channel dragged from the map's
// device tree onto the floor plan becomes a camera there, turned through its
// context menu's "Rotate" (whose popup leaves it in sight) and saved; the
// client started again shows it where and as it was left, from its stored row.
// The offscreen platform ends a drag at once.

#include "app_fixture.h"
#include "emap_fixture.h"
#include "xcb_pointer_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EMapMainWidget.h"
#include "emap/EmapDeviceTree.h"
#include "emap/RotateWidget.h"
#include "emap/rkMoveItem.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Ends the session first and only then releases the process-wide objects. Both client starts run
// in one process, so without the releases the second could find what the first left in memory
// instead of reading the stored data.
void tearDown(ClientSession &session)
{
    // An empty hook takes the place of the teardown pause; it has to be set before tearDown()
    // runs.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

// Gives null both when the window has no e-map page and when the page does not become visible
// within qWaitFor's default timeout, so callers check the result before using it.
EMapMainWidget *openEmap(MainWindow *window)
{
    window->showEmap();
    auto *page = window->findChild<EMapMainWidget *>();
    if (page && !QTest::qWaitFor([page] { return page->isVisible(); }))
        return nullptr;
    return page;
}

// The test holds no pointer to the popup, so it is looked up among the top-level widgets. Hidden
// ones are passed over: null means "not shown yet", which lets QTRY_VERIFY poll this function.
RotateWidget *shownRotatePopup()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *popup = qobject_cast<RotateWidget *>(top); popup && popup->isVisible())
            return popup;
    }
    return nullptr;
}

} // namespace

class EmapDragTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cameraDraggedOntoTheMapStaysThere();
};

void EmapDragTest::initTestCase()
{
    // A skip in initTestCase() makes Qt Test skip the test functions of the class too, so the drag
    // is not tried on another platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void EmapDragTest::cameraDraggedOntoTheMapStaysThere()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSimulatedNvr());
    initWidgetResources();
    // These two values carry the expected map and position across the restart. The first session
    // ends with the block below, while the data folder, declared outside it, lasts for both
    // sessions.
    int mapId = 0;
    QPointF placedAt;
    {
        qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("emap-drag-1").toUtf8());
        ClientSession session;
        session.setRestartLauncher([] { return true; });
        ClientSession::prepareApplication(*qApp);
        QVERIFY(session.claimInstance());
        // Created before login() so that it is already in place while that call runs.
        LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
        QVERIFY(session.login());
        MainWindow *window = session.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        EMapMainWidget *page = openEmap(window);
        QVERIFY(page);
        EMapGraphicsView *view = page->view();
        EMapGraphicsScene *scene = view->mapScene();
        {
            // Both helpers live only in this block, so neither is still around when the editing
            // starts. The second one's list of titles must stay empty: a message box while the map
            // is added fails the test with its title.
            MapDialogTyper typer(QStringLiteral("Head office"), writeFloorPlan());
            BoxAnswerer noBox;
            QVERIFY(pointer.click(view->addMapButton(), view->addMapButton()->rect().center()));
            QTRY_COMPARE(typer.saved, 1);
            QVERIFY2(noBox.titles.isEmpty(), qPrintable(noBox.titles.join(QLatin1Char('|'))));
        }
        mapId = view->mapInfo().id;
        QVERIFY(mapId > 0);

        // Edit mode: channel 2 of the NVR dragged from the tree onto the lobby.
        QPushButton *edit = page->button(EMapMainWidget::EditMode);
        QVERIFY(pointer.click(edit, edit->rect().center()));
        QTRY_VERIFY(scene->editMode());
        EmapDeviceTree *tree = page->deviceTree();
        // The row is waited for before it is fetched, as the pointer is used without a further
        // check. Id 102 on device 1 is the channel that the camera below reports as chanid 2.
        QTRY_VERIFY(treeItemOfKey(tree, TreeItemKey::channel(1, 102)));
        QTreeWidgetItem *channel = treeItemOfKey(tree, TreeItemKey::channel(1, 102));
        // An item under a collapsed parent has no visible rectangle, so its ancestors are expanded
        // and the row scrolled into view before its centre serves as the start of the drag.
        for (QTreeWidgetItem *parent = channel->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->scrollToItem(channel);
        // The drag takes widget coordinates, so the scene point is turned into whole viewport
        // pixels. That rounding is one reason why the position check below allows a small
        // difference.
        const QPoint lobby = view->mapFromScene(QPointF(180, 120));
        QVERIFY(pointer.drag(tree->viewport(), tree->visualItemRect(channel).center(), view->viewport(), lobby));
        QTRY_COMPARE(scene->cameras().size(), 1);
        rkMoveItem *camera = scene->cameras().first();
        QCOMPARE(camera->name(), QStringLiteral("NVR channel 2"));
        QCOMPARE(camera->info().devid, 1);
        QCOMPARE(camera->info().chanid, 2);
        // manhattanLength() adds the horizontal and vertical distances: a drop off by 1 and 2
        // gives 3 and passes, one off by 2 and 2 gives 4 and fails.
        QVERIFY2((camera->pos() - QPointF(180, 120)).manhattanLength() < 4,
                 qPrintable(QStringLiteral("%1,%2").arg(camera->pos().x()).arg(camera->pos().y())));
        // Keeps the place where the camera really landed, not the one aimed at, so the checks
        // after the restart need no allowance for the drop.
        placedAt = camera->pos();

        // Its context menu's "Rotate" opens the turning popup; a quarter turn is saved.
        QTimer menuHand;
        // A timer polls for the menu, so the choice is made even if the menu runs its own event
        // loop and holds up the code that follows the right click.
        menuHand.setInterval(10);
        connect(&menuHand, &QTimer::timeout, &menuHand, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A tick that comes before the menu is up does nothing and leaves the timer running
            // for the next try.
            if (!menu || !menu->isVisible() || menu->actions().isEmpty())
                return;
            // Stopped before the click, so that a tick during the click's own event handling
            // cannot choose a second time.
            menuHand.stop();
            // The entry is taken by position, not by its text: "Rotate" must stay the first action
            // of the menu.
            QAction *rotate = menu->actions().first();
            pointer.click(menu, menu->actionGeometry(rotate).center());
        });
        menuHand.start();
        QVERIFY(pointer.click(view->viewport(), view->mapFromScene(camera->pos() + QPointF(5, 5)), Qt::RightButton));
        QTRY_VERIFY(shownRotatePopup());
        RotateWidget *popup = shownRotatePopup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // Beside the camera, not over it: the camera stays in sight while it turns.
        const auto cameraOnScreen = [view, camera] {
            // Goes from scene to viewport to screen, since the popup's frameGeometry() is in
            // screen coordinates. It is worked out afresh on each call because turning the item
            // can change its bounding rectangle.
            const QRect onView = view->mapFromScene(camera->sceneBoundingRect()).boundingRect();
            return QRect(view->viewport()->mapToGlobal(onView.topLeft()), onView.size());
        };
        QVERIFY(!popup->frameGeometry().intersects(cameraOnScreen()));
        QSlider *slider = popup->slider();
        // Key presses step through the angles between, so the popup is checked against the camera
        // at each one. The cap of 360 ends the loop if the slider does not move, and the
        // comparison with 90 then fails; a step that jumps past 90 fails there too.
        for (int presses = 0; slider->value() < 90 && presses < 360; ++presses) {
            QTest::keyClick(slider, Qt::Key_Right);
            QVERIFY2(!popup->frameGeometry().intersects(cameraOnScreen()),
                     qPrintable(QStringLiteral("at %1 degrees").arg(slider->value())));
        }
        QCOMPARE(slider->value(), 90);
        QVERIFY(pointer.click(popup->saveButton(), popup->saveButton()->rect().center()));
        QTRY_COMPARE(camera->info().angle, 90.0);
        tearDown(session);
    }

    // Started again: the map shows the camera where it was left, turned, from its row.
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("emap-drag-2").toUtf8());
    ClientSession session;
    // prepareApplication() is not repeated here: it was applied to qApp, which outlives the first
    // session.
    session.setRestartLauncher([] { return true; });
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    EMapMainWidget *page = openEmap(window);
    QVERIFY(page);
    EMapGraphicsScene *scene = page->view()->mapScene();
    // The test selects no map after the restart; the view has to come up with the earlier one by
    // itself.
    QTRY_COMPARE(page->view()->mapInfo().id, mapId);
    QTRY_COMPARE(scene->cameras().size(), 1);
    const rkMoveItem *camera = scene->cameras().first();
    QCOMPARE(camera->info().chanid, 2);
    QCOMPARE(camera->info().angle, 90.0);
    QCOMPARE(camera->pos(), placedAt);
    MapDevDBInfo *stored = nullptr;
    // Reads the row directly, so the stored values are checked apart from what the scene shows.
    // The call returns the number of rows and hands over an array, which goes back through
    // freeBuffer() with that same count.
    QCOMPARE(SqlDeviceDatabase::instance()->getMapDevice(mapId, &stored), 1);
    QCOMPARE(stored[0].devid, 1);
    QCOMPARE(stored[0].chanid, 2);
    QCOMPARE(stored[0].angle, 90.0);
    QCOMPARE(stored[0].posx, placedAt.x());
    QCOMPARE(stored[0].posy, placedAt.y());
    SqlDeviceDatabase::freeBuffer(stored, 1);
    tearDown(session);
}

QTEST_MAIN(EmapDragTest)
#include "xcb_emap_drag.moc"
