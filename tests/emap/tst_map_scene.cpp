// The map scene as the operator meets it through a view: drops from the device
// tree, dragging items in edit mode, view mode, hot zones and map switches.

#include "emap_fixture.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/MapItemKeys.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"

#include "core/TreeItemKey.h"

#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Feeds drops, presses, moves and double clicks through a real view and compares two things after
// each: the items on the scene and the rows in the store. ViewInput takes its points in picture
// coordinates, so the numbers can be compared directly with item positions and stored ones. Tests
// that expect no write take MapFixture::totalChanges() after their setup and compare it at the
// end. Edit mode has to be switched on before items can be dropped or dragged; without it the
// scene stays in view mode.
class MapSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drops_data();
    void drops();
    void sameChannelTwiceIsRefused();
    void sameChannelOnAnotherMap();
    void namesakeChannelsBothPlaced();
    void refusedByStoreLeavesNoItem();
    void storedPositionIgnoresZoom_data();
    void storedPositionIgnoresZoom();
    void moveKeepsStoredAngle();
    void pressAndReleaseWithoutMoveWritesNothing();
    void pressOnPictureDragsNothing();
    void viewModeTakesNoPresses();
    void hotZoneAtOriginGetsPlacedOnce();
    void showingUnchangedMapWritesNothing();
    void ctrlClickSelectsHotZoneWithoutMoving();
    void doubleClickOnHotZoneSwitchesMaps_data();
    void doubleClickOnHotZoneSwitchesMaps();

private:
    MapDBInfo showNewMap(const QString &name = QStringLiteral("Site"));
    QPointF centreOf(const QGraphicsItem *item) const;

    std::unique_ptr<MapFixture> m_fixture;
    std::unique_ptr<EMapGraphicsScene> m_scene;
    std::unique_ptr<QGraphicsView> m_view;
};

void MapSceneTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
    m_scene = std::make_unique<EMapGraphicsScene>();
    // The view refers to the scene without owning it, so both are held here and the view has to go
    // first.
    m_view = std::make_unique<QGraphicsView>(m_scene.get());
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setFrameShape(QFrame::NoFrame);
    // The same size as the pictures most tests show, so that at zoom 1 the whole map fits into the
    // view.
    m_view->resize(1000, 800);
    m_view->show();
}

void MapSceneTest::cleanup()
{
    // The order matters: the view points to the scene, and the scene's items were built from the
    // fixture's store.
    m_view.reset();
    m_scene.reset();
    m_fixture.reset();
}

// Stores a top-level map with its own picture, named after the map, and shows it. A second call
// with another name replaces the first map on the scene.
MapDBInfo MapSceneTest::showNewMap(const QString &name)
{
    const MapDBInfo map =
        m_fixture->addMap(name, 0, m_fixture->writePicture(name + QStringLiteral(".png"), QSize(1000, 800)));
    m_scene->showMap(map);
    return map;
}

QPointF MapSceneTest::centreOf(const QGraphicsItem *item) const
{
    return item->pos() + QPointF(5, 5);
}

void MapSceneTest::drops_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("editMode");
    // Whether the drop event was accepted, which is separate from whether a camera came of it.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("placed");

    // In edit mode the scene accepts a group or a device too, but only a channel the model knows
    // places a camera.
    QTest::newRow("group") << TreeItemKey::group(0, 1) << true << true << 0;
    QTest::newRow("device") << TreeItemKey::device(0, 1) << true << true << 0;
    QTest::newRow("channel") << TreeItemKey::channel(1, 102) << true << true << 1;
    QTest::newRow("channel the model lacks") << TreeItemKey::channel(1, 999) << true << true << 0;
    // The same key that places a camera in edit mode is turned away here, so the mode alone makes
    // the difference.
    QTest::newRow("channel in view mode") << TreeItemKey::channel(1, 102) << false << false << 0;
}

void MapSceneTest::drops()
{
    QFETCH(QString, key);
    QFETCH(bool, editMode);
    QFETCH(bool, accepted);
    QFETCH(int, placed);
    const MapDBInfo map = showNewMap();
    m_scene->setEditMode(editMode);

    QCOMPARE(ViewInput::drop(*m_view, key, QPointF(240, 160)), accepted);

    QCOMPARE(m_scene->cameras().size(), placed);
    const QList<MapDevDBInfo> rows = MapFixture::camerasOf(map.id);
    QCOMPARE(rows.size(), placed);
    // The store and the scene must agree: the item's corner sits at the drop point and the row
    // holds the same numbers. The key names channel 102, while the row holds device 1 and its
    // channel 2.
    if (placed) {
        QCOMPARE(m_scene->cameras().first()->pos(), QPointF(240, 160));
        QCOMPARE(rows.first().posx, 240.0);
        QCOMPARE(rows.first().posy, 160.0);
        QCOMPARE(rows.first().devid, 1);
        QCOMPARE(rows.first().chanid, 2);
        QCOMPARE(QByteArray(rows.first().name), QByteArray("Hall"));
        // The item carries its row's id, the one a later delete names.
        QCOMPARE(m_scene->cameras().first()->data(MapItemKeys::Id).toInt(), rows.first().id);
    }
}

void MapSceneTest::sameChannelTwiceIsRefused()
{
    const MapDBInfo map = showNewMap();
    m_scene->setEditMode(true);
    BoxAnswerer boxes;
    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(100, 100)));
    QVERIFY(boxes.texts.isEmpty());

    // The drop is still accepted as an event; the refusal comes as a message, and the first camera
    // stays at its place instead of moving to the new point.
    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(400, 300)));

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Device exists already!")});
    QCOMPARE(m_scene->cameras().size(), 1);
    QCOMPARE(m_scene->cameras().first()->pos(), QPointF(100, 100));
    QCOMPARE(MapFixture::camerasOf(map.id).size(), 1);
}

// The rule against duplicates holds within one map, so the same channel may stand on two.
void MapSceneTest::sameChannelOnAnotherMap()
{
    const MapDBInfo first = showNewMap(QStringLiteral("First"));
    m_scene->setEditMode(true);
    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(100, 100)));
    // Showing another map takes the first one's cameras off the scene but leaves edit mode on, as
    // the next drop relies on it without setting it again.
    const MapDBInfo second = showNewMap(QStringLiteral("Second"));
    QCOMPARE(m_scene->cameras().size(), 0);

    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(100, 100)));

    QCOMPARE(m_scene->cameras().size(), 1);
    // The first map keeps its row, although its item is gone from the scene.
    QCOMPARE(MapFixture::camerasOf(first.id).size(), 1);
    QCOMPARE(MapFixture::camerasOf(second.id).size(), 1);
}

// Places a channel from each of two devices. They must be told apart by their ids, as a check by
// name would refuse the second.
void MapSceneTest::namesakeChannelsBothPlaced()
{
    const MapDBInfo map = showNewMap();
    m_scene->setEditMode(true);
    BoxAnswerer boxes;

    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(100, 100)));
    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(2, 201), QPointF(300, 100)));

    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(m_scene->cameras().size(), 2);
    const QList<MapDevDBInfo> rows = MapFixture::camerasOf(map.id);
    QCOMPARE(rows.size(), 2);
    // Compared as sets because the order of the rows is of no concern.
    QCOMPARE(QSet<int>({rows[0].devid, rows[1].devid}), QSet<int>({1, 2}));

    // Both come back at the next visit.
    m_scene->showMap(map);
    QCOMPARE(m_scene->cameras().size(), 2);
}

// The scene's own list is empty here, so the duplicate can be found only by the store. The
// operator gets the same message as for a duplicate on the scene, and no item without a row may
// remain.
void MapSceneTest::refusedByStoreLeavesNoItem()
{
    const MapDBInfo map = showNewMap();
    m_scene->setEditMode(true);
    // Placed meanwhile by another way into the store: not on the scene yet.
    m_fixture->addCamera(map.id, MapFixture::kChannels[0], 50, 50);
    BoxAnswerer boxes;

    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 101), QPointF(400, 300)));

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Device exists already!")});
    QCOMPARE(m_scene->cameras().size(), 0);
    QCOMPARE(MapFixture::camerasOf(map.id).size(), 1);
    // The row that was there first keeps its position; the refused drop at 400 must not overwrite
    // it.
    QCOMPARE(MapFixture::camerasOf(map.id).first().posx, 50.0);
}

void MapSceneTest::storedPositionIgnoresZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 3") << 3.0;
    QTest::newRow("zoom 0.5") << 0.5;
}

// Drops and drags at several zooms and expects the same picture coordinates each time. A move of
// 100 picture pixels covers 300 on the screen at zoom 3 and 50 at zoom 0.5; none of this may reach
// the store.
void MapSceneTest::storedPositionIgnoresZoom()
{
    QFETCH(double, zoom);
    const MapDBInfo map = showNewMap();
    m_scene->setEditMode(true);
    m_view->scale(zoom, zoom);

    QVERIFY(ViewInput::drop(*m_view, TreeItemKey::channel(1, 102), QPointF(200, 150)));
    QCOMPARE(MapFixture::camerasOf(map.id).first().posx, 200.0);
    QCOMPARE(MapFixture::camerasOf(map.id).first().posy, 150.0);

    // Grabbed 6 pixels inside the icon and moved by (100, 100) picture pixels.
    ViewInput::press(*m_view, QPointF(206, 156));
    ViewInput::move(*m_view, QPointF(256, 206));
    ViewInput::move(*m_view, QPointF(306, 256));
    ViewInput::release(*m_view, QPointF(306, 256));

    // The distance between mouse and corner is kept during the drag: 306 - 6 = 300 and 256 - 6 =
    // 250. Without it the corner would jump to the mouse.
    QCOMPARE(m_scene->cameras().first()->pos(), QPointF(300, 250));
    const MapDevDBInfo row = MapFixture::camerasOf(map.id).first();
    QCOMPARE(row.posx, 300.0);
    QCOMPARE(row.posy, 250.0);
}

void MapSceneTest::moveKeepsStoredAngle()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    // An angle other than the default 0, so that a move which writes the row without its angle is
    // noticed.
    m_fixture->addCamera(map.id, MapFixture::kChannels[1], 100, 100, 135);
    m_scene->showMap(map);
    m_scene->setEditMode(true);

    ViewInput::press(*m_view, QPointF(110, 110));
    ViewInput::move(*m_view, QPointF(210, 160));
    ViewInput::release(*m_view, QPointF(210, 160));

    // Pressed 10 pixels inside the corner and released at (210, 160), the camera ends at (200,
    // 150).
    const MapDevDBInfo row = MapFixture::camerasOf(map.id).first();
    QCOMPARE(row.posx, 200.0);
    QCOMPARE(row.posy, 150.0);
    QCOMPARE(row.angle, 135.0);
}

void MapSceneTest::pressAndReleaseWithoutMoveWritesNothing()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    m_fixture->addCamera(map.id, MapFixture::kChannels[1], 100, 100);
    // Given a position, because a zone stored at (0, 0) would be placed and written when the map
    // is shown.
    m_fixture->addMap(QStringLiteral("Store"), map.id, QString(), 400, 300);
    m_scene->showMap(map);
    m_scene->setEditMode(true);
    // Read after the setup, whose own writes would otherwise be counted.
    const int changes = MapFixture::totalChanges();

    // Each point lies 5 pixels inside an item, the camera at (100, 100) and the hot zone at (400,
    // 300).
    for (const QPointF &at : {QPointF(105, 105), QPointF(405, 305)}) {
        ViewInput::press(*m_view, at);
        ViewInput::release(*m_view, at);
    }

    QCOMPARE(MapFixture::totalChanges(), changes);
    // A click without a move still has an effect: it selects the item, here the hot zone clicked
    // last.
    QVERIFY(m_scene->hotZones().first()->isSelected());
}

void MapSceneTest::pressOnPictureDragsNothing()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    m_fixture->addCamera(map.id, MapFixture::kChannels[1], 100, 100);
    m_scene->showMap(map);
    m_scene->setEditMode(true);
    const int changes = MapFixture::totalChanges();

    // The press lands on bare picture, and the mouse then passes over the camera with the button
    // held. A drag belongs to what was pressed, so neither the camera nor the picture may follow.
    ViewInput::press(*m_view, QPointF(600, 600));
    ViewInput::move(*m_view, QPointF(105, 105));
    ViewInput::move(*m_view, QPointF(300, 300));
    ViewInput::release(*m_view, QPointF(300, 300));

    QCOMPARE(m_scene->cameras().first()->pos(), QPointF(100, 100));
    QCOMPARE(m_scene->pictureItem()->pos(), QPointF(0, 0));
    QCOMPARE(MapFixture::totalChanges(), changes);
}

void MapSceneTest::viewModeTakesNoPresses()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    m_fixture->addCamera(map.id, MapFixture::kChannels[1], 100, 100);
    m_scene->showMap(map);
    // View mode is what a new scene starts in; the test does not switch to it.
    QVERIFY(!m_scene->editMode());
    // Must be connected before the double click, as a spy records only what is emitted after it is
    // made.
    QSignalSpy video(m_scene.get(), &EMapGraphicsScene::previewChanVideo);
    const int changes = MapFixture::totalChanges();
    rkMoveItem *camera = m_scene->cameras().first();

    ViewInput::press(*m_view, QPointF(105, 105));
    ViewInput::move(*m_view, QPointF(300, 300));
    ViewInput::release(*m_view, QPointF(300, 300));
    QCOMPARE(camera->pos(), QPointF(100, 100));
    QVERIFY(!camera->isSelected());

    ViewInput::doubleClick(*m_view, QPointF(105, 105));
    QCOMPARE(video.count(), 1);
    // The signal carries the device id and the channel id of kChannels[1]. The outer parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(video.first(), (QList<QVariant>{1, 2}));
    QVERIFY(!camera->isSelected());
    // A double click contains a press as well, so a move after it must not carry the camera along.
    ViewInput::move(*m_view, QPointF(300, 300));
    QCOMPARE(camera->pos(), QPointF(100, 100));
    QCOMPARE(MapFixture::totalChanges(), changes);
}

void MapSceneTest::hotZoneAtOriginGetsPlacedOnce()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    // Stored without a position, so its row holds (0, 0), which showMap() treats as not placed
    // yet.
    const MapDBInfo child = m_fixture->addMap(QStringLiteral("Store"), map.id);

    m_scene->showMap(map);

    QCOMPARE(m_scene->hotZones().size(), 1);
    rkHotZoneItem *zone = m_scene->hotZones().first();
    // The zone gets a visible starting place, and the row read below shows that it was stored too.
    QCOMPARE(zone->pos(), QPointF(300, 200));
    QCOMPARE(zone->data(MapItemKeys::Id).toInt(), child.id);
    // For a hot zone the second key holds the id of the map it lies on.
    QCOMPARE(zone->data(MapItemKeys::Second).toInt(), map.id);
    const MapDBInfo row = MapFixture::mapRow(child.id);
    QCOMPARE(row.posx, 300.0);
    QCOMPARE(row.posy, 200.0);

    // From here on the row has a position, so showing the map again must neither place the zone
    // anew nor write.
    const int changes = MapFixture::totalChanges();
    m_scene->showMap(map);
    QCOMPARE(MapFixture::totalChanges(), changes);
    QCOMPARE(m_scene->hotZones().first()->pos(), QPointF(300, 200));
}

void MapSceneTest::showingUnchangedMapWritesNothing()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    m_fixture->addCamera(map.id, MapFixture::kChannels[0], 100, 100, 45);
    m_fixture->addCamera(map.id, MapFixture::kChannels[2], 200, 100);
    // Placed away from the origin, since a zone at (0, 0) would cause a write on the first
    // showing.
    m_fixture->addMap(QStringLiteral("Store"), map.id, QString(), 500, 400);
    const int changes = MapFixture::totalChanges();

    m_scene->showMap(map);
    m_scene->showMap(map);

    QCOMPARE(MapFixture::totalChanges(), changes);
    // Two cameras and not four: the second showing replaces the items instead of adding to them.
    QCOMPARE(m_scene->cameras().size(), 2);
    QCOMPARE(m_scene->hotZones().size(), 1);
    // The scene takes the size of the picture, so the items do not stretch it.
    QCOMPARE(m_scene->sceneRect(), QRectF(0, 0, 1000, 800));
}

void MapSceneTest::ctrlClickSelectsHotZoneWithoutMoving()
{
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    m_fixture->addMap(QStringLiteral("Store"), map.id, QString(), 400, 300);
    m_scene->showMap(map);
    m_scene->setEditMode(true);
    const int changes = MapFixture::totalChanges();
    rkHotZoneItem *zone = m_scene->hotZones().first();

    ViewInput::press(*m_view, QPointF(405, 305), Qt::ControlModifier);
    ViewInput::move(*m_view, QPointF(600, 500));
    // Checked while the button is still down, because the release below returns to the point of
    // the press and could hide a drag.
    QCOMPARE(zone->pos(), QPointF(400, 300));
    ViewInput::release(*m_view, QPointF(405, 305));

    QCOMPARE(zone->pos(), QPointF(400, 300));
    QVERIFY(zone->isSelected());
    // Holding the zone still under Ctrl must not last beyond the release, or plain drags would
    // stop working afterwards.
    QVERIFY(zone->flags() & QGraphicsItem::ItemIsMovable);
    QCOMPARE(MapFixture::totalChanges(), changes);
}

void MapSceneTest::doubleClickOnHotZoneSwitchesMaps_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("view mode") << false;
    QTest::newRow("edit mode: from the item's own handler") << true;
}

// Opens the hot zone's map by a double click in both modes. Showing the child clears the scene,
// and with it the zone whose event is still being handled, so the test follows that item through
// to its deletion.
void MapSceneTest::doubleClickOnHotZoneSwitchesMaps()
{
    QFETCH(bool, editMode);
    const MapDBInfo map = m_fixture->addMap(QStringLiteral("Site"), 0,
                                            m_fixture->writePicture(QStringLiteral("s.png"), QSize(1000, 800)));
    const MapDBInfo child = m_fixture->addMap(
        QStringLiteral("Store"), map.id, m_fixture->writePicture(QStringLiteral("c.png"), QSize(640, 480)), 400, 300);
    m_fixture->addCamera(child.id, MapFixture::kChannels[0], 10, 10);
    // The view answers the request by showing the child: from inside the item's handler.
    connect(m_scene.get(), &EMapGraphicsScene::showSelectedMap, m_scene.get(),
            [this](int id) { m_scene->showMap(MapFixture::mapRow(id)); });
    m_scene->showMap(map);
    m_scene->setEditMode(editMode);
    // Becomes null once the item is deleted, which lets the checks below tell removal from
    // deletion.
    QPointer<rkHotZoneItem> zone = m_scene->hotZones().first();

    ViewInput::doubleClick(*m_view, QPointF(405, 305));

    QCOMPARE(m_scene->map().id, child.id);
    // The scene has shrunk from 1000 x 800 to the child's own picture.
    QCOMPARE(m_scene->sceneRect(), QRectF(0, 0, 640, 480));
    QCOMPARE(m_scene->cameras().size(), 1);
    QVERIFY(m_scene->hotZones().isEmpty());
    // The zone has left the scene but must still exist: its own handler was running when the map
    // changed, and deleting it at once would return into a destroyed object.
    QVERIFY(zone);
    QVERIFY(!zone->scene());
    // Delivers the postponed deletion, showing that the item is freed in the end and not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!zone);
}

QTEST_MAIN(MapSceneTest)
#include "tst_map_scene.moc"
