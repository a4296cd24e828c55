/*
 * Shows a camera as a turned icon with its name, and lets the user drag it, turn it and ask for
 * its video. m_icon stays as loaded, setAngle() derives m_rotated from it, and updateRect()
 * derives the box, the icon and name rectangles and the shown name from m_rotated; so turning
 * comes before layout and layout before painting. m_info holds the row with the last saved angle,
 * which a preview leaves alone. Only savePos() and setAngle() with save write to the database.
 */
#include "emap/rkMoveItem.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/MapItemKeys.h"
#include "emap/MapNamePlacement.h"
#include "emap/MapText.h"
#include "emap/RotateWidget.h"

#include "db/SqlDeviceDatabase.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

constexpr int kIconSide = 20;

QPixmap cameraIcon()
{
    const QPixmap picture(QStringLiteral(":/emap/c2"));
    if (picture.isNull())
        return picture;
    // The shorter side becomes kIconSide and the other follows: 40 by 80 is scaled to 20 by 40,
    // and 80 by 40 to 40 by 20.
    if (picture.height() > picture.width() || picture.width() == picture.height())
        return picture.scaledToWidth(kIconSide, Qt::SmoothTransformation);
    return picture.scaledToHeight(kIconSide, Qt::SmoothTransformation);
}

MapNamePlacement::Room nameRoomOf(const QGraphicsScene *scene)
{
    const auto *map = qobject_cast<const EMapGraphicsScene *>(scene);
    return map ? map->nameRoom() : MapNamePlacement::Room();
}

} // namespace

rkMoveItem::rkMoveItem(const QString &name, QGraphicsItem *parent) : QGraphicsObject(parent)
{
    // A mark of a few picture pixels would vanish on a large map seen whole.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges |
             ItemIgnoresTransformations);
    setZValue(0);
    setData(MapItemKeys::Name, name);
    setToolTip(name);
    MapText::copy(m_info.name, name);
    m_icon = cameraIcon();
    if (m_icon.isNull()) {
        // With m_rotated left null, updateRect() does nothing and this box stays, giving the
        // camera an area to click.
        m_rect = QRectF(0, 0, 100, 100);
        return;
    }
    m_rotated = m_icon;
    updateRect();
}

QRectF rkMoveItem::boundingRect() const
{
    return m_rect;
}

QString rkMoveItem::name() const
{
    return MapText::read(m_info.name);
}

void rkMoveItem::setName(const QString &name)
{
    prepareGeometryChange();
    MapText::copy(m_info.name, name);
    setData(MapItemKeys::Name, name);
    setToolTip(name);
    if (!m_rotated.isNull())
        updateRect();
    update();
}

void rkMoveItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->drawPixmap(m_iconRect.topLeft(), m_rotated);
    if (option->state & QStyle::State_Selected) {
        QPen frame(Qt::green, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
        painter->save();
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        // drawRect() with a 1-pixel pen covers one pixel more than the rectangle's width and
        // height, so a 60 by 20 box takes a 59 by 19 frame to stay inside.
        painter->drawRect(m_rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    // Centred on the icon's middle, so the text stays inside the item's box.
    painter->drawText(m_nameRect, Qt::AlignLeft | Qt::AlignVCenter, m_shownName);
}

void rkMoveItem::setInfo(const MapDevDBInfo &info)
{
    m_info = info;
    m_info.name[sizeof m_info.name - 1] = '\0';
    m_info.mark[sizeof m_info.mark - 1] = '\0';
    setToolTip(name());
    prepareGeometryChange();
    // Lays out the new name only: m_rotated is not turned here, and restoreAngle() is what shows
    // the new row's angle.
    updateRect();
}

void rkMoveItem::getInfo(MapDevDBInfo &out) const
{
    out = m_info;
}

void rkMoveItem::savePos(double x, double y)
{
    m_info.posx = x;
    m_info.posy = y;
    SqlDeviceDatabase::instance()->updateMapDevice(m_info);
}

void rkMoveItem::setAngle(double angle, bool save)
{
    if (!m_icon.isNull()) {
        // Turning starts from m_icon each time, so angles do not add up and smoothing losses do
        // not pile up: 30 and then 90 shows 90. The result has the size of the turned picture's
        // box, about 28 by 28 for a 20 by 20 icon at 45 degrees.
        m_rotated = m_icon.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
        prepareGeometryChange();
        updateRect();
    }
    // Only a saved angle enters m_info, which is what lets restoreAngle() go back after previews.
    if (save) {
        m_info.angle = angle;
        SqlDeviceDatabase::instance()->updateMapDevice(m_info);
    }
    update();
    emit refreshSceneXYWH(0, 0, 0, 0);
}

void rkMoveItem::previewAngle(int angle)
{
    setAngle(angle, false);
}

void rkMoveItem::restoreAngle()
{
    setAngle(m_info.angle, false);
}

void rkMoveItem::updateRect()
{
    if (m_rotated.isNull())
        return;
    const MapNamePlacement::Placement placed = MapNamePlacement::place(
        name(), QFontMetrics(QApplication::font()), m_rotated.size(), pos(), nameRoomOf(scene()));
    m_iconRect = placed.iconRect;
    m_nameRect = placed.nameRect;
    m_shownName = placed.shown;
    m_rect = m_iconRect.united(m_nameRect);
}

void rkMoveItem::fitName()
{
    prepareGeometryChange();
    updateRect();
    update();
}

QVariant rkMoveItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moved, or put on a map: the room beside the icon is another.
    if (change == ItemPositionHasChanged || change == ItemSceneHasChanged)
        fitName();
    return QGraphicsObject::itemChange(change, value);
}

QRect rkMoveItem::turningArea() const
{
    const QGraphicsScene *shown = scene();
    if (!shown)
        return QRect();
    // Turned any way, the icon stays within its diagonal; the name lies beside it.
    const double diagonal = std::ceil(std::hypot(m_icon.width(), m_icon.height()));
    // With a 20 by 20 icon at 0 the diagonal is 28.3, rounded up to 29; a name 50 wide then makes
    // the area 79 wide, from 0 to 79 with the name on the right or from -50 to 29 with it on the
    // left.
    const double nameWidth = m_nameRect.width();
    const bool nameOnLeft = nameWidth > 0 && m_nameRect.right() <= m_iconRect.left();
    const QRectF area(m_iconRect.left() - (nameOnLeft ? nameWidth : 0), m_iconRect.top(), nameWidth + diagonal,
                      diagonal);
    const QList<QGraphicsView *> views = shown->views();
    for (const QGraphicsView *view : views) {
        if (!view->isVisible())
            continue;
        // deviceTransform() allows for ItemIgnoresTransformations, so the area keeps its pixel
        // size at any zoom. The first visible view decides.
        const QRect onView = deviceTransform(view->viewportTransform()).mapRect(area).toAlignedRect();
        return QRect(view->viewport()->mapToGlobal(onView.topLeft()), onView.size());
    }
    return QRect();
}

QPoint rkMoveItem::rotatePopupPlace(const QPoint &screenPos, const QSize &popupSize) const
{
    const QRect camera = turningArea();
    if (camera.isEmpty())
        return screenPos;
    const QScreen *screen = QGuiApplication::screenAt(camera.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(camera.topLeft(), popupSize).united(camera);
    const int gap = 4;
    // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a popup
    // 130 wide starts at 1790 at most and ends at 1919.
    const int x = qBound(room.left(), screenPos.x(), room.right() + 1 - popupSize.width());
    const int y = qBound(room.top(), screenPos.y(), room.bottom() + 1 - popupSize.height());
    // Below the camera, else above, right or left of it: wherever it stays in sight.
    const QPoint places[] = {QPoint(x, camera.bottom() + 1 + gap), QPoint(x, camera.top() - gap - popupSize.height()),
                             QPoint(camera.right() + 1 + gap, y), QPoint(camera.left() - gap - popupSize.width(), y)};
    for (const QPoint &place : places) {
        const QRect popup(place, popupSize);
        if (room.contains(popup) && !popup.intersects(camera))
            return place;
    }
    // No place fits, as with a camera filling the screen; the popup then goes below it regardless.
    return places[0];
}

RotateWidget *rkMoveItem::openRotatePopup(const QPoint &screenPos)
{
    auto *popup = new RotateWidget; // a window of its own; it deletes itself when closed
    // Beside the camera, not over it: the operator watches it turn.
    popup->move(rotatePopupPlace(screenPos, popup->size()));
    // Set before the signals are connected, so opening the popup turns nothing; the slider holds
    // whole degrees, and 45.7 starts it at 45.
    popup->slider()->setValue(int(m_info.angle));
    connect(popup, &RotateWidget::signalValueChanged, this, &rkMoveItem::previewAngle);
    connect(popup, &RotateWidget::signalNotSave, this, &rkMoveItem::restoreAngle);
    connect(popup, &RotateWidget::signalSave, this, [this](int angle) { setAngle(angle, true); });
    // A popup whose camera leaves the map has nothing left to turn.
    connect(this, &QObject::destroyed, popup, &QWidget::close);
    popup->show();
    return popup;
}

void rkMoveItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QMenu menu;
    QAction *rotate = menu.addAction(QIcon(QStringLiteral(":/emap/rotate")), tr("Rotate"));
    // exec() waits for the user and gives null when the menu is dismissed, which matches no
    // action.
    if (menu.exec(event->screenPos()) == rotate)
        openRotatePopup(event->screenPos());
}

void rkMoveItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    emit resetAllItemStatus();
}

void rkMoveItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mouseMoveEvent(event);
    emit refreshScene();
}

void rkMoveItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The base press is called by name, so the double click does not send resetAllItemStatus()
    // again.
    QGraphicsObject::mousePressEvent(event);
    emit showChanVideo(data(MapItemKeys::Second).toInt(), data(MapItemKeys::Channel).toInt());
}
