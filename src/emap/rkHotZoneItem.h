#pragma once
// The marker of a hot zone: a child map drawn on its parent, at the child row's
// position in pixels of the parent picture, with the child's name beside it.
// Like a camera it keeps its size on the screen at every zoom, its name on the
// side where the map has room.

#include "records/SharedRecords.h"

#include <QGraphicsObject>
#include <QPixmap>

class rkHotZoneItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit rkHotZoneItem(const QString &name, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Copies the child row; the scene decides when the row is written.
    void setInfo(const MapDBInfo &info);
    void getInfo(MapDBInfo &out) const;
    const MapDBInfo &info() const { return m_info; }
    QPointF infoPos() const { return QPointF(m_info.posx, m_info.posy); }
    QString name() const;
    void savePos(double x, double y);
    void updateRect();
    // Lays the name out again for the room the scene gives names now.
    void fitName();
    QString shownName() const { return m_shownName; }

signals:
    void showMapDetail(int mapid);
    void refreshScene();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QRectF m_rect;
    QRectF m_iconRect;
    QRectF m_nameRect;
    QString m_shownName;
    QPixmap m_icon;
    QPixmap m_selectedIcon;
    MapDBInfo m_info;
};
