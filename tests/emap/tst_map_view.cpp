// The map view: the no-map state, zoom by slider, buttons and wheel, the parent
// thumbnail, refitting when shown again, the overview in step and the player.

#include "emap_fixture.h"

#include "emap/Compass.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/MapPicture.h"
#include "emap/OverView.h"
#include "emap/rkMoveItem.h"

#include "playback/VideoDisplayWidget.h"
#include "widgets/PushButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

#include <cmath>

// Drives a shown map view through its own controls and through synthesised mouse and wheel events,
// then checks what the view, its scene and its overview report. Each test first puts maps and
// cameras into the fixture and only then builds the view, which opens on what it finds there
// without a further call. Most checks compare the state before and after an input, so the order of
// reading and acting matters. Tests with a partner ending in _data run once for each row of that
// table.
class MapViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noMapShowsOnlyAddMap();
    void zoomBackToOneIsFitted();
    void zoomButtonsAndWheel_data();
    void zoomButtonsAndWheel();
    void wheelNeverScrolls();
    void thumbnailLeadsToParent();
    void showingAgainRefits();
    void overviewFollowsTheView();
    void unreadablePictureShowsItems();
    void doubleClickOnCameraTogglesPlayer();
    void marksKeepTheirScreenSizeAtEveryZoom_data();
    void marksKeepTheirScreenSizeAtEveryZoom();
    void namesStayWholeInsideTheView_data();
    void namesStayWholeInsideTheView();

private:
    std::unique_ptr<EMapGraphicsView> makeView();
    MapDBInfo addSite(const QSize &size = QSize(1600, 1200));

    // Holds the maps, cameras and picture files of the current test; replaced for every test, so
    // ids and files do not carry over.
    std::unique_ptr<MapFixture> m_fixture;
};

// QtTest calls this before every test function and before every data row, so each row starts
// without maps.
void MapViewTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
}

// Runs after the test function has returned, also when a check failed. Views are locals of the
// tests, so they are already destroyed when the fixture goes.
void MapViewTest::cleanup()
{
    m_fixture.reset();
}

// Add maps and cameras to the fixture before calling this. The size matters: several tests rely on
// 800 x 600 for their fitted scale, and showing the view is what makes isVisible() meaningful for
// its child widgets.
std::unique_ptr<EMapGraphicsView> MapViewTest::makeView()
{
    auto view = std::make_unique<EMapGraphicsView>();
    view->resize(800, 600);
    view->show();
    return view;
}

// Adds a top-level map, parent id 0, with a picture of the given size written to disk. The default
// 1600 x 1200 has the same 4:3 shape as the view, so fitting halves it in both directions.
MapDBInfo MapViewTest::addSite(const QSize &size)
{
    return m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture(QStringLiteral("site.png"), size));
}

void MapViewTest::noMapShowsOnlyAddMap()
{
    auto view = makeView();

    QVERIFY(view->isMapNull());
    QVERIFY(view->addMapButton()->isVisible());
    for (QWidget *control : std::initializer_list<QWidget *>{view->compass(), view->overview(), view->zoomSlider(),
                                                            view->zoomInButton(), view->zoomOutButton()})
        QVERIFY(!control->isVisible());
    // The button must be centred again on every resize, growing and shrinking alike. For 800 x 600
    // the expected centre is (399, 299), because QRect::center() works on whole pixels.
    for (const QSize &size : {QSize(800, 600), QSize(1000, 700), QSize(500, 400)}) {
        view->resize(size);
        QCOMPARE(view->addMapButton()->geometry().center(), QRect(QPoint(0, 0), size).center());
    }
}

// Going to the far end of the slider and back must give exactly the transform the view opened
// with, so zooming may not accumulate rounding or keep an offset.
void MapViewTest::zoomBackToOneIsFitted()
{
    addSite();
    auto view = makeView();
    // Read before the slider moves, as it is the reference for both later checks.
    const QTransform fitted = view->transform();
    QVERIFY(fitted.m11() < 1); // 1600 pixels fitted into 800

    view->zoomSlider()->setValue(200);
    QVERIFY(view->transform().m11() > fitted.m11() * 6);
    view->zoomSlider()->setValue(1);

    QCOMPARE(view->transform(), fitted);
}

// A button moves the slider by 20 and a wheel notch by 10, within 1 to 200. Five clicks from 1
// give 101; one click out from 11 would give -9 and stops at 1; a notch from 195 would give 205
// and stops at 200, where the second notch changes nothing.
void MapViewTest::zoomButtonsAndWheel_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("zoom in five times") << "in" << 5 << 1 << 101;
    QTest::newRow("zoom out twice") << "out" << 2 << 101 << 61;
    QTest::newRow("zoom out below the range") << "out" << 1 << 11 << 1;
    QTest::newRow("wheel forward") << "wheel+" << 1 << 1 << 11;
    QTest::newRow("wheel back") << "wheel-" << 3 << 51 << 21;
    QTest::newRow("wheel beyond the top") << "wheel+" << 2 << 195 << 200;
}

void MapViewTest::zoomButtonsAndWheel()
{
    QFETCH(QString, input);
    QFETCH(int, times);
    QFETCH(int, from);
    QFETCH(int, to);
    addSite();
    auto view = makeView();
    view->zoomSlider()->setValue(from);

    for (int i = 0; i < times; ++i) {
        if (input == QLatin1String("in")) {
            view->zoomInButton()->click();
        } else if (input == QLatin1String("out")) {
            view->zoomOutButton()->click();
        } else {
            // 120 is the angle delta Qt reports for one notch of an ordinary wheel; its sign gives
            // the direction.
            const int delta = input.endsWith(QLatin1Char('+')) ? 120 : -120;
            QWheelEvent wheel(QPointF(400, 300), view->mapToGlobal(QPoint(400, 300)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // The event goes to the viewport, since a scroll area receives its wheel input through
            // that child widget. sendEvent() delivers it at once, so the slider can be read right
            // after the loop.
            QApplication::sendEvent(view->viewport(), &wheel);
        }
    }

    QCOMPARE(view->zoomSlider()->value(), to);
}

void MapViewTest::wheelNeverScrolls()
{
    addSite();
    auto view = makeView();
    // Zooming comes first: the fitted map leaves the scroll bars hardly any range, and a scroll
    // bar clamps the values set on it to its range.
    view->zoomSlider()->setValue(100);
    view->horizontalScrollBar()->setValue(50);
    view->verticalScrollBar()->setValue(60);
    const QTransform zoomed = view->transform();

    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);

    QCOMPARE(view->zoomSlider()->value(), 90); // a zero delta zooms out
    QVERIFY(view->transform().m11() < zoomed.m11());
}

// Walks down from a site to a store and back up through the thumbnail, checking the map shown, the
// thumbnail's visibility and how many pictures were decoded on the way.
void MapViewTest::thumbnailLeadsToParent()
{
    const MapDBInfo site = addSite();
    const MapDBInfo store = m_fixture->addMap(
        QStringLiteral("Store"), site.id, m_fixture->writePicture(QStringLiteral("store.png"), QSize(400, 300)), 500,
        400);
    auto view = makeView();
    QVERIFY(!view->parentThumb()->isVisible());

    // Taken after the view has opened, so that decoding done for the first map stays out of the
    // difference.
    const int decodes = MapPicture::decodeCount();
    view->onSlotShowMapDetail(store.id);
    QCOMPARE(view->mapInfo().id, store.id);
    QVERIFY(view->parentThumb()->isVisible());
    // The parent's picture decoded straight at the thumbnail's size; the store's alone whole.
    QCOMPARE(view->parentThumb()->pixmap(Qt::ReturnByValue).size(), QSize(200, 150));
    QCOMPARE(MapPicture::decodeCount() - decodes, 1);

    // A press alone, without a release, must already lead to the parent.
    QTest::mousePress(view->parentThumb(), Qt::LeftButton);
    QCOMPARE(view->mapInfo().id, site.id);
    QVERIFY(!view->parentThumb()->isVisible());
    // The scene was filled again for the site, whose single hot zone belongs to the store.
    QCOMPARE(view->mapScene()->hotZones().size(), 1);
}

// Hiding and showing must drop the user's zoom: the slider returns to 1 and the transform to the
// one of the first opening.
void MapViewTest::showingAgainRefits()
{
    addSite();
    auto view = makeView();
    const QTransform fitted = view->transform();
    view->zoomSlider()->setValue(120);

    view->hide();
    view->show();

    QCOMPARE(view->zoomSlider()->value(), 1);
    QCOMPARE(view->transform(), fitted);
}

void MapViewTest::overviewFollowsTheView()
{
    addSite(QSize(1600, 1200));
    auto view = makeView();
    OverView *overview = view->overview();
    // The overview fits the 1600 x 1200 picture into 96 pixels of width, which makes it 72 high.
    // Centred in 100 pixels, it starts at (100 - 72) / 2 = 14 from the top.
    const QRect reduced = overview->picRect();
    QCOMPARE(reduced, QRect(2, 14, 96, 72));
    // Fitted: the whole picture is in view.
    QVERIFY(overview->viewRect().width() >= reduced.width() - 1);

    view->zoomSlider()->setValue(150);
    const QRectF zoomed = overview->viewRect();
    QVERIFY(zoomed.width() < reduced.width() / 2.0);

    // The arguments are fractions of the scroll range, so 1 and 1 mean the far end of both bars.
    view->scrollToPoint(1, 1);
    QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    // Has the overview's rectangle worked out from the new scroll position before it is read.
    view->updateOverview();
    // QRect::right() is one less than the true edge, hence the extra 1: the rectangle must end
    // within two pixels of 2 + 96 = 98.
    QVERIFY(qAbs(overview->viewRect().right() - reduced.right() - 1) < 2);

    const int before = view->horizontalScrollBar()->value();
    // Direction 1 is west, a step of 10 to the left. The bar stands at its maximum here, so there
    // is room for the whole step.
    emit view->compass()->signalDirection(1);
    QCOMPARE(view->horizontalScrollBar()->value(), before - 10);
}

// A map whose picture cannot be loaded still counts as a map and still shows its cameras and hot
// zones.
void MapViewTest::unreadablePictureShowsItems()
{
    // The path names a file that was never written, so loading it fails.
    const MapDBInfo site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->folder() + "/gone.png");
    m_fixture->addCamera(site.id, MapFixture::kChannels[0], 40, 40);
    m_fixture->addMap(QStringLiteral("Store"), site.id, QString(), 100, 100);

    auto view = makeView();

    QVERIFY(!view->isMapNull());
    QCOMPARE(view->mapScene()->cameras().size(), 1);
    QCOMPARE(view->mapScene()->hotZones().size(), 1);
    QVERIFY(!view->mapScene()->pictureItem());
    const QRectF rect = view->overview()->viewRect();
    // Without a picture there is no size to divide by; a division by zero would surface here as
    // infinity or not-a-number.
    QVERIFY(std::isfinite(rect.x()) && std::isfinite(rect.width()));
    view->zoomSlider()->setValue(50);
    // With nothing to reduce, the overview's rectangle must stay put while the slider moves.
    QCOMPARE(view->overview()->viewRect(), rect);
}

void MapViewTest::doubleClickOnCameraTogglesPlayer()
{
    const MapDBInfo site = addSite(QSize(800, 600));
    m_fixture->addCamera(site.id, MapFixture::kChannels[1], 200, 200);
    auto view = makeView();
    QVERIFY(!view->player()->isVisible());
    // The camera was placed at (200, 200) and its icon is 20 pixels wide, so this point lies on
    // the icon, five pixels in from its corner. The map is as large as the view, which keeps the
    // scale close to 1.
    const QPointF onCamera(205, 205);

    ViewInput::doubleClick(*view, onCamera);
    QVERIFY(view->player()->isVisible());
    ViewInput::doubleClick(*view, onCamera);
    QVERIFY(!view->player()->isVisible());
}

namespace {

// Where an item lies on the view's viewport, in screen pixels.
QRectF onViewport(const QGraphicsView &view, const QGraphicsItem *item)
{
    // deviceTransform() is needed because it also honours items that ignore the view's scaling;
    // mapping through the scene alone would give their size multiplied by the zoom.
    return item->deviceTransform(view.viewportTransform()).mapRect(item->boundingRect());
}

} // namespace

// The long map at its opening zoom is shown at about 1/20, where a mark scaled with the map would
// shrink to a pixel or so; zoom 200 tests the opposite end.
void MapViewTest::marksKeepTheirScreenSizeAtEveryZoom_data()
{
    QTest::addColumn<QSize>("map");
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<int>("zoom");
    // 4000 pixels in 200 shows the map as small as 16 000 pixels in 800 do.
    QTest::newRow("long map, opening zoom") << QSize(4000, 1025) << QSize(200, 150) << 1;
    QTest::newRow("long map, zoom 101") << QSize(4000, 1025) << QSize(200, 150) << 101;
    QTest::newRow("long map, zoom 200") << QSize(4000, 1025) << QSize(200, 150) << 200;
    QTest::newRow("small map, zoom 200") << QSize(800, 600) << QSize(800, 600) << 200;
}

// A camera is its 20-pixel icon with its channel's name beside it, and a hot
// zone its 32-pixel marker with its map's name, however small or large the
// view shows the map.
void MapViewTest::marksKeepTheirScreenSizeAtEveryZoom()
{
    QFETCH(QSize, map);
    QFETCH(QSize, viewSize);
    QFETCH(int, zoom);
    const MapDBInfo site = addSite(map);
    const QPointF cameraAt(map.width() * 0.75, map.height() * 0.75);
    m_fixture->addCamera(site.id, MapFixture::kChannels[1], cameraAt.x(), cameraAt.y());
    m_fixture->addMap(QStringLiteral("Store"), site.id, QString(), map.width() / 10, map.height() / 10);
    EMapGraphicsView view;
    view.resize(viewSize);
    view.show();
    // The layout must have settled before sizes on the viewport are measured.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.zoomSlider()->setValue(zoom);
    // Brings the camera into the viewport after zooming, since the hit test further down only
    // finds what lies there.
    view.centerOn(cameraAt);

    const QFontMetrics metrics(QApplication::font());
    const QGraphicsItem *camera = view.mapScene()->cameras().first();
    // The width is the icon plus the text "Hall" in the application font, measured here because
    // font metrics differ between machines.
    QCOMPARE(onViewport(view, camera).size(), QSizeF(20 + metrics.horizontalAdvance(QStringLiteral("Hall")), 20));
    const QGraphicsItem *zone = view.mapScene()->hotZones().first();
    // Only the height is fixed; the width depends on the name beside the marker.
    QCOMPARE(onViewport(view, zone).height(), 32.0);
    // What lies on the screen under the camera's icon is the camera.
    const QPoint icon = onViewport(view, camera).topLeft().toPoint() + QPoint(10, 10);
    QCOMPARE(view.itemAt(icon), camera);
}

// The 1600 x 900 map is shown at about half size. A share of 0.97 puts the camera at 1552, near
// screen pixel 776 of 800, so some 4 pixels remain beside the 20-pixel icon and the name must go
// to its left.
void MapViewTest::namesStayWholeInsideTheView_data()
{
    QTest::addColumn<QPointF>("place"); // share of the map's width and height
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    const QString longName = QStringLiteral("Loading dock, north gate, the camera over the outer barrier "
                                            "looking along the fence towards the car park");
    QTest::newRow("at the right edge") << QPointF(1.0, 0.5) << "Loading dock" << true;
    QTest::newRow("near the right edge") << QPointF(0.97, 0.5) << "Loading dock" << true;
    QTest::newRow("at the bottom right corner") << QPointF(1.0, 1.0) << "Loading dock" << true;
    QTest::newRow("at the left edge") << QPointF(0.0, 0.5) << "Loading dock" << true;
    QTest::newRow("in the middle") << QPointF(0.5, 0.5) << "Loading dock" << true;
    QTest::newRow("longer than the view, in the middle") << QPointF(0.5, 0.5) << longName << false;
}

// Wherever a camera lies, its icon and name are inside the view at the opening
// zoom: the name whole where either side of the icon has room, else cut with
// an ellipsis and whole in the tool tip.
void MapViewTest::namesStayWholeInsideTheView()
{
    QFETCH(QPointF, place);
    QFETCH(QString, name);
    QFETCH(bool, whole);
    const QSize map(1600, 900);
    const MapDBInfo site = addSite(map);
    m_fixture->addCamera(site.id, MapFixture::kChannels[1], place.x() * map.width(), place.y() * map.height());
    auto view = makeView();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    rkMoveItem *camera = view->mapScene()->cameras().first();
    // Set after the view is shown, so the placement has to be worked out again for the new name at
    // the current zoom.
    camera->setName(name);

    QVERIFY2(QRectF(view->viewport()->rect()).contains(onViewport(*view, camera)),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                            .arg(onViewport(*view, camera).width())
                            .arg(onViewport(*view, camera).height())
                            .arg(onViewport(*view, camera).left())
                            .arg(onViewport(*view, camera).top())));
    // The tool tip carries the full name in every row, also where the name is shown whole.
    QCOMPARE(camera->toolTip(), name);
    if (whole) {
        QCOMPARE(camera->shownName(), name);
    } else {
        QVERIFY(camera->shownName().endsWith(QChar(0x2026)));
        // Without its last character, the ellipsis, the shown text must be an unchanged beginning
        // of the name.
        QVERIFY(name.startsWith(camera->shownName().chopped(1)));
    }
}

QTEST_MAIN(MapViewTest)
#include "tst_map_view.moc"
