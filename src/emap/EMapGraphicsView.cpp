/*
 * Shows one map at a time and runs the commands that add, change and delete maps, hot zones and
 * cameras. showMap is the centre: it reads a row, hands it to the scene and refreshes the
 * thumbnail, names and overview; going into a hot zone, back to the parent or away from a deleted
 * map ends there. Wheel, buttons and resets set the zoom slider, and slotZoom turns the change
 * into a scale, with 1 meaning the fitted picture. m_mapInfo and the scene's copy must name the
 * same map, so they are set together. Editing commands write to the store before they change the
 * display.
 */
#include "emap/EMapGraphicsView.h"

#include "emap/Compass.h"
#include "emap/EMapEditWidget.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EmapLogging.h"
#include "emap/MapItemKeys.h"
#include "emap/MapPicture.h"
#include "emap/MapText.h"
#include "emap/MapTreeStore.h"
#include "emap/MapViewGeometry.h"
#include "emap/OverView.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"

#include "core/CCommon.h"
#include "core/DeviceRemovals.h"
#include "db/SqlDeviceDatabase.h"
#include "playback/VideoDisplayWidget.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Counted in slider steps, each a factor of 1.01: one press of a button enlarges by 1.01 to the
// power 20, about 1.22.
constexpr int kZoomStep = 20;
// One wheel event changes the scale by 1.01 to the power 10, about 1.10.
constexpr int kWheelStep = 10;
constexpr int kCompassStep = 10;

const char kHorizontalBarStyle[] =
    "QScrollBar:horizontal{height:15px;background:transparent;border:none;margin:0px;}"
    "QScrollBar::handle:horizontal{background:#cbcbcb;border-radius:6px;min-width:30px;margin:2px;}"
    "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}";
const char kVerticalBarStyle[] =
    "QScrollBar:vertical{width:10px;background:transparent;border:none;margin:12px 0px 12px 0px;}"
    "QScrollBar::handle:vertical{background:rgba(0,0,0,60);border-radius:4px;min-height:30px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,100);}"
    "QScrollBar::sub-line:vertical{height:12px;subcontrol-position:top;border-image:url(:/common/up);}"
    "QScrollBar::sub-line:vertical:hover{border-image:url(:/common/up_hover);}"
    "QScrollBar::add-line:vertical{height:12px;subcontrol-position:bottom;border-image:url(:/common/down);}"
    "QScrollBar::add-line:vertical:hover{border-image:url(:/common/down_hover);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

// Callers that know the id pass -1 as the parent; the search for the main map passes 0 for both.
// Without a match found is false and the returned record is a default one.
MapDBInfo firstMap(int id, int parentFilter, bool *found)
{
    MapDBInfo filter;
    filter.id = id;
    filter.parent = parentFilter;
    MapDBInfo *rows = nullptr;
    int count = 0;
    SqlDeviceDatabase::instance()->getMap(filter, &rows, count);
    MapDBInfo row;
    *found = count > 0;
    // Copied out before the buffer is freed, as the rows are gone after that.
    if (count > 0)
        row = rows[0];
    SqlDeviceDatabase::freeBuffer(rows, count);
    return row;
}

} // namespace

EMapGraphicsView::EMapGraphicsView(QWidget *parent)
    : QGraphicsView(parent),
      m_compass(new Compass(this)),
      m_overview(new OverView(this)),
      m_scene(new EMapGraphicsScene(this)),
      m_zoomSlider(new QSlider(Qt::Vertical, this)),
      m_zoomOutButton(new PushButton(this)),
      m_zoomInButton(new PushButton(this)),
      m_addMapButton(new QPushButton(this)),
      m_parentThumb(new QLabel(this)),
      m_player(new VideoDisplayWidget(this))
{
    m_overview->setGeometry(680, 485, OverView::kSide, OverView::kSide);

    const QColor theme = Theme::instance()->getColor();
    m_addMapButton->setStyleSheet(
        QStringLiteral("QPushButton {border: 2px ; border-radius: 6px;background-color:rgb(%1,%2,%3);color:white;}")
            .arg(theme.red())
            .arg(theme.green())
            .arg(theme.blue()));
    m_addMapButton->setMinimumSize(120, 36);

    horizontalScrollBar()->setStyleSheet(QLatin1String(kHorizontalBarStyle));
    verticalScrollBar()->setStyleSheet(QLatin1String(kVerticalBarStyle));

    m_parentThumb->setFixedSize(200, 150);
    m_parentThumb->setScaledContents(true);
    m_parentThumb->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal; its presses are caught in eventFilter.
    m_parentThumb->installEventFilter(this);
    m_parentThumb->setStyleSheet(QStringLiteral("QWidget{ background:transparent; }"));

    m_zoomOutButton->setImageName(QStringLiteral(":/emap/minus"));
    m_zoomInButton->setImageName(QStringLiteral(":/emap/plus"));
    const QSize compass = m_compass->size();
    // These controls are placed by hand from the compass size. With a compass of 93 by 93 the plus
    // button sits at (29, 78) and the minus button at (29, 225), and the slider below fills the
    // gap from y 105 to 225.
    m_zoomInButton->move(compass.width() / 2 - 17, compass.height() - 15);
    m_zoomOutButton->move(compass.width() / 2 - 17, compass.height() + 132);

    connect(m_scene, &EMapGraphicsScene::showSelectedMap, this, &EMapGraphicsView::onSlotShowMapDetail);
    connect(m_scene, &EMapGraphicsScene::previewChanVideo, this, &EMapGraphicsView::onSlotPreviewChannel);
    connect(m_scene, &EMapGraphicsScene::refreshScene, viewport(), qOverload<>(&QWidget::update));
    // A device that is deleted takes its cameras off every map; a changed one keeps them.
    connect(DeviceRemovals::instance(), &DeviceRemovals::devicesRemoved, this, &EMapGraphicsView::onSlotRemoveDevices);
    // Works as a pair with the batch signal above: a device whose rows went with a batch is not
    // deleted from the store again, but its icons still are.
    connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &EMapGraphicsView::onSlotRemoveDevice);
    // A renamed channel's cameras take the new name. The model tells a rename
    // with one of these, whichever page made it; the rows are brought up to date
    // here too, for renames made while no map page was open.
    m_namesTimer.setSingleShot(true);
    // An interval of 0 waits for the event loop. Several change signals in one turn restart the
    // timer and lead to a single pass over the names.
    m_namesTimer.setInterval(0);
    connect(&m_namesTimer, &QTimer::timeout, this, &EMapGraphicsView::followChannelNames);
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::deviceTableChanged, &m_namesTimer, qOverload<>(&QTimer::start));
    for (auto changed : {&CCommon::signalModifyDevice, &CCommon::signalChangedDevice})
        connect(bridge, changed, &m_namesTimer, qOverload<>(&QTimer::start));
    MapTreeStore::followChannelNames();

    setScene(m_scene);
    setDragMode(QGraphicsView::NoDrag);
    setRubberBandSelectionMode(Qt::ContainsItemBoundingRect);
    // Hidden bars still keep their range and value; compass, panning and overview all scroll
    // through them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Zooming keeps the middle of the view in place, wherever the pointer is.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(new QHBoxLayout);
    layout->addStretch();
    layout->addWidget(m_parentThumb, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_parentThumb->hide();

    m_zoomSlider->setGeometry(compass.width() / 2 - 9, 105, 20, 120);
    // 1 is the fitted picture; 200 is 199 steps further, 1.01 to the power 199, about 7.2 times
    // that size.
    m_zoomSlider->setRange(1, 200);
    m_zoomSlider->setTickInterval(20);
    m_zoomSlider->setTickPosition(QSlider::TicksBothSides);
    m_zoomSlider->setValue(1);
    m_zoomSlider->setStyleSheet(QStringLiteral("QSlider{ background:transparent;border:none; }"));

    m_player->setPlayMode(0);
    m_player->hide();
    translateLanguage();

    // Connected after the range and the first value are set, so that setup does not run slotZoom.
    connect(m_zoomSlider, &QSlider::valueChanged, this, &EMapGraphicsView::slotZoom);
    connect(m_compass, &Compass::signalDirection, this, &EMapGraphicsView::scrollByDirection);
    // The slider holds its value within 1 to 200, so neither button needs a check at the ends.
    connect(m_zoomOutButton, &QPushButton::clicked, this,
            [this] { m_zoomSlider->setValue(m_zoomSlider->value() - kZoomStep); });
    connect(m_zoomInButton, &QPushButton::clicked, this,
            [this] { m_zoomSlider->setValue(m_zoomSlider->value() + kZoomStep); });
    connect(m_addMapButton, &QPushButton::clicked, this, &EMapGraphicsView::onSlotAddMainMap);
    connect(m_overview, &OverView::signalPoint, this, &EMapGraphicsView::scrollToPoint);

    // Shows the main map. It uses the scene, the slider, the overview and the buttons, so it has
    // to come after they are set up.
    showMap(0, 0, false);
    setMouseTracking(true);
    m_overview->setViewRect(0, 0, m_overview->width(), m_overview->height());
}

EMapGraphicsView::~EMapGraphicsView() = default;

// The stored rows are updated first, then the icons of the shown map, so a map opened later reads
// the new names as well.
void EMapGraphicsView::followChannelNames()
{
    MapTreeStore::followChannelNames();
    m_scene->followChannelNames();
    viewport()->update();
}

// Runs from the constructor and at each language change. The title is kept in a member because
// confirm and notice use it later.
void EMapGraphicsView::translateLanguage()
{
    m_title = tr("Notice Message");
    m_addMapButton->setText(tr("Add Map"));
    m_zoomInButton->setToolTip(tr("Zoom in"));
    m_zoomInButton->setAccessibleName(tr("Zoom in"));
    m_zoomOutButton->setToolTip(tr("Zoom out"));
    m_zoomOutButton->setAccessibleName(tr("Zoom out"));
    m_zoomSlider->setAccessibleName(tr("Zoom"));
    m_parentThumb->setToolTip(tr("Back to the parent map"));
}

void EMapGraphicsView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QGraphicsView::changeEvent(event);
}

// Edit mode lets a rubber band select items. Panning does not use Qt's hand drag; the mouse
// handlers below do it.
void EMapGraphicsView::setEditMode(bool edit)
{
    m_scene->setEditMode(edit);
    setDragMode(edit ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
}

void EMapGraphicsView::clearSelection()
{
    m_scene->clearSelection();
}

// Pass destroyItems as true only where no scene item can be on the call stack, since it deletes
// the items at once.
void EMapGraphicsView::showMap(int id, int parentFilter, bool destroyItems)
{
    // Cleared before the lookup, so a map that is not found leaves an empty scene rather than the
    // old items.
    m_scene->clearItems(destroyItems);
    m_parentThumb->hide();
    m_noMap = false;
    bool found = false;
    const MapDBInfo row = firstMap(id, parentFilter, &found);
    if (!found) {
        m_noMap = true;
        m_mapPicture = QPixmap();
        // Both copies of the record are reset, so that nothing refers to the map shown before.
        m_mapInfo = MapDBInfo();
        m_scene->setMap(m_mapInfo);
        setMapControlsVisible(false);
        viewport()->update();
        return;
    }
    m_mapInfo = row;
    m_scene->showMap(row);
    m_mapPicture = m_scene->picture();
    if (!m_mapPicture.isNull()) {
        m_zoomSlider->setValue(1);
        // Needed besides the slider: setting 1 on a slider that is already at 1 sends no signal,
        // and the new picture would keep the old scale.
        fitPicture();
        m_overview->setPixmap(m_mapPicture);
    }
    if (m_mapInfo.parent != 0)
        showParentThumb(m_mapInfo.parent);
    else
        m_parentThumb->clear();
    setMapControlsVisible(true);
    // Repeated outside the picture branch, because a map without a picture still has names to lay
    // out.
    placeItemNames();
    updateOverview();
    viewport()->update();
}

// The label is shown even when the parent or its picture cannot be read, so the way back stays
// clickable.
void EMapGraphicsView::showParentThumb(int parentId)
{
    bool found = false;
    const MapDBInfo parent = firstMap(parentId, -1, &found);
    // Decoded at the thumbnail's size: the parent's whole picture is not needed.
    const QPixmap picture = found ? MapPicture::scaled(MapText::read(parent.url), m_parentThumb->size()) : QPixmap();
    m_parentThumb->setPixmap(picture);
    m_parentThumb->show();
}

// Puts a picture under the map in m_mapInfo, which the caller must have set. False from the check
// on the image means the scene was not touched; onSlotAddMainMap uses the result to take back the
// new row.
bool EMapGraphicsView::loadMapPicture(const QString &path, QImage checked)
{
    // The dialog's checked picture is the one stored: it is not decoded again.
    if (checked.isNull())
        checked = MapPicture::read(path);
    if (checked.isNull())
        return false;
    // A new picture under the shown map: its items stay where they are.
    m_scene->setMap(m_mapInfo);
    // Rebuilds the cameras and hot zones from their rows as well, so a position must be stored by
    // now to survive.
    m_scene->showMap(m_mapInfo, QPixmap::fromImage(std::move(checked)));
    m_mapPicture = m_scene->picture();
    if (m_mapInfo.parent != 0)
        showParentThumb(m_mapInfo.parent);
    m_zoomSlider->setValue(1);
    fitPicture();
    m_overview->setPixmap(m_mapPicture);
    updateOverview();
    viewport()->update();
    return !m_mapPicture.isNull();
}

// fitInView replaces the whole transform, so any zoom gathered so far is dropped. Without a
// picture just the names are laid out again.
void EMapGraphicsView::fitPicture()
{
    if (QGraphicsPixmapItem *picture = m_scene->pictureItem())
        fitInView(picture, Qt::KeepAspectRatio);
    placeItemNames();
}

void EMapGraphicsView::placeItemNames()
{
    // Beside a picture narrower than the view, names may run into the view's
    // margin; on a zoomed picture they may run past the part shown, which
    // panning brings into sight.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    MapNamePlacement::Room room;
    // With an 800 by 600 picture centred in a 1000 by 600 view at scale 1, the shown part runs
    // from x -100 to 900 and becomes the area. Zoomed in until the shown part lies inside the
    // picture, the area is the picture itself.
    room.area = m_scene->sceneRect().united(shown);
    // One number is enough, since fitting keeps the aspect ratio and slotZoom scales both axes
    // alike.
    room.scale = transform().m11();
    m_scene->setNameRoom(room);
}

// The Add Map button is the opposite of the other controls: it appears when there is no map to
// work on.
void EMapGraphicsView::setMapControlsVisible(bool visible)
{
    m_compass->setVisible(visible);
    m_overview->setVisible(visible);
    m_zoomInButton->setVisible(visible);
    m_zoomOutButton->setVisible(visible);
    m_zoomSlider->setVisible(visible);
    m_addMapButton->setVisible(!visible);
    placeAddMapButton();
}

void EMapGraphicsView::placeAddMapButton()
{
    // Sized to its text before it is centred: 120 pixels wide in a view of 800, it goes to x 340.
    m_addMapButton->adjustSize();
    m_addMapButton->move((width() - m_addMapButton->width()) / 2, (height() - m_addMapButton->height()) / 2);
}

void EMapGraphicsView::slotZoom(int value)
{
    // Relative to the last value, not to the fitted size: from 1 to 21 scales by about 1.22, from
    // 21 back to 11 by about 0.91. m_lastZoom must therefore hold the value applied last.
    const double factor = value > m_lastZoom ? qPow(1.01, value - m_lastZoom) : qPow(1 / 1.01, m_lastZoom - value);
    scale(factor, factor);
    m_lastZoom = value;
    // Back at 1 the picture is fitted afresh, which also removes rounding left by the many small
    // factors and follows a view resized in between.
    if (value == 1)
        fitPicture();
    else
        placeItemNames();
    updateOverview();
}

void EMapGraphicsView::updateOverview()
{
    // Without a picture there is nothing to take fractions of.
    if (m_mapPicture.isNull() || m_mapPicture.width() <= 0 || m_mapPicture.height() <= 0)
        return;
    // The shown corners are turned into fractions of the picture. For a picture of 1000 by 500
    // with (250, 100) to (750, 350) in view, the overview gets 0.25, 0.2, 0.5 and 0.5. Where the
    // view reaches past the picture, a start can be negative and a width or height above 1.
    const QPointF tl = mapToScene(QPoint(0, 0));
    const QPointF br = mapToScene(QPoint(viewport()->width(), viewport()->height()));
    const double w = m_mapPicture.width();
    const double h = m_mapPicture.height();
    m_overview->setViewRatio(tl.x() / w, tl.y() / h, (br.x() - tl.x()) / w, (br.y() - tl.y()) / h);
}

// A smaller bar value brings the west or north into view, a larger one the east or south. The bars
// stop at their own limits; an unknown direction is ignored.
void EMapGraphicsView::scrollByDirection(int direction)
{
    switch (direction) {
    case 1:
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - kCompassStep);
        break;
    case 2:
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + kCompassStep);
        break;
    case 3:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - kCompassStep);
        break;
    case 4:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + kCompassStep);
        break;
    default:
        return;
    }
    updateOverview();
}

// The limits are read at each call because zooming and resizing change them.
void EMapGraphicsView::scrollToPoint(double fx, double fy)
{
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    vertical->setValue(MapViewGeometry::scrollValue(fy, vertical->minimum(), vertical->maximum()));
    horizontal->setValue(MapViewGeometry::scrollValue(fx, horizontal->minimum(), horizontal->maximum()));
}

void EMapGraphicsView::onSlotShowMapDetail(int mapid)
{
    // The request can come from inside a hot zone's own double-click handler, so the old items are
    // destroyed later.
    showMap(mapid, -1, false);
}

void EMapGraphicsView::onSlotPreviewChannel(int devid, int chanid)
{
    const QRect desktop = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect();
    m_player->move((desktop.width() - m_player->width()) / 2, (desktop.height() - m_player->height()) / 2);
    // A request while the player is open closes it, whichever channel was asked for; the next
    // request starts a preview.
    if (m_player->isVisible()) {
        m_player->onSlotExitDialog();
        m_player->hide();
        return;
    }
    m_player->previewChannel(devid, chanid);
    m_player->show();
}

bool EMapGraphicsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parentThumb && event->type() == QEvent::MouseButtonPress) {
        // The thumbnail is shown just for a map whose parent is not 0, so there is a map id to go
        // to.
        showMap(m_mapInfo.parent, -1, false);
        return true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

void EMapGraphicsView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // Panning starts on the bare picture only: a press on an item is the item's.
    QGraphicsItem *item = itemAt(event->pos());
    // No item under the pointer means the margin around the picture, which pans too.
    m_panning = m_panEnabled && event->button() == Qt::LeftButton &&
                (!item || item == m_scene->pictureItem());
    m_pressGlobal = event->globalPos();
    m_pressScrollH = horizontalScrollBar()->value();
    m_pressScrollV = verticalScrollBar()->value();
    if (m_panning)
        viewport()->setCursor(Qt::ClosedHandCursor);
    QGraphicsView::mousePressEvent(event);
}

void EMapGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && m_panning && m_panEnabled) {
        // Reckoned from the values at the press, not from the last move, so rounding cannot add
        // up. Pressed at global x 500 with the bar at 200, a pointer at 470 gives 200 + 500 - 470
        // = 230, and the picture follows 30 pixels to the left.
        verticalScrollBar()->setValue(m_pressScrollV + m_pressGlobal.y() - event->globalPos().y());
        horizontalScrollBar()->setValue(m_pressScrollH + m_pressGlobal.x() - event->globalPos().x());
        updateOverview();
    }
    QGraphicsView::mouseMoveEvent(event);
}

void EMapGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    // The cursor was changed at the press only for a pan, so it is put back only then.
    if (m_panning)
        viewport()->unsetCursor();
    m_panning = false;
    updateOverview();
    QGraphicsView::mouseReleaseEvent(event);
}

void EMapGraphicsView::wheelEvent(QWheelEvent *event)
{
    // The wheel zooms; it never scrolls.
    const int step = event->angleDelta().y() > 0 ? kWheelStep : -kWheelStep;
    // The slider stops at its ends, and its signal does the scaling. The base class is not called,
    // as it would scroll.
    m_zoomSlider->setValue(m_zoomSlider->value() + step);
    event->accept();
}

void EMapGraphicsView::resizeEvent(QResizeEvent *event)
{
    // Keeps the overview 20 pixels from the right and bottom edges.
    m_overview->setGeometry(width() - m_overview->width() - 20, height() - m_overview->height() - 20,
                            OverView::kSide, OverView::kSide);
    placeAddMapButton();
    // The base class adapts the scroll ranges to the new size first; names and overview then map
    // the viewport with the new values. The scale itself is kept, so the picture is not fitted
    // again here.
    QGraphicsView::resizeEvent(event);
    placeItemNames();
    updateOverview();
}

void EMapGraphicsView::showEvent(QShowEvent *event)
{
    // Each showing starts with the fitted picture. The fit made in the constructor was worked out
    // before the view had its final size.
    m_zoomSlider->setValue(1);
    fitPicture();
    updateOverview();
    QGraphicsView::showEvent(event);
}

// ---- editing commands ------------------------------------------------------

bool EMapGraphicsView::runEditDialog(EMapEditWidget &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool EMapGraphicsView::confirm(const QString &text)
{
    // Closing the box in some other way than with Yes counts as no.
    return YMessageBox::showMessage(nullptr, m_title, text, YMessageBox::Yes | YMessageBox::No) ==
           YMessageBox::Yes;
}

void EMapGraphicsView::notice(const QString &text)
{
    YMessageBox::showMessage(nullptr, m_title, text, YMessageBox::Ok);
}

// Looks at the first selected item alone: with several selected, one of the right kind further
// down is not found. Callers cast the result, which the kind check makes valid.
QGraphicsItem *EMapGraphicsView::selectedOfKind(int kind) const
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty() || selected.first()->data(MapItemKeys::Kind).toInt() != kind)
        return nullptr;
    return selected.first();
}

void EMapGraphicsView::onSlotAddMainMap()
{
    EMapEditWidget dialog;
    if (!runEditDialog(dialog)) {
        viewport()->update();
        return;
    }
    MapDBInfo map;
    dialog.getMapInfo(map);
    // Parent 0 marks a main map, which is what showMap(0, 0, ...) looks for.
    map.parent = 0;
    if (!SqlDeviceDatabase::instance()->addMap(map)) {
        viewport()->update();
        return;
    }
    // Both copies are set before the picture is loaded, because loadMapPicture draws the map in
    // m_mapInfo.
    m_mapInfo = map;
    m_scene->setMap(map);
    if (loadMapPicture(MapText::read(map.url), dialog.takeCheckedPicture())) {
        setMapControlsVisible(true);
        m_noMap = false;
        emit signalMapIsNull(false);
    } else {
        // The row was added before its picture could be shown. It is taken out again, and the view
        // returns to whatever main map the store has.
        MapDBInfo added;
        added.id = map.id;
        memcpy(added.name, map.name, sizeof added.name);
        SqlDeviceDatabase::instance()->deleteMap(added);
        showMap(0, 0, true);
        YMessageBox::showMessage(nullptr, tr("notice message"), tr("Image load fail!"), YMessageBox::Ok);
    }
    viewport()->update();
}

void EMapGraphicsView::onSlotModMap()
{
    if (m_noMap)
        return;
    EMapEditWidget dialog;
    dialog.setMapInfo(m_mapInfo);
    // Off, so that an unchanged picture path keeps its stored file instead of being imported
    // again.
    dialog.setAddMode(false);
    if (!runEditDialog(dialog))
        return;
    // Name, picture and description change; the marker on the parent stays where it is.
    MapDBInfo map = m_mapInfo;
    dialog.getMapInfo(map);
    // When the store refuses, the record, scene and picture are all still the old ones.
    if (!SqlDeviceDatabase::instance()->updateMap(map))
        return;
    m_mapInfo = map;
    m_scene->setMap(map);
    loadMapPicture(MapText::read(map.url), dialog.takeCheckedPicture());
}

void EMapGraphicsView::onSlotDelMap()
{
    if (m_noMap)
        return;
    if (!confirm(tr("Delete this map,reallly?"))) {
        viewport()->update();
        return;
    }
    // Read now, because showMap replaces m_mapInfo.
    const int parent = m_mapInfo.parent;
    // A refused delete keeps the map in view: its rows are all still there.
    if (!MapTreeStore::deleteMapTree(m_mapInfo.id)) {
        notice(tr("Delete failed!"));
        viewport()->update();
        return;
    }
    showMap(parent, -1, true);
    // showMap sets m_noMap when it finds no map to go to; whoever listens to signalMapIsNull
    // learns it from here.
    if (m_noMap) {
        emit signalMapIsNull(true);
        setMapControlsVisible(false);
    }
    m_zoomSlider->setValue(1);
    viewport()->update();
}

void EMapGraphicsView::onSlotAddHotzone()
{
    if (m_noMap)
        return;
    EMapEditWidget dialog;
    if (runEditDialog(dialog)) {
        MapDBInfo child;
        dialog.getMapInfo(child);
        // A hot zone is an ordinary map whose parent is the shown one. A record still at (0, 0)
        // gets its place from addHotZone.
        child.parent = m_mapInfo.id;
        if (SqlDeviceDatabase::instance()->addMap(child)) {
            m_scene->addHotZone(child);
            if (!m_zoomSlider->isVisible())
                setMapControlsVisible(true);
        }
    }
    viewport()->update();
}

void EMapGraphicsView::onSlotModHotzone()
{
    auto *zone = static_cast<rkHotZoneItem *>(selectedOfKind(MapItemKeys::HotZoneKind));
    if (!zone) {
        notice(tr("Please select a Hotzone!"));
        return;
    }
    EMapEditWidget dialog;
    dialog.setAddMode(false);
    MapDBInfo child;
    zone->getInfo(child);
    dialog.setMapInfo(child);
    if (!runEditDialog(dialog))
        return;
    dialog.getMapInfo(child);
    // The item knows where the marker stands now, so its position is written along with the new
    // texts.
    child.posx = zone->pos().x();
    child.posy = zone->pos().y();
    // The marker takes the new record only once the store has it, so the two do not differ after a
    // refusal.
    if (SqlDeviceDatabase::instance()->updateMap(child))
        zone->setInfo(child);
}

void EMapGraphicsView::onSlotDelHotzone()
{
    auto *zone = static_cast<rkHotZoneItem *>(selectedOfKind(MapItemKeys::HotZoneKind));
    if (!zone) {
        notice(tr("Please select a Hotzone!"));
        return;
    }
    if (!confirm(tr("Delete hotzone,really?")))
        return;
    // The hot-zone map goes with its own hot zones and every camera on them.
    if (!MapTreeStore::deleteMapTree(zone->info().id)) {
        notice(tr("Delete failed!"));
        return;
    }
    // removeItem hands the item over to the caller, who has to destroy it. deleteLater does so
    // once control is back in the event loop.
    m_scene->removeItem(zone);
    zone->deleteLater();
    viewport()->update();
}

void EMapGraphicsView::onSlotDelDevice()
{
    auto *camera = static_cast<rkMoveItem *>(selectedOfKind(MapItemKeys::CameraKind));
    if (!camera) {
        notice(tr("Please select a Device!"));
        return;
    }
    if (!confirm(tr("Delete Device,really?")))
        return;
    MapDevDBInfo row;
    camera->getInfo(row);
    // Names the row by its id, name, map and device; the remaining fields keep their defaults.
    MapDevDBInfo filter;
    filter.id = row.id;
    memcpy(filter.name, row.name, sizeof filter.name);
    filter.mapid = row.mapid;
    filter.devid = row.devid;
    if (!SqlDeviceDatabase::instance()->deleteMapDevice(filter)) {
        notice(tr("Delete failed!"));
        return;
    }
    m_scene->removeItem(camera);
    camera->deleteLater();
    viewport()->update();
}

void EMapGraphicsView::onSlotRemoveDevices(const QList<int> &deviceIds)
{
    // Ids left from an earlier batch would make onSlotRemoveDevice skip a deletion that is still
    // due.
    m_removedInBatch.clear();
    // When the batch fails, each device is tried on its own.
    if (MapTreeStore::deleteDevicesCameras(deviceIds))
        m_removedInBatch = QSet<int>(deviceIds.begin(), deviceIds.end());
}

void EMapGraphicsView::onSlotRemoveDevice(int devid)
{
    // remove() is true when the id was in the set, and takes it out. After a successful batch of 4
    // and 7, the signal for 7 skips the store, while one for 9 deletes its rows here; a later
    // signal for 7 does so too.
    if (!m_removedInBatch.remove(devid))
        MapTreeStore::deleteDeviceCameras(devid);
    // A list of its own, so taking items off the scene does not disturb the loop.
    const QList<rkMoveItem *> cameras = m_scene->cameras();
    for (rkMoveItem *camera : cameras) {
        if (camera->data(MapItemKeys::Second).toInt() == devid) {
            m_scene->removeItem(camera);
            camera->deleteLater();
        }
    }
    viewport()->update();
}
