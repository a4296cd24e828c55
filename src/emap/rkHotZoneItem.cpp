#include "emap/rkHotZoneItem.h"

#include "emap/MapItemKeys.h"
#include "emap/MapText.h"

#include "db/SqlDeviceDatabase.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr QGraphicsItem::GraphicsItemFlags kMovableFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable |
    QGraphicsItem::ItemSendsGeometryChanges;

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
    MapText::copy(m_info.name, name);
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
    painter->drawPixmap(QPointF(0, 0), icon);
    painter->drawText(QRectF(icon.width(), 0, m_rect.width() - icon.width(), m_rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, name());
}

void rkHotZoneItem::setInfo(const MapDBInfo &info)
{
    m_info = info;
    m_info.name[sizeof m_info.name - 1] = '\0';
    m_info.url[sizeof m_info.url - 1] = '\0';
    m_info.mark[sizeof m_info.mark - 1] = '\0';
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
    m_rect = QRectF(0, 0, QFontMetrics(QApplication::font()).horizontalAdvance(name()) + m_icon.width(),
                    m_icon.height());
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
    setFlags(kMovableFlags);
    QGraphicsObject::mouseReleaseEvent(event);
}

void rkHotZoneItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    emit showMapDetail(m_info.id);
}
