/*
 * Draws a child map's marker and name, and keeps a copy of the child's row in m_info. updateRect()
 * lays out icon and name; painting and boundingRect() only read its result, so a move, a change of
 * scene or new info runs the layout again. Dragging changes the item's position alone: the row
 * takes it only when savePos() is called.
 */
#include "emap/rkHotZoneItem.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/MapItemKeys.h"
#include "emap/MapNamePlacement.h"
#include "emap/MapText.h"

#include "db/SqlDeviceDatabase.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// A marker of a few picture pixels would vanish on a large map seen whole.
constexpr QGraphicsItem::GraphicsItemFlags kMovableFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable |
    QGraphicsItem::ItemSendsGeometryChanges | QGraphicsItem::ItemIgnoresTransformations;

} // namespace

rkHotZoneItem::rkHotZoneItem(const QString &name, QGraphicsItem *parent)
    : QGraphicsObject(parent),
      m_icon(QStringLiteral(":/common/map-hotzone")),
      m_selectedIcon(QStringLiteral(":/common/map-hotzone-selected"))
{
    setFlags(kMovableFlags);
    setOpacity(0.8);
    setZValue(0);
    setAcceptHoverEvents(true);
    setData(MapItemKeys::Name, name);
    setToolTip(name);
    MapText::copy(m_info.name, name);
    // Without an icon there is nothing to lay out, so a fixed 100 by 100 box keeps the marker
    // there to be hit; updateRect() then returns early and never replaces it.
    if (m_icon.isNull())
        m_rect = QRectF(0, 0, 100, 100);
    else
        updateRect();
}

QRectF rkHotZoneItem::boundingRect() const
{
    return m_rect;
}

QString rkHotZoneItem::name() const
{
    return MapText::read(m_info.name);
}

void rkHotZoneItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QPixmap &icon = (option->state & QStyle::State_Selected) && !m_selectedIcon.isNull() ? m_selectedIcon
                                                                                                : m_icon;
    painter->drawPixmap(m_iconRect.topLeft(), icon);
    painter->drawText(m_nameRect, Qt::AlignLeft | Qt::AlignVCenter, m_shownName);
}

void rkHotZoneItem::setInfo(const MapDBInfo &info)
{
    m_info = info;
    // The texts are fixed arrays that may arrive without a terminator; ending them here costs at
    // most the last byte and keeps later reads inside the array.
    m_info.name[sizeof m_info.name - 1] = '\0';
    m_info.url[sizeof m_info.url - 1] = '\0';
    m_info.mark[sizeof m_info.mark - 1] = '\0';
    setToolTip(name());
    // The scene must hear of the change while boundingRect() still gives the old box, or its index
    // and repaint go wrong.
    prepareGeometryChange();
    updateRect();
    update();
}

void rkHotZoneItem::getInfo(MapDBInfo &out) const
{
    out = m_info;
}

void rkHotZoneItem::savePos(double x, double y)
{
    m_info.posx = x;
    m_info.posy = y;
    SqlDeviceDatabase::instance()->updateMap(m_info);
}

void rkHotZoneItem::updateRect()
{
    if (m_icon.isNull())
        return;
    // Off a map, as during construction, the cast gives null and a default Room is used until
    // ItemSceneHasChanged brings the real one.
    const auto *map = qobject_cast<const EMapGraphicsScene *>(scene());
    const MapNamePlacement::Placement placed =
        MapNamePlacement::place(name(), QFontMetrics(QApplication::font()), m_icon.size(), pos(),
                                map ? map->nameRoom() : MapNamePlacement::Room());
    m_iconRect = placed.iconRect;
    m_nameRect = placed.nameRect;
    m_shownName = placed.shown;
    m_rect = m_iconRect.united(m_nameRect);
}

void rkHotZoneItem::fitName()
{
    prepareGeometryChange();
    updateRect();
    update();
}

QVariant rkHotZoneItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moved, or put on a map: the room beside the marker is another.
    if (change == ItemPositionHasChanged || change == ItemSceneHasChanged)
        fitName();
    return QGraphicsObject::itemChange(change, value);
}

void rkHotZoneItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ctrl-click selects the marker without dragging it.
    if (event->modifiers() == Qt::ControlModifier)
        setFlags(ItemIsSelectable | ItemSendsGeometryChanges);
    QGraphicsObject::mousePressEvent(event);
}

void rkHotZoneItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    emit refreshScene();
    QGraphicsObject::mouseMoveEvent(event);
}

void rkHotZoneItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Makes the marker movable again after a Ctrl-click; after a plain click these flags are
    // already set.
    setFlags(kMovableFlags);
    QGraphicsObject::mouseReleaseEvent(event);
}

void rkHotZoneItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The base press is called by name, so the Ctrl test of this class's own press is skipped.
    QGraphicsObject::mousePressEvent(event);
    emit showMapDetail(m_info.id);
}
