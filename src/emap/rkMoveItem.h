#pragma once
// A camera placed on a map: its icon turned by the stored angle, the channel's
// name beside it. Positions are the icon's top-left in pixels of the map picture;
// turning grows the item to the turned icon's box and leaves its position alone.
// Icon and name keep their size on the screen at every zoom, and the name goes
// to the side of the icon where the map has room for it.

#include "records/SharedRecords.h"

#include <QGraphicsObject>
#include <QPixmap>

class RotateWidget;

class rkMoveItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit rkMoveItem(const QString &name, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Copies the row; placing a new camera in the store is the scene's work, so
    // showing a stored map writes nothing.
    void setInfo(const MapDevDBInfo &info);
    void getInfo(MapDevDBInfo &out) const;
    const MapDevDBInfo &info() const { return m_info; }
    QPointF infoPos() const { return QPointF(m_info.posx, m_info.posy); }
    QString name() const;
    // Shows and keeps another name (the row is not written).
    void setName(const QString &name);

    void savePos(double x, double y);
    void setAngle(double angle, bool save);
    void previewAngle(int angle);
    // Back to the stored angle, after a Cancel in the rotate popup.
    void restoreAngle();
    void updateRect();
    // Lays the name out again for the room the scene gives names now.
    void fitName();
    // The name as drawn: whole, or cut with an ellipsis where no side has room.
    QString shownName() const { return m_shownName; }

    // Opens the rotate popup near a screen position (where it was asked for), its
    // slider on the stored angle. On a shown view it is placed clear of the
    // camera, however the camera is turned, and inside the screen.
    RotateWidget *openRotatePopup(const QPoint &screenPos);

signals:
    void resetAllItemStatus();
    void refreshSceneXYWH(int x, int y, int w, int h);
    void refreshScene();
    void showChanVideo(int devId, int chanId);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Where the camera may lie on the screen while it is turned (its name
    // beside its icon turned any way); empty when no view shows it.
    QRect turningArea() const;
    QPoint rotatePopupPlace(const QPoint &screenPos, const QSize &popupSize) const;

    QRectF m_rect;
    QRectF m_iconRect;
    QRectF m_nameRect;
    QString m_shownName;
    QPixmap m_icon;
    QPixmap m_rotated;
    MapDevDBInfo m_info;
};
