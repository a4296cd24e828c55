/*
 * Builds the items of one map from its stored rows and turns drags and drops back into changes of
 * those rows. Showing a map clears the old items, records the map, adds the picture and then the
 * cameras and hot zones. Cameras and hot zones carry their kind and ids as item data under
 * MapItemKeys, and the searches, casts and double-click signals rely on these marks. A drag passes
 * through press, move and release, which share m_draggedItem, m_grabOffset and m_dragMoved, and
 * its position is stored once, at the release.
 */
#include "emap/EMapGraphicsScene.h"

#include "emap/EmapLogging.h"
#include "emap/MapItemKeys.h"
#include "emap/MapPicture.h"
#include "emap/MapText.h"
#include "emap/MapTreeStore.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SqlDeviceDatabase.h"
#include "widgets/YMessageBox.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>

namespace {

const QString kDragText = QStringLiteral("Drag-text");
const QString kGroupTreeText = QStringLiteral("grouptree/nodetext");

// An item without the mark, such as the picture, gives 0.
int kindOf(const QGraphicsItem *item)
{
    return item->data(MapItemKeys::Kind).toInt();
}

// Items keep their screen size, so which one lies under the pointer depends
// on the scale of the view the event came through.
QTransform viewTransformOf(const QGraphicsSceneMouseEvent *event)
{
    QWidget *viewport = event->widget();
    // A mouse event's widget is the viewport, whose parent is the view. An event that came through
    // no view gets the identity transform.
    const auto *view = viewport ? qobject_cast<const QGraphicsView *>(viewport->parentWidget()) : nullptr;
    return view ? view->transform() : QTransform();
}

} // namespace

EMapGraphicsScene::EMapGraphicsScene(QObject *parent) : QGraphicsScene(parent) {}

// Records the map without touching the items; placeChannel takes the map id of new cameras from
// here.
void EMapGraphicsScene::setMap(const MapDBInfo &map)
{
    m_mapInfo = map;
}

void EMapGraphicsScene::showMap(const MapDBInfo &map)
{
    showMap(map, MapPicture::load(MapText::read(map.url)));
}

void EMapGraphicsScene::showMap(const MapDBInfo &map, const QPixmap &picture)
{
    clearItems(false);
    setMap(map);
    m_picture = picture;
    if (!m_picture.isNull()) {
        m_pictureItem = addPixmap(m_picture);
        // Other items have z value 0 unless they set one, so the picture lies beneath them and
        // does not catch their clicks.
        m_pictureItem->setZValue(-1);
    }
    // Without a picture the size is 0 by 0; Qt treats such a null rectangle as unset and derives
    // the scene rectangle from the items.
    setSceneRect(QRectF(QPointF(0, 0), m_picture.size()));

    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDevDBInfo *placed = nullptr;
    // A map without a positive id has no row for cameras to belong to, so the store is not asked
    // and the list stays empty.
    const int cameraCount = map.id > 0 ? store->getMapDevice(map.id, &placed) : 0;
    for (int i = 0; i < cameraCount; ++i)
        addDevice(placed[i]);
    SqlDeviceDatabase::freeBuffer(placed, cameraCount);

    MapDBInfo childFilter;
    // Hot zones are the maps whose parent is this one.
    childFilter.parent = map.id;
    MapDBInfo *children = nullptr;
    int childCount = 0;
    store->getMap(childFilter, &children, childCount);
    for (int i = 0; i < childCount; ++i)
        addHotZone(children[i]);
    SqlDeviceDatabase::freeBuffer(children, childCount);
}

rkHotZoneItem *EMapGraphicsScene::addHotZone(MapDBInfo &child)
{
    auto *item = new rkHotZoneItem(MapText::read(child.name));
    // A new hot zone has no place yet: it gets one, and keeps it from now on.
    const bool unplaced = child.posx == 0 && child.posy == 0;
    if (unplaced) {
        child.posx = 300;
        child.posy = 200;
    }
    item->setInfo(child);
    // Written after setInfo and just for a position made up here; showing a hot zone that has its
    // place does not touch its row.
    if (unplaced)
        SqlDeviceDatabase::instance()->updateMap(child);
    item->setData(MapItemKeys::Id, child.id);
    item->setData(MapItemKeys::Kind, MapItemKeys::HotZoneKind);
    // Second means the parent map here but the device id on a camera, so check the kind before
    // reading it.
    item->setData(MapItemKeys::Second, child.parent);
    addItem(item);
    item->setPos(item->infoPos());
    // The item's request is passed on as the scene's own signal, so the view listens to the scene
    // and not to single items.
    connect(item, &rkHotZoneItem::showMapDetail, this, &EMapGraphicsScene::showSelectedMap);
    connect(item, &rkHotZoneItem::refreshScene, this, &EMapGraphicsScene::refreshScene);
    return item;
}

rkMoveItem *EMapGraphicsScene::addDevice(MapDevDBInfo &camera)
{
    auto *item = new rkMoveItem(MapText::read(camera.name));
    item->setData(MapItemKeys::Id, camera.id);
    item->setData(MapItemKeys::Kind, MapItemKeys::CameraKind);
    // findCamera and the double-click read the device and channel from these marks, so they must
    // match the row.
    item->setData(MapItemKeys::Second, camera.devid);
    item->setData(MapItemKeys::Channel, camera.chanid);
    item->setInfo(camera);
    addItem(item);
    item->setPos(item->infoPos());
    item->setAngle(camera.angle, false);
    connect(item, &rkMoveItem::showChanVideo, this, &EMapGraphicsScene::previewChanVideo);
    connect(item, &rkMoveItem::refreshSceneXYWH, this, &EMapGraphicsScene::repaintAll);
    return item;
}

// The key is resolved to a channel of the model, checked against the cameras on this map, stored,
// and then drawn. A key of another kind or an unknown channel gives null without a message box.
rkMoveItem *EMapGraphicsScene::placeChannel(const QString &key, const QPointF &scenePos)
{
    if (TreeItemKey::kind(key) != TreeItemKey::Channel)
        return nullptr;
    CHANNEL channel;
    if (!CCommon::Instance()->getChannel(&channel, TreeItemKey::secondNumber(key))) {
        qCWarning(lcEmap) << "dropped channel is not in the model:" << key;
        return nullptr;
    }
    MapDevDBInfo camera;
    camera.chanid = channel.waynum;
    camera.devid = channel.myDevice;
    camera.mapid = m_mapInfo.id;
    camera.posx = scenePos.x();
    camera.posy = scenePos.y();
    MapText::copy(camera.name, channel.name);
    if (findCamera(camera.devid, camera.chanid)) {
        showDeviceExists();
        return nullptr;
    }
    // Stored first: a camera the store refuses would vanish at the next visit.
    if (!SqlDeviceDatabase::instance()->addMapDevice(camera)) {
        showDeviceExists();
        return nullptr;
    }
    return addDevice(camera);
}

void EMapGraphicsScene::showDeviceExists()
{
    YMessageBox::showMessage(nullptr, tr("Notice Message"), tr("Device exists already!"), YMessageBox::Ok);
}

void EMapGraphicsScene::clearItems(bool destroy)
{
    // Forgotten first, so that a release arriving after the switch does not save a position for an
    // item of the old map.
    m_draggedItem = nullptr;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        removeItem(item);
        // The picture is no QGraphicsObject and has no deleteLater, so it is deleted at once in
        // both modes.
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && !destroy)
            object->deleteLater();
        else
            delete item;
    }
    // The item was deleted in the loop above; pictureItem() must not give out the old pointer.
    m_pictureItem = nullptr;
    m_picture = QPixmap();
}

void EMapGraphicsScene::setEditMode(bool edit)
{
    m_editMode = edit;
    // Ends a drag in progress: its release then stores nothing.
    m_draggedItem = nullptr;
}

void EMapGraphicsScene::setNameRoom(const MapNamePlacement::Room &room)
{
    // Stored before the items are asked, because fitName() takes no argument and nameRoom() is
    // where the room can be read.
    m_nameRoom = room;
    for (rkMoveItem *camera : cameras())
        camera->fitName();
    for (rkHotZoneItem *zone : hotZones())
        zone->fitName();
}

// The cast is valid because CameraKind is set in addDevice alone, on an rkMoveItem; keep it so
// when adding kinds.
QList<rkMoveItem *> EMapGraphicsScene::cameras() const
{
    QList<rkMoveItem *> result;
    const QList<QGraphicsItem *> all = items(Qt::AscendingOrder);
    for (QGraphicsItem *item : all) {
        if (kindOf(item) == MapItemKeys::CameraKind)
            result.append(static_cast<rkMoveItem *>(item));
    }
    return result;
}

QList<rkHotZoneItem *> EMapGraphicsScene::hotZones() const
{
    QList<rkHotZoneItem *> result;
    const QList<QGraphicsItem *> all = items(Qt::AscendingOrder);
    for (QGraphicsItem *item : all) {
        if (kindOf(item) == MapItemKeys::HotZoneKind)
            result.append(static_cast<rkHotZoneItem *>(item));
    }
    return result;
}

// Both numbers are compared, since channel numbers repeat from one device to the next.
rkMoveItem *EMapGraphicsScene::findCamera(int devid, int chanid) const
{
    const QList<rkMoveItem *> all = cameras();
    for (rkMoveItem *camera : all) {
        if (camera->data(MapItemKeys::Second).toInt() == devid && camera->data(MapItemKeys::Channel).toInt() == chanid)
            return camera;
    }
    return nullptr;
}

// Changes the icons, not the rows. When the model does not know a channel, its camera keeps the
// name it has.
void EMapGraphicsScene::followChannelNames()
{
    const QList<rkMoveItem *> all = cameras();
    for (rkMoveItem *camera : all) {
        QString name;
        if (MapTreeStore::channelName(camera->info().devid, camera->info().chanid, &name) && name != camera->name())
            camera->setName(name);
    }
}

void EMapGraphicsScene::repaintAll()
{
    update();
}

void EMapGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!m_editMode) {
        event->ignore();
        return;
    }
    QGraphicsScene::contextMenuEvent(event);
}

void EMapGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (m_editMode && mime && (mime->hasFormat(kGroupTreeText) || mime->hasFormat(kDragText))) {
        // Qt delivers the drop only if the move before it was accepted.
        event->acceptProposedAction();
        return;
    }
    m_draggedItem = nullptr;
    event->ignore();
    if (m_editMode)
        QGraphicsScene::dragMoveEvent(event);
}

void EMapGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!m_editMode || !mime) {
        event->ignore();
        return;
    }
    if (mime->hasFormat(kDragText)) {
        const QString key = QString::fromUtf8(mime->data(kDragText));
        if (TreeItemKey::kind(key) == TreeItemKey::Channel)
            placeChannel(key, event->scenePos());
        // Accepted even when no camera was placed: a key that is not a channel is taken and has no
        // effect.
        event->acceptProposedAction();
    }
    repaintAll();
}

void EMapGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_draggedItem = nullptr;
    m_dragMoved = false;
    if (!m_editMode)
        return; // items take no presses in view mode: neither selected nor moved
    QGraphicsItem *item = itemAt(event->scenePos(), viewTransformOf(event));
    if (!item || item == m_pictureItem || !item->toGraphicsObject())
        return;
    // Held in a QPointer, which turns null if the item is destroyed in the middle of the drag.
    m_draggedItem = item->toGraphicsObject();
    // Keeps the grabbed point under the pointer: pressed at (120, 80) on an item at (100, 60) the
    // offset is (20, 20), and a move to (150, 90) puts the item at (130, 70).
    m_grabOffset = event->scenePos() - item->pos();
    QGraphicsScene::mousePressEvent(event);
}

void EMapGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_draggedItem && (event->buttons() & Qt::LeftButton)) {
        // A Ctrl-click on a hot zone selects without moving: it is not movable then.
        if (m_draggedItem->flags() & QGraphicsItem::ItemIsMovable) {
            m_draggedItem->setPos(event->scenePos() - m_grabOffset);
            m_dragMoved = true;
            repaintAll();
        }
        // The base class is not called, so the item is not moved a second time by Qt's own
        // dragging.
        event->accept();
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void EMapGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_editMode) {
        // A double-click in view mode leaves its item as the mouse grabber.
        if (QGraphicsItem *grabber = mouseGrabberItem())
            grabber->ungrabMouse();
        return;
    }
    // A click without movement writes nothing to the store.
    if (m_draggedItem && m_dragMoved) {
        const QPointF pos = m_draggedItem->pos();
        if (kindOf(m_draggedItem) == MapItemKeys::HotZoneKind)
            static_cast<rkHotZoneItem *>(m_draggedItem.data())->savePos(pos.x(), pos.y());
        else if (kindOf(m_draggedItem) == MapItemKeys::CameraKind)
            static_cast<rkMoveItem *>(m_draggedItem.data())->savePos(pos.x(), pos.y());
    }
    m_draggedItem = nullptr;
    m_dragMoved = false;
    QGraphicsScene::mouseReleaseEvent(event);
}

void EMapGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editMode) {
        // In edit mode the item handles it; its request comes back through the signals connected
        // in addHotZone and addDevice.
        QGraphicsScene::mouseDoubleClickEvent(event);
        return;
    }
    // In view mode presses never reach the items, so Qt would turn the double-click
    // into a press of an item that was not the last to take the mouse; the
    // request is made here instead, and nothing is selected.
    event->accept();
    QGraphicsItem *item = itemAt(event->scenePos(), viewTransformOf(event));
    if (!item || event->button() != Qt::LeftButton)
        return;
    if (kindOf(item) == MapItemKeys::CameraKind)
        emit previewChanVideo(item->data(MapItemKeys::Second).toInt(), item->data(MapItemKeys::Channel).toInt());
    else if (kindOf(item) == MapItemKeys::HotZoneKind)
        emit showSelectedMap(item->data(MapItemKeys::Id).toInt());
}
