// The editing commands of the map view against the store: adding the first map,
// deleting maps and hot zones with everything below them, editing a map in
// place, the selection messages, and devices leaving the model.

#include "emap_fixture.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"

#include "core/CCommon.h"
#include "core/DeviceRemovals.h"
#include "db/SqlDeviceDatabase.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The file change counter of an SQLite file's header: one more per committed write transaction.
quint32 changeCounter(const QString &path)
{
    // SQLite keeps the counter as 4 bytes from offset 24, highest byte first: 0, 0, 1, 2 gives 1 *
    // 256 + 2 = 258. It is read from the file and not through the connection, so it tells what has
    // been committed. This holds for a rollback journal; in WAL mode the counter need not move
    // with each transaction.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    // The casts to quint8 matter because a char may be signed: a byte of 128 or more would
    // otherwise spread its sign over the higher bytes.
    return bytes.size() == 4 ? (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
                                   | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]))
                             : 0;
}

int rowsOf(const char *table)
{
    QSqlQuery query(SqlDeviceDatabase::instance()->database());
    // A table name cannot be bound as a parameter, so it goes into the text. -1 for a failed query
    // cannot be taken for an empty table.
    query.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Each test stores its maps first and makes the view afterwards, as the view picks its map from
// the store when it is made. The slots of the view are called directly, in place of the page's
// buttons.
class MapCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstMapFromNothing();
    void cancelledAddLeavesNoMap();
    void deleteMapShows_data();
    void deleteMapShows();
    void deleteMapNeedsYes();
    void deleteTwoLevelSubtree();
    void editMapKeepsPlaceAndItems();
    void selectionMessages_data();
    void selectionMessages();
    void editHotzoneKeepsMarkerInPlace();
    void deleteHotzoneTakesItsSubtree();
    void deleteCamera();
    void refusedDeleteKeepsTheItem_data();
    void refusedDeleteKeepsTheItem();
    void deletedDeviceLeavesEveryMap();
    void deletedBatchLeavesInOneTransaction();

private:
    std::unique_ptr<EMapGraphicsView> makeView();
    QString picture(const QString &name, const QSize &size = QSize(800, 600));

    std::unique_ptr<MapFixture> m_fixture;
};

void MapCommandsTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
}

void MapCommandsTest::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<EMapGraphicsView> MapCommandsTest::makeView()
{
    auto view = std::make_unique<EMapGraphicsView>();
    view->resize(800, 600);
    // Shown on purpose: the tests ask isVisible() of the view's button and slider, which is false
    // for children of a hidden view.
    view->show();
    return view;
}

QString MapCommandsTest::picture(const QString &name, const QSize &size)
{
    return m_fixture->writePicture(name, size);
}

void MapCommandsTest::firstMapFromNothing()
{
    auto view = makeView();
    QSignalSpy isNull(view.get(), &EMapGraphicsView::signalMapIsNull);
    // In place before the click, since the add command does not come back until its modal dialog
    // is closed.
    MapDialogAnswerer dialog(QStringLiteral("Site"), picture(QStringLiteral("site.png")));

    view->addMapButton()->click();

    QCOMPARE(dialog.opened, 1);
    QCOMPARE(isNull.count(), 1);
    // The signal's argument answers "is there no map", so false here means that a map has arrived.
    QCOMPARE(isNull.first().first().toBool(), false);
    QVERIFY(!view->isMapNull());
    QVERIFY(!view->addMapButton()->isVisible());
    QVERIFY(view->zoomSlider()->isVisible());
    QCOMPARE(MapFixture::mapCount(), 1);
    // Parent 0 marks a main map; a map below another one carries that map's id.
    QCOMPARE(MapFixture::mapRow(view->mapInfo().id).parent, 0);
    QCOMPARE(view->mapScene()->sceneRect(), QRectF(0, 0, 800, 600));
}

void MapCommandsTest::cancelledAddLeavesNoMap()
{
    auto view = makeView();
    QSignalSpy isNull(view.get(), &EMapGraphicsView::signalMapIsNull);
    // The last argument makes the answerer press Cancel after it has filled in a valid name and
    // picture, so nothing but the button stands between this and a stored map.
    MapDialogAnswerer dialog(QStringLiteral("Site"), picture(QStringLiteral("site.png")), QString(), false);

    view->addMapButton()->click();

    QCOMPARE(dialog.opened, 1);
    // No signal at all, not one that repeats "still no map": nothing has changed for the page.
    QCOMPARE(isNull.count(), 0);
    QVERIFY(view->isMapNull());
    QCOMPARE(MapFixture::mapCount(), 0);
}

void MapCommandsTest::deleteMapShows_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("shownAfter"); // empty: no map left
    QTest::newRow("hot-zone map shows its parent") << "Store" << "North";
    // South and not Store is what is left after North, since Store lies below North and goes with
    // it.
    QTest::newRow("main map shows the first remaining row") << "North" << "South";
    QTest::newRow("last map brings back Add Map") << "Only" << "";
}

void MapCommandsTest::deleteMapShows()
{
    QFETCH(QString, deleted);
    QFETCH(QString, shownAfter);
    QMap<QString, int> ids;
    if (deleted == QLatin1String("Only")) {
        ids.insert(QStringLiteral("Only"), m_fixture->addMap(QStringLiteral("Only"), 0, picture("o.png")).id);
    } else {
        // The order of these calls is the order of the rows: North, Store, South. The expected
        // "first remaining row" rests on it.
        const int north = m_fixture->addMap(QStringLiteral("North"), 0, picture("n.png")).id;
        ids.insert(QStringLiteral("North"), north);
        ids.insert(QStringLiteral("Store"), m_fixture->addMap(QStringLiteral("Store"), north, picture("s.png"), 300, 200).id);
        ids.insert(QStringLiteral("South"), m_fixture->addMap(QStringLiteral("South"), 0, picture("so.png")).id);
    }
    auto view = makeView();
    // The view opens on the first map, which is not the one every row wants to delete.
    view->showMap(ids.value(deleted), -1, false);
    QSignalSpy isNull(view.get(), &EMapGraphicsView::signalMapIsNull);
    BoxAnswerer boxes(QStringLiteral("Yes"));

    view->onSlotDelMap();

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete this map,reallly?")});
    QCOMPARE(view->isMapNull(), shownAfter.isEmpty());
    if (shownAfter.isEmpty()) {
        QCOMPARE(isNull.count(), 1);
        QCOMPARE(isNull.first().first().toBool(), true);
        QVERIFY(view->addMapButton()->isVisible());
        QVERIFY(!view->zoomSlider()->isVisible());
        // Picture, cameras and hot zones all have to go, so that nothing of the deleted map can
        // still be seen or clicked behind the Add Map button.
        QVERIFY(view->mapScene()->items().isEmpty());
    } else {
        // The page must not hear "no map" on the way from one map to the next, or it would hide
        // its buttons.
        QCOMPARE(isNull.count(), 0);
        QCOMPARE(view->mapInfo().id, ids.value(shownAfter));
    }
    // mapRow() of an id that is not in the store comes back with id 0.
    QCOMPARE(MapFixture::mapRow(ids.value(deleted)).id, 0);
}

void MapCommandsTest::deleteMapNeedsYes()
{
    const MapDBInfo site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png"));
    auto view = makeView();
    for (const QString &answer : {QStringLiteral("No"), QString()}) {
        // A new answerer for each round, so its list holds that round's box alone and a size of 1
        // means the question was asked once.
        BoxAnswerer boxes(answer);
        view->onSlotDelMap();
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(MapFixture::mapRow(site.id).id, site.id);
        QCOMPARE(view->mapInfo().id, site.id);
    }
}

void MapCommandsTest::deleteTwoLevelSubtree()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    // Site holds Store and Store holds Shelf: the delete has to go down two levels, where one that
    // looked for direct children would leave Shelf behind. Other stands apart and must survive.
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, QString(), 300, 200).id;
    const int shelf = m_fixture->addMap(QStringLiteral("Shelf"), store, QString(), 300, 200).id;
    const int other = m_fixture->addMap(QStringLiteral("Other"), 0, picture("o.png")).id;
    for (int map : {site, store, shelf, other})
        m_fixture->addCamera(map, MapFixture::kChannels[0], 10, 10);
    auto view = makeView();
    QCOMPARE(view->mapInfo().id, site);
    BoxAnswerer boxes(QStringLiteral("Yes"));

    view->onSlotDelMap();

    QCOMPARE(MapFixture::mapCount(), 1);
    // Counts the whole table. Cameras left behind on a deleted map would not be noticed by asking
    // for the cameras of maps that still exist.
    QCOMPARE(rowsOf("table_emap_device"), 1);
    QCOMPARE(MapFixture::camerasOf(other).size(), 1);
    QCOMPARE(view->mapInfo().id, other);
}

void MapCommandsTest::editMapKeepsPlaceAndItems()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const QString storePicture = picture(QStringLiteral("store.png"), QSize(640, 480));
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, storePicture, 450, 320).id;
    m_fixture->addMap(QStringLiteral("Shelf"), store, QString(), 120, 90);
    m_fixture->addCamera(store, MapFixture::kChannels[1], 60, 70, 90);
    auto view = makeView();
    view->showMap(store, -1, false);
    // Taken after all the setup, so the difference at the end is the edit alone.
    const int changes = MapFixture::totalChanges();
    // A new name, the same picture.
    MapDialogAnswerer dialog(QStringLiteral("Store east"), QString(), QStringLiteral("ground floor"));

    view->onSlotModMap();

    QCOMPARE(dialog.opened, 1);
    const MapDBInfo row = MapFixture::mapRow(store);
    QCOMPARE(QByteArray(row.name), QByteArray("Store east"));
    QCOMPARE(QByteArray(row.mark), QByteArray("ground floor"));
    // The dialog got no new picture, and the map has to keep the path it had.
    QCOMPARE(QString::fromUtf8(row.url), storePicture);
    QCOMPARE(row.posx, 450.0);
    QCOMPARE(row.posy, 320.0);
    QCOMPARE(row.parent, site);
    // One changed row means the map was updated in place. Deleting and storing it anew would count
    // at least two, and would give cameras and hot zones below it a parent that has gone.
    QCOMPARE(MapFixture::totalChanges(), changes + 1);
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    // The view is drawn again after the edit, and the items have to come back at their stored
    // places and not at the origin.
    QCOMPARE(view->mapScene()->cameras().first()->pos(), QPointF(60, 70));
    QCOMPARE(view->mapScene()->hotZones().size(), 1);
    QCOMPARE(view->mapScene()->hotZones().first()->pos(), QPointF(120, 90));
    QCOMPARE(MapFixture::camerasOf(store).first().angle, 90.0);
}

void MapCommandsTest::selectionMessages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected"); // "camera", "zone" or ""
    QTest::addColumn<QString>("message");
    // The message depends on the command and not on what is selected, so the six rows share these
    // two texts.
    const QString zone = QStringLiteral("Please select a Hotzone!");
    const QString device = QStringLiteral("Please select a Device!");
    QTest::newRow("delete hot zone, nothing selected") << "delHotzone" << "" << zone;
    // With the wrong kind of item selected the command must act as if nothing were selected; a
    // check for "any selection" would delete the camera here.
    QTest::newRow("delete hot zone, camera selected") << "delHotzone" << "camera" << zone;
    QTest::newRow("edit hot zone, camera selected") << "modHotzone" << "camera" << zone;
    QTest::newRow("edit hot zone, nothing selected") << "modHotzone" << "" << zone;
    QTest::newRow("delete device, hot zone selected") << "delDevice" << "zone" << device;
    QTest::newRow("delete device, nothing selected") << "delDevice" << "" << device;
}

void MapCommandsTest::selectionMessages()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    m_fixture->addMap(QStringLiteral("Store"), site, QString(), 300, 200);
    m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    auto view = makeView();
    if (selected == QLatin1String("camera"))
        view->mapScene()->cameras().first()->setSelected(true);
    else if (selected == QLatin1String("zone"))
        view->mapScene()->hotZones().first()->setSelected(true);
    // Read after the maps and the camera are stored, as each of those changes a row as well.
    const int changes = MapFixture::totalChanges();
    // Would say Yes to a confirmation too. If a command went on to ask, the box would show up in
    // the list below and the delete would go through, so both checks would notice.
    BoxAnswerer boxes(QStringLiteral("Yes"));

    if (command == QLatin1String("delHotzone"))
        view->onSlotDelHotzone();
    else if (command == QLatin1String("modHotzone"))
        view->onSlotModHotzone();
    else
        view->onSlotDelDevice();

    // The one message and nothing after it: the command ends there.
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(MapFixture::totalChanges(), changes);
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    QCOMPARE(view->mapScene()->hotZones().size(), 1);
}

void MapCommandsTest::editHotzoneKeepsMarkerInPlace()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, picture("st.png"), 410, 330).id;
    auto view = makeView();
    // The zone command works on the selected marker, not on the map in view, which stays Site
    // throughout.
    view->mapScene()->hotZones().first()->setSelected(true);
    MapDialogAnswerer dialog(QStringLiteral("Store north"), QString(), QStringLiteral("cold room"));

    view->onSlotModHotzone();

    QCOMPARE(dialog.opened, 1);
    const MapDBInfo row = MapFixture::mapRow(store);
    QCOMPARE(QByteArray(row.name), QByteArray("Store north"));
    QCOMPARE(QByteArray(row.mark), QByteArray("cold room"));
    // The marker's place belongs to the same row as the name. An edit that wrote only what the
    // dialog shows, with the rest left at zero, would move the marker to the corner.
    QCOMPARE(row.posx, 410.0);
    QCOMPARE(row.posy, 330.0);
    QCOMPARE(row.parent, site);
    // The marker in the scene has to follow the store at once, without the map being opened again.
    QCOMPARE(view->mapScene()->hotZones().first()->name(), QStringLiteral("Store north"));
    QCOMPARE(view->mapScene()->hotZones().first()->pos(), QPointF(410, 330));
}

void MapCommandsTest::deleteHotzoneTakesItsSubtree()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, QString(), 300, 200).id;
    const int shelf = m_fixture->addMap(QStringLiteral("Shelf"), store, QString(), 300, 200).id;
    // Three cameras on three levels: those on Store and Shelf go with the hot zone, the one on
    // Site stays, hence the count of 1 at the end.
    m_fixture->addCamera(store, MapFixture::kChannels[0], 10, 10);
    m_fixture->addCamera(shelf, MapFixture::kChannels[1], 10, 10);
    m_fixture->addCamera(site, MapFixture::kChannels[2], 10, 10);
    auto view = makeView();
    view->mapScene()->hotZones().first()->setSelected(true);
    BoxAnswerer boxes(QStringLiteral("Yes"));

    view->onSlotDelHotzone();

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete hotzone,really?")});
    // The marker leaves the scene as well as its row the store; either one alone would come apart
    // on the next opening.
    QVERIFY(view->mapScene()->hotZones().isEmpty());
    QCOMPARE(MapFixture::mapCount(), 1);
    QCOMPARE(rowsOf("table_emap_device"), 1);
    QCOMPARE(MapFixture::camerasOf(site).size(), 1);
}

void MapCommandsTest::deleteCamera()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    m_fixture->addCamera(site, MapFixture::kChannels[2], 100, 10); // the namesake
    auto view = makeView();
    // Both cameras have channel number 1, so the device id is all that tells them apart. A delete
    // by channel number or by name would take the wrong one or both.
    view->mapScene()->findCamera(2, 1)->setSelected(true);
    BoxAnswerer boxes(QStringLiteral("Yes"));

    view->onSlotDelDevice();

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Delete Device,really?")});
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    const QList<MapDevDBInfo> rows = MapFixture::camerasOf(site);
    QCOMPARE(rows.size(), 1);
    // The row that is left is device 1's, so the store removed the same camera as the scene did.
    QCOMPARE(rows.first().devid, 1);
}

void MapCommandsTest::refusedDeleteKeepsTheItem_data()
{
    QTest::addColumn<QString>("refusingTable");
    QTest::addColumn<bool>("hotZone");
    QTest::newRow("hot zone") << "table_emap" << true;
    // The hard case: the map rows may be deleted and the camera row refused. Everything has to be
    // taken back, so the delete of a hot zone must be one transaction.
    QTest::newRow("hot zone's camera") << "table_emap_device" << true;
    QTest::newRow("camera") << "table_emap_device" << false;
}

void MapCommandsTest::refusedDeleteKeepsTheItem()
{
    QFETCH(QString, refusingTable);
    QFETCH(bool, hotZone);
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const int store = m_fixture->addMap(QStringLiteral("Store"), site, QString(), 300, 200).id;
    // This camera lies on the hot zone's map and the next one on the shown map, so the trigger on
    // the camera table meets both the zone delete and the camera delete.
    m_fixture->addCamera(store, MapFixture::kChannels[0], 10, 10);
    m_fixture->addCamera(site, MapFixture::kChannels[1], 100, 10);
    auto view = makeView();
    QSqlQuery refuse(SqlDeviceDatabase::instance()->database());
    // raise(abort) fails the statement it stops and undoes that statement's changes; earlier
    // statements of the same transaction stay until the caller rolls back.
    QVERIFY(refuse.exec(QStringLiteral("create trigger refuse before delete on %1 begin select raise(abort, 'refused'); end")
                            .arg(refusingTable)));
    if (hotZone)
        view->mapScene()->hotZones().first()->setSelected(true);
    else
        view->mapScene()->cameras().first()->setSelected(true);
    BoxAnswerer boxes(QStringLiteral("Yes"));

    hotZone ? view->onSlotDelHotzone() : view->onSlotDelDevice();

    // The question and then the failure message. A third box would mean that the failure was
    // reported more than once.
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Delete failed!"));
    // The scene may drop an item once the store has agreed, not before; otherwise the item would
    // be gone from view and back after the next opening.
    QCOMPARE(view->mapScene()->hotZones().size(), 1);
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    QCOMPARE(MapFixture::mapCount(), 2);
    // Two maps and two cameras, as stored above, in all three rows: a half-done delete would show
    // in one of these counts.
    QCOMPARE(rowsOf("table_emap_device"), 2);
}

void MapCommandsTest::deletedDeviceLeavesEveryMap()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const int other = m_fixture->addMap(QStringLiteral("Other"), 0, picture("o.png")).id;
    m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    // Device 2's camera, which has to stay when device 1 goes although both have channel number 1.
    m_fixture->addCamera(site, MapFixture::kChannels[2], 100, 10);
    // On a map that is not in view, so removing items from the scene cannot be enough to get rid
    // of it.
    m_fixture->addCamera(other, MapFixture::kChannels[1], 10, 10);
    auto view = makeView();
    QCOMPARE(view->mapScene()->cameras().size(), 2);

    emit CCommon::Instance()->signalModifyDevice(1); // renamed: its cameras stay
    QCOMPARE(view->mapScene()->cameras().size(), 2);
    QCOMPARE(rowsOf("table_emap_device"), 3);

    emit CCommon::Instance()->signalDeleteDevice(1);
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    // The remaining item reports device id 2 under data key 2, which shows that the right one of
    // the two cameras was kept.
    QCOMPARE(view->mapScene()->cameras().first()->data(2).toInt(), 2);
    QVERIFY(MapFixture::camerasOf(other).isEmpty());
    QCOMPARE(rowsOf("table_emap_device"), 1);
}

void MapCommandsTest::deletedBatchLeavesInOneTransaction()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, picture("s.png")).id;
    const int other = m_fixture->addMap(QStringLiteral("Other"), 0, picture("o.png")).id;
    m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    m_fixture->addCamera(site, MapFixture::kChannels[2], 100, 10);
    m_fixture->addCamera(other, MapFixture::kChannels[1], 10, 10);
    auto view = makeView();
    // The file is taken from the open connection, so the counter is that of the store the view
    // writes to.
    const QString file = SqlDeviceDatabase::instance()->database().databaseName();
    // Read after the view is made, so that whatever was stored before does not count towards the
    // one transaction allowed below.
    const quint32 before = changeCounter(file);

    // As a deletion of several devices announces them.
    const QList<int> deleted{1, 2};
    // The whole list comes first, then the signal for each device. The list is the chance to
    // remove all cameras together; the signals after it must find nothing left to write, or the
    // counter would go up again.
    emit DeviceRemovals::instance()->devicesRemoved(deleted);
    for (int id : deleted)
        emit CCommon::Instance()->signalDeleteDevice(id);

    // Three cameras of two devices on two maps, and still one step of the counter. A transaction
    // for each device would give 2. The difference is unsigned, so it stays right even if the
    // counter wraps round.
    QCOMPARE(changeCounter(file) - before, 1u);
    // A counter that moved by one could also mean that just part of the rows went, so the table is
    // checked to be empty too.
    QCOMPARE(rowsOf("table_emap_device"), 0);
    QVERIFY(view->mapScene()->cameras().isEmpty());
}

QTEST_MAIN(MapCommandsTest)
#include "tst_map_commands.moc"
