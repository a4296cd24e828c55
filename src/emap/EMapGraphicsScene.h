#pragma once
// What one map shows: its picture at the origin (the scene rectangle is the
// picture's, so scene coordinates are pixels of the picture), a marker per child
// map and an icon per placed camera. In edit mode channels dropped from a device
// tree become stored cameras and items dragged around have their positions stored;
// in view mode items take no presses, but a double-click still asks for a child
// map or a camera's video.

#include "emap/MapNamePlacement.h"
#include "records/SharedRecords.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPixmap>
#include <QPointer>

class QGraphicsPixmapItem;
class rkHotZoneItem;
class rkMoveItem;

class EMapGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit EMapGraphicsScene(QObject *parent = nullptr);

    void setMap(const MapDBInfo &map);
    const MapDBInfo &map() const { return m_mapInfo; }

    // Clears the scene and shows a stored map: its picture, its hot zones and its
    // cameras, read afresh from the store. A picture that cannot be read leaves the
    // map without picture. Writes nothing, except a hot zone still at (0, 0).
    void showMap(const MapDBInfo &map);
    // The same with the map's picture already decoded.
    void showMap(const MapDBInfo &map, const QPixmap &picture);
    // The picture of the shown map; null when there is none.
    QPixmap picture() const { return m_picture; }
    QGraphicsPixmapItem *pictureItem() const { return m_pictureItem; }

    // Makes the marker of a child map. A child at (0, 0) is placed at (300, 200),
    // in the caller's record and in its row.
    rkHotZoneItem *addHotZone(MapDBInfo &child);
    // Makes the icon of a camera row (the row is not written).
    rkMoveItem *addDevice(MapDevDBInfo &camera);
    // Places the channel of a tree key at a scene position as a new stored camera;
    // what a drop does. Null when nothing was placed.
    rkMoveItem *placeChannel(const QString &key, const QPointF &scenePos);

    // Takes every item off the scene. Items are destroyed once the event that
    // asked for the switch has been handled (a hot zone's double-click switches
    // maps from inside its own handler); destroy deletes them at once.
    void clearItems(bool destroy);

    void setEditMode(bool edit);
    bool editMode() const { return m_editMode; }

    // Where the items' names may go and at what scale the view shows the map;
    // every item lays its name out again.
    void setNameRoom(const MapNamePlacement::Room &room);
    MapNamePlacement::Room nameRoom() const { return m_nameRoom; }

    QList<rkMoveItem *> cameras() const;
    QList<rkHotZoneItem *> hotZones() const;
    rkMoveItem *findCamera(int devid, int chanid) const;
    // Each camera shows the name the channel model gives its channel now.
    void followChannelNames();

signals:
    void showSelectedMap(int mapid);
    void previewChanVideo(int devId, int chanId);
    void refreshScene();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void repaintAll();
    void showDeviceExists();

    MapDBInfo m_mapInfo;
    QPixmap m_picture;
    QGraphicsPixmapItem *m_pictureItem = nullptr;
    QPointer<QGraphicsObject> m_draggedItem;
    QPointF m_grabOffset;
    bool m_dragMoved = false;
    bool m_editMode = false;
    MapNamePlacement::Room m_nameRoom;
};
