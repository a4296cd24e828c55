// The e-map page's states: which buttons show with no map, a first map, edit
// mode and view mode, the fixed splitter, and drops only in edit mode.

#include "emap_fixture.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EMapMainWidget.h"
#include "emap/EmapDeviceTree.h"
#include "emap/MapPicture.h"
#include "emap/RotateWidget.h"
#include "emap/rkMoveItem.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SqlDeviceDatabase.h"

#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Goes through the enum from 0 up to ButtonCount, so the list comes back in enum order and a test
// that compares it with a literal list has to name the buttons in that same order.
QList<EMapMainWidget::Button> shownButtons(const EMapMainWidget &page)
{
    QList<EMapMainWidget::Button> shown;
    for (int i = 0; i < EMapMainWidget::ButtonCount; ++i) {
        const auto which = EMapMainWidget::Button(i);
        // isVisibleTo leaves the page's own visibility out of account: it tells whether the button
        // would show once the page does. A plain isVisible() would be false for every button of a
        // page that is not shown.
        if (page.button(which)->isVisibleTo(&page))
            shown.append(which);
    }
    return shown;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a function with a
// _data partner round each of its rows, so no row sees the maps or cameras another row stored.
class EmapPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void states_data();
    void states();
    void firstMapShowsModeButtons();
    void refusedMapDeleteKeepsTheMap();
    void splitterIsFixed();
    void dropsOnlyInEditMode();
    void treeDragsChannelKeys();
    void treeRefillsOncePerTurn();
    void hiddenTreeRefillsWhenShown();
    void channelDraggedFromTheTreeIsPlacedAndKept();
    void addedMapPictureIsDecodedOnce();
    void videoAfterEditing();
    void renamedChannelRenamesItsCameras_data();
    void renamedChannelRenamesItsCameras();

private:
    // Held by pointer so that cleanup() can destroy it and init() can build a new one, while the
    // test object itself lives through the whole run.
    std::unique_ptr<MapFixture> m_fixture;
};

void EmapPageTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
}

void EmapPageTest::cleanup()
{
    // The pages are locals of the test functions and are gone by now, so no widget outlives the
    // services and the store the fixture takes down here.
    m_fixture.reset();
}

void EmapPageTest::states_data()
{
    QTest::addColumn<bool>("withMap");
    // states() looks at the start and the end of this text separately: "edit then view" begins
    // with "edit" and ends with "view", so it runs both steps, while "edit" runs the first alone.
    QTest::addColumn<QString>("mode"); // "", "edit", "edit then view"
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("scrollBars");
    QTest::newRow("no map") << false << "" << 0 << false;
    QTest::newRow("a map") << true << "" << 2 << false;
    QTest::newRow("edit mode") << true << "edit" << 8 << true;
    // The same 2 buttons and hidden scroll bars as the row "a map": going back has to undo
    // everything edit mode turned on.
    QTest::newRow("back to view mode") << true << "edit then view" << 2 << false;
}

void EmapPageTest::states()
{
    QFETCH(bool, withMap);
    QFETCH(QString, mode);
    QFETCH(int, buttons);
    QFETCH(bool, scrollBars);
    if (withMap) {
        const int site =
            m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
        // The camera is there to be selected in edit mode. It has to be stored before the page is
        // made, because the page takes its map from the store when it opens.
        m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    }
    EMapMainWidget page;
    page.show();
    if (mode.startsWith(QLatin1String("edit"))) {
        page.button(EMapMainWidget::EditMode)->click();
        // Gives the way back to view mode a selection to clear. Without it the selection check at
        // the end would pass for "edit then view" even if nothing were cleared.
        page.view()->mapScene()->cameras().first()->setSelected(true);
    }
    if (mode.endsWith(QLatin1String("view")))
        page.button(EMapMainWidget::ViewMode)->click();

    QCOMPARE(shownButtons(page).size(), buttons);
    // Compared whole, not by its beginning: "edit then view" must count as view mode here.
    const bool edit = mode == QLatin1String("edit");
    QCOMPARE(page.view()->mapScene()->editMode(), edit);
    // The policy is checked, not whether a bar is visible, so the result does not depend on how
    // the picture fits the window.
    QCOMPARE(page.view()->horizontalScrollBarPolicy(),
             scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QCOMPARE(page.view()->verticalScrollBarPolicy(), scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (withMap)
        QCOMPARE(page.view()->mapScene()->selectedItems().isEmpty(), !edit);
}

void EmapPageTest::firstMapShowsModeButtons()
{
    EMapMainWidget page;
    page.show();
    QVERIFY(shownButtons(page).isEmpty());
    // Has to exist before the click below: the dialog is modal, so click() returns after it has
    // closed, and the answerer's timer does its work inside the dialog's own event loop.
    MapDialogAnswerer dialog(QStringLiteral("Site"), m_fixture->writePicture("s.png", QSize(800, 600)));

    page.view()->addMapButton()->click();

    // Exact list, in enum order: the six further buttons of edit mode must stay hidden after a
    // first map.
    QCOMPARE(shownButtons(page), (QList<EMapMainWidget::Button>{EMapMainWidget::ViewMode, EMapMainWidget::EditMode}));

    // Deleting the last map hides them all again, from edit mode too.
    page.button(EMapMainWidget::EditMode)->click();
    // Made ahead of the click for the same reason as the dialog answerer: the question box blocks
    // until its button is pressed.
    BoxAnswerer boxes(QStringLiteral("Yes"));
    page.button(EMapMainWidget::DeleteMap)->click();
    QVERIFY(shownButtons(page).isEmpty());
    // The mode has to fall back along with the buttons, otherwise a page without a map would stay
    // in edit mode with no button left to leave it.
    QVERIFY(!page.view()->mapScene()->editMode());
}

// The store refuses: the operator is told, the map stays in view and in the file.
void EmapPageTest::refusedMapDeleteKeepsTheMap()
{
    // North is stored first and is the map the page opens on; South is there so that a wrongly
    // completed delete would have another map to switch to, which the id check at the end would
    // notice.
    const int north = m_fixture->addMap(QStringLiteral("North"), 0, m_fixture->writePicture("n.png", QSize(800, 600))).id;
    m_fixture->addMap(QStringLiteral("South"), 0, m_fixture->writePicture("s.png", QSize(800, 600)));
    EMapMainWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.view()->mapInfo().id, north);
    QTest::mouseClick(page.button(EMapMainWidget::EditMode), Qt::LeftButton);
    QSqlQuery refuse(SqlDeviceDatabase::instance()->database());
    // The trigger makes SQLite itself fail each delete from table_emap, so the page meets a real
    // error from the store and not a simulated return value. Inserts and updates are not touched.
    QVERIFY(refuse.exec(QStringLiteral("create trigger refuse before delete on table_emap"
                                       " begin select raise(abort, 'refused'); end")));
    BoxAnswerer boxes(QStringLiteral("Yes"));

    QTest::mouseClick(page.button(EMapMainWidget::DeleteMap), Qt::LeftButton);

    // Both boxes in their order and letter for letter: the question first, the failure after it. A
    // change of either text in the view has to be made here too.
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("Delete this map,reallly?"), QStringLiteral("Delete failed!")}));
    QCOMPARE(page.view()->mapInfo().id, north);
    QCOMPARE(MapFixture::mapCount(), 2);
    // A refused delete must not throw the operator out of edit mode, so that the command can be
    // tried again at once.
    QVERIFY(page.view()->mapScene()->editMode());
}

void EmapPageTest::splitterIsFixed()
{
    EMapMainWidget page;
    page.resize(1024, 670);
    page.show();
    QSplitter *splitter = page.splitter();
    // Taken after show(), when the layout has given the two sides their real widths; sizes read
    // earlier could differ without any drag.
    const QList<int> sizes = splitter->sizes();
    QSplitterHandle *handle = splitter->handle(1);
    QVERIFY(!handle->isEnabled());

    // A disabled handle alone would satisfy the check above, so a whole drag of some 300 pixels to
    // the left is played as well, to show that the sizes do not follow it.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 100));
    // Built by hand so that it says what a drag says: no button changed in this event, but the
    // left one is held. A splitter handle ignores moves without the held button.
    QMouseEvent move(QEvent::MouseMove, QPointF(-300, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(-300, 100));

    QCOMPARE(splitter->sizes(), sizes);
    QCOMPARE(page.deviceTree()->width(), 200);
}

void EmapPageTest::dropsOnlyInEditMode()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    EMapMainWidget page;
    page.show();

    // The same key and position as in the second drop, so the mode is the one difference between
    // refusal and acceptance.
    QVERIFY(!ViewInput::drop(*page.view(), TreeItemKey::channel(1, 101), QPointF(100, 100)));
    // The return value speaks for the drag over the view; this looks into the store, as a refused
    // drag must not leave a row either.
    QVERIFY(MapFixture::camerasOf(site).isEmpty());

    page.button(EMapMainWidget::EditMode)->click();
    QVERIFY(ViewInput::drop(*page.view(), TreeItemKey::channel(1, 101), QPointF(100, 100)));
    QCOMPARE(MapFixture::camerasOf(site).size(), 1);
}

void EmapPageTest::treeDragsChannelKeys()
{
    EmapDeviceTree tree;
    // An item placed by hand is enough: the mime data is built from the key in the item's role, so
    // neither a group nor a bound channel is needed.
    auto *item = new QTreeWidgetItem(&tree);
    item->setData(0, TreeItemKey::Role, TreeItemKey::channel(1, 101));

    // mimeData() hands the object to its caller, as a real drag would take it over, so the test
    // has to delete it.
    std::unique_ptr<QMimeData> mime(tree.mimeData({item})); // what a drag from the tree carries
    QCOMPARE(mime->data(QStringLiteral("Drag-text")), TreeItemKey::channel(1, 101).toUtf8());
    // The tree is a source alone: with a mode that also accepts drops, an operator could move
    // channels about inside the tree.
    QCOMPARE(tree.dragDropMode(), QAbstractItemView::DragOnly);
}

namespace {

// Binds one of the fixture's channels into the group "Lobby" (id 1).
void bindIntoLobby(int channel, int bindId)
{
    // The parameter channel is an index into kChannels and not a channel id: 0 stands for channel
    // 101, 1 for 102. Each call names group 1 again, so channels bound by several calls end up
    // side by side under one "Lobby". bindId has to differ from call to call.
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    CCommon::Instance()->addGroup(lobby);
    CHANNEL bound;
    bound.channelId = MapFixture::kChannels[channel].channelId;
    bound.waynum = MapFixture::kChannels[channel].waynum;
    bound.myDevice = MapFixture::kChannels[channel].deviceId;
    bound.name = QString::fromUtf8(MapFixture::kChannels[channel].name);
    bound.myGroup = lobby.groupId;
    bound.chanBindId = bindId;
    CCommon::Instance()->addChanBindGroup(bound);
}

} // namespace

void EmapPageTest::hiddenTreeRefillsWhenShown()
{
    // The tree on an area page behind another one, as the client stacks them.
    QStackedWidget areas;
    // No parent is given here because addWidget() below takes both widgets over; the stack deletes
    // them when it goes out of scope.
    auto *other = new QWidget;
    auto *tree = new EmapDeviceTree;
    areas.addWidget(other);
    areas.addWidget(tree);
    // Keeps the tree hidden although its window is exposed, which is the state under test.
    areas.setCurrentWidget(other);
    areas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&areas));

    // Devices change while the map is not looked at: nothing is walked ...
    bindIntoLobby(0, 1);
    emit CCommon::Instance()->deviceTableChanged();
    emit CCommon::Instance()->signalModifyDevice(1);
    // Gives a refill that was put off to the event loop several chances to run. Without these
    // turns the count of 0 would also hold for a tree that merely had not got round to it yet.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The tree did not miss the change: it remembers that its rows are out of date, and showing it
    // relies on that.
    QVERIFY(tree->isStale());

    // ... and the tree is up to date the moment its page is shown.
    areas.setCurrentWidget(tree);
    // Deliberately without a turn of the event loop in between: the refill has to happen while the
    // tree is being shown, or the operator would see an empty tree first.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Gate"));
    // Groups come up open, so the channels can be seen and dragged without a click.
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(!tree->isStale());

    // Shown, it follows the next change by itself.
    bindIntoLobby(1, 2);
    emit CCommon::Instance()->deviceTableChanged();
    // A visible tree refills from the event loop and not inside the signal, so the test waits for
    // the second channel instead of reading the count at once.
    QTRY_COMPARE(tree->topLevelItem(0)->childCount(), 2);
}

void EmapPageTest::treeRefillsOncePerTurn()
{
    // A tree on the page being looked at.
    EmapDeviceTree tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The model has no group yet, so the tree starts empty and any row seen later comes from a
    // refill after the burst.
    QCOMPARE(tree.topLevelItemCount(), 0);
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    CCommon::Instance()->addGroup(lobby);
    CHANNEL bound;
    bound.channelId = MapFixture::kChannels[0].channelId;
    bound.waynum = MapFixture::kChannels[0].waynum;
    bound.myDevice = MapFixture::kChannels[0].deviceId;
    bound.name = QString::fromUtf8(MapFixture::kChannels[0].name);
    bound.myGroup = lobby.groupId;
    bound.chanBindId = 1;
    CCommon::Instance()->addChanBindGroup(bound);

    // A burst of changes, as a thousand devices logging in send them ...
    for (int i = 0; i < 100; ++i) {
        // 200 signals in one go with no event loop turn between them, the group and the channel
        // being in the model already. A tree that refilled inside a signal would have its row by
        // the end of the loop.
        emit CCommon::Instance()->signalModifyDevice(1);
        emit CCommon::Instance()->deviceTableChanged();
    }
    // ... walks the tree not once while it lasts, and once after it.
    QCOMPARE(tree.topLevelItemCount(), 0);
    // The waiting macro runs the event loop, which is what lets the postponed refill happen.
    QTRY_COMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("Gate"));
}

void EmapPageTest::channelDraggedFromTheTreeIsPlacedAndKept()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    // The tree lists channels by their groups: "Hall" bound in one.
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    CCommon::Instance()->addGroup(lobby);
    CHANNEL bound;
    // kChannels[1] is channel id 102 and number 2 of device 1. Both figures matter further down:
    // the tree's key is built with 102, the stored camera carries the 2.
    bound.channelId = MapFixture::kChannels[1].channelId;
    bound.waynum = MapFixture::kChannels[1].waynum;
    bound.myDevice = MapFixture::kChannels[1].deviceId;
    bound.name = QString::fromUtf8(MapFixture::kChannels[1].name);
    bound.myGroup = lobby.groupId;
    bound.chanBindId = 1;
    CCommon::Instance()->addChanBindGroup(bound);
    {
        // The inner block ends the page's life before the store is read, so the rows checked after
        // it cannot depend on anything the page still holds.
        EMapMainWidget page;
        page.resize(1024, 670);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.button(EMapMainWidget::EditMode)->click();
        EmapDeviceTree *tree = page.deviceTree();
        QTreeWidgetItem *hall = nullptr;
        // Visits every row at every depth, the group's own row included; comparing keys picks out
        // the channel, where a comparison of names could hit a namesake.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, TreeItemKey::Role).toString() == TreeItemKey::channel(1, 102))
                hall = *it;
        }
        QVERIFY(hall);

        // Pressed on the channel and moved with the button held, as a hand drags it.
        const QPoint start = tree->visualItemRect(hall).center();
        // Sent to the viewport, since that is the widget of an item view that receives the mouse
        // and the one visualItemRect() is measured in.
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // One move is not enough: an item view first enters its dragging state and starts the drag
        // on a later move that is far enough from the press. The steps lie 16, 32 and 48 pixels
        // away, counted as x plus y.
        for (int step = 1; step <= 3; ++step) {
            const QPoint at = start + QPoint(12 * step, 4 * step);
            QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &move);
        }
        // The platform ended the drag at once; the tree's drag object is still there.
        QDrag *drag = tree->findChild<QDrag *>();
        // The drag object owns the mime data, so the pointers taken from it below are good as long
        // as it lives. No event loop turn may come in between that could delete it.
        QVERIFY(drag);
        QVERIFY(drag->mimeData());

        // What that drag carries, dropped on the map where the hand lets go.
        EMapGraphicsView *view = page.view();
        // Scene positions become whole viewport pixels here, so (200, 150) can shift by a
        // fraction; the stored position is therefore compared with a tolerance of 1.
        const QPoint local = view->mapFromScene(QPointF(200, 150));
        const Qt::DropActions actions = drag->supportedActions();
        // Enter, move and drop follow each other as in a real drag. The accept flag is read from
        // the move, because that is the answer for the place under the pointer.
        QDragEnterEvent enter(local, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent over(local, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &over);
        QVERIFY(over.isAccepted());
        QDropEvent dropped(local, actions, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &dropped);

        QCOMPARE(view->mapScene()->cameras().size(), 1);
        rkMoveItem *camera = view->mapScene()->cameras().first();
        RotateWidget *rotate = camera->openRotatePopup(view->mapToGlobal(QPoint(10, 10)));
        rotate->slider()->setValue(90);
        // Setting the slider alone is not what the test relies on: the angle is expected in the
        // store after Save has been pressed.
        rotate->saveButton()->click();
    }

    const QList<MapDevDBInfo> stored = MapFixture::camerasOf(site);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().devid, 1);
    // The camera row holds the channel's number on its device (2), not the channel id (102) that
    // was in the dragged key, so the drop has to look the channel up.
    QCOMPARE(stored.first().chanid, 2);
    QCOMPARE(stored.first().angle, 90.0);
    QVERIFY(qAbs(stored.first().posx - 200) < 1 && qAbs(stored.first().posy - 150) < 1);

    // Opened again, the map shows the camera where it was put, turned as it was.
    EMapMainWidget again;
    // A second page shares nothing with the first but the store and the channel model, so whatever
    // it shows was really kept.
    again.show();
    QCOMPARE(again.view()->mapScene()->cameras().size(), 1);
    QCOMPARE(again.view()->mapScene()->cameras().first()->info().angle, 90.0);
    QCOMPARE(again.view()->mapScene()->cameras().first()->name(), QStringLiteral("Hall"));
}

void EmapPageTest::addedMapPictureIsDecodedOnce()
{
    EMapMainWidget page;
    page.show();
    MapDialogAnswerer dialog(QStringLiteral("Site"), m_fixture->writePicture("s.png", QSize(800, 600)));
    // The counter runs on through the whole process, so it is read just before the click and the
    // difference is judged. Writing the picture and opening the page are outside the measured
    // stretch.
    const int before = MapPicture::decodeCount();

    page.view()->addMapButton()->click();

    QCOMPARE(dialog.opened, 1);
    // The scene takes the picture's size in pixels, one scene unit each; this proves that the
    // picture was really loaded and the count below is not 1 for another reason.
    QCOMPARE(page.view()->mapScene()->sceneRect(), QRectF(0, 0, 800, 600));
    // Judged by the dialog, and that picture is the one shown.
    QCOMPARE(MapPicture::decodeCount() - before, 1);
}

void EmapPageTest::videoAfterEditing()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    // A hot zone at (400, 300), which the mouse takes hold of below at (405, 305), 5 units inside
    // its marker.
    m_fixture->addMap(QStringLiteral("Store"), site, QString(), 400, 300);
    EMapMainWidget page;
    page.show();
    page.button(EMapMainWidget::EditMode)->click();
    QVERIFY(ViewInput::drop(*page.view(), TreeItemKey::channel(1, 102), QPointF(100, 100)));
    ViewInput::press(*page.view(), QPointF(405, 305));
    // Drags the hot zone 100 units to the right, so that the scene has been through a complete
    // move before it goes back to view mode.
    ViewInput::move(*page.view(), QPointF(505, 305));
    ViewInput::release(*page.view(), QPointF(505, 305));
    page.button(EMapMainWidget::ViewMode)->click();
    // Listens from here on, so a signal sent while editing would not be counted.
    QSignalSpy video(page.view()->mapScene(), &EMapGraphicsScene::previewChanVideo);

    // 5 units inside the camera that was dropped at (100, 100).
    ViewInput::doubleClick(*page.view(), QPointF(105, 105));

    // Exactly one: the request must neither be swallowed by something left over from editing nor
    // be sent twice for the camera that was added by the drop.
    QCOMPARE(video.count(), 1);
}

namespace {

// The ways a new name can reach the map page. The first three differ in the signal or call that
// announces it, the last has no announcement at all.
enum RenameRoad { DeviceForm, GroupDialog, FirstLogin, BeforeThePageOpened };

// Gives channel 101 ("Gate" of device 1) a new name in the channel model, and
// tells it as the page that renamed it does.
void renameGate(RenameRoad road)
{
    CCommon *bridge = CCommon::Instance();
    CHANNEL gate;
    // On failure this leaves the helper and not the test that called it; the test runs on with the
    // failure recorded.
    QVERIFY(bridge->getChannel(&gate, 101));
    gate.name = QStringLiteral("Front gate");
    // The model is changed before anything is announced, because whoever hears the signal looks
    // the name up in the model.
    bridge->modifyChannel(gate.channelId, gate);
    switch (road) {
    case DeviceForm: {
        // A changed device's channels are written first, then the device.
        DEVICE device;
        // Just the id is filled in: what counts here is that device 1 is reported as changed, and
        // modifyDevice() is left to announce it.
        device.deviceId = 1;
        bridge->modifyDevice(1, device);
        break;
    }
    case GroupDialog:
        emit bridge->deviceTableChanged();
        break;
    case FirstLogin:
        emit bridge->signalChangedDevice(1);
        break;
    // No page is there to listen, so the page has to compare the stored camera names with the
    // model when it opens.
    case BeforeThePageOpened:
        break;
    }
}

QStringList shownNames(const EMapGraphicsScene *scene)
{
    QStringList names;
    // Gives lines such as "1/1 Front gate": device, channel number, name. The numbers keep the two
    // namesakes apart, which a list of bare names could not do.
    for (const rkMoveItem *camera : scene->cameras())
        names << QStringLiteral("%1/%2 %3").arg(camera->info().devid).arg(camera->info().chanid).arg(camera->name());
    // Sorted, so the order in which the scene holds its cameras plays no part in the comparison.
    names.sort();
    return names;
}

QStringList storedNames(int mapId)
{
    QStringList names;
    // Same format as shownNames(), so one expected list serves both for the scene and for the
    // store.
    for (const MapDevDBInfo &camera : MapFixture::camerasOf(mapId))
        names << QStringLiteral("%1/%2 %3").arg(camera.devid).arg(camera.chanid).arg(QString::fromUtf8(camera.name));
    names.sort();
    return names;
}

} // namespace

// Lets the enum travel through a test data column; without it QFETCH could not get a RenameRoad
// back.
Q_DECLARE_METATYPE(RenameRoad)

void EmapPageTest::renamedChannelRenamesItsCameras_data()
{
    QTest::addColumn<RenameRoad>("road");
    QTest::newRow("device form") << DeviceForm;
    QTest::newRow("group dialog") << GroupDialog;
    QTest::newRow("first login") << FirstLogin;
    QTest::newRow("before the page opened") << BeforeThePageOpened;
}

// A renamed channel's cameras show and keep the new name on every map; the
// namesake channel of another device keeps its own.
void EmapPageTest::renamedChannelRenamesItsCameras()
{
    QFETCH(RenameRoad, road);
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    // This map lies below the shown one and is not opened in the test, so its camera can be
    // renamed through the store alone.
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, QString(), 400, 300).id;
    m_fixture->addCamera(site, MapFixture::kChannels[0], 100, 100);
    m_fixture->addCamera(site, MapFixture::kChannels[2], 200, 100);
    m_fixture->addCamera(store, MapFixture::kChannels[0], 100, 100);
    if (road == BeforeThePageOpened)
        renameGate(road);
    EMapMainWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    EMapGraphicsScene *scene = page.view()->mapScene();
    QVERIFY(scene->findCamera(1, 1));
    // The item's rectangle takes in its name. For a rename before opening the new name is already
    // in this width, which is why that row skips the comparison further down.
    const qreal before = scene->findCamera(1, 1)->boundingRect().width();
    if (road != BeforeThePageOpened)
        renameGate(road);

    const QStringList expected{QStringLiteral("1/1 Front gate"), QStringLiteral("2/1 Gate")};
    // Waits, because the page may take up the change in a later turn. The stored names below are
    // then read without waiting, so they have to be written by the time the new name shows.
    QTRY_COMPARE(shownNames(scene), expected);
    QCOMPARE(storedNames(site), expected);
    QCOMPARE(storedNames(store), QStringList{QStringLiteral("1/1 Front gate")});
    // The whole new name shows.
    if (road != BeforeThePageOpened)
        QVERIFY(scene->findCamera(1, 1)->boundingRect().width() > before);
    // The page opened again shows what is stored.
    EMapMainWidget again;
    again.show();
    // Again without a wait: a newly opened page has to come up with the new name straight away.
    QCOMPARE(shownNames(again.view()->mapScene()), expected);
}

// Supplies main() with an application object for the widgets. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(EmapPageTest)
#include "tst_emap_page.moc"
