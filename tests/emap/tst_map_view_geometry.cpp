// The compass sectors, the overview's reduction, its dragged viewport and the
// fractions it sends, and the cut of map texts.

#include "emap_fixture.h"

#include "emap/Compass.h"
#include "emap/MapNamePlacement.h"
#include "emap/MapText.h"
#include "emap/MapViewGeometry.h"
#include "emap/OverView.h"

#include "widgets/PushButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

// Checks the small parts of the map view on their own, without opening a map: the compass and the
// overview get mouse events directly, while scroll values, text cuts and name placement are called
// as plain functions. Expected positions are written out as numbers, so a change of the widgets'
// sizes or margins means recomputing the tables. In the drag tests the order is fixed: picture,
// view ratio, signal spy, then press, move and release.
class MapViewGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void compassSectors_data();
    void compassSectors();
    void reducedPicture_data();
    void reducedPicture();
    void clickSendsNothing();
    void releaseOutsideSendsNothing();
    void releaseOutsideEndsTheDrag();
    void dragSendsFractions_data();
    void dragSendsFractions();
    void dragStopsAtTopLeft();
    void scrollValues_data();
    void scrollValues();
    void foldKeepsButtonCorner();
    void utf8Cut_data();
    void utf8Cut();
    void namePlacement_data();
    void namePlacement();

private:
    std::unique_ptr<MapFixture> m_fixture;
};

// Runs once before all tests. One fixture is enough for them, as none of them adds maps or
// cameras; it lives until the test object is destroyed.
void MapViewGeometryTest::initTestCase()
{
    m_fixture = std::make_unique<MapFixture>();
}

// The points cover the inside and the rims of the four sectors, then the places between them that
// must stay silent: the middle of the 93-pixel square and its corners.
void MapViewGeometryTest::compassSectors_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("direction"); // 0: nothing sent
    QTest::newRow("west") << QPoint(13, 40) << 1;
    QTest::newRow("east") << QPoint(70, 40) << 2;
    QTest::newRow("north") << QPoint(40, 13) << 3;
    QTest::newRow("south") << QPoint(40, 70) << 4;
    QTest::newRow("west edge") << QPoint(0, 27) << 1;
    QTest::newRow("east outer edge") << QPoint(81, 53) << 2;
    QTest::newRow("centre") << QPoint(46, 46) << 0;
    QTest::newRow("top-left corner") << QPoint(5, 5) << 0;
    QTest::newRow("bottom-right corner") << QPoint(88, 88) << 0;
}

void MapViewGeometryTest::compassSectors()
{
    QFETCH(QPoint, press);
    QFETCH(int, direction);
    Compass compass;
    QCOMPARE(compass.size(), QSize(93, 93));
    QSignalSpy sent(&compass, &Compass::signalDirection);

    // The direction is sent on the press; no release follows.
    QTest::mousePress(&compass, Qt::LeftButton, Qt::NoModifier, press);

    QCOMPARE(sent.count(), direction ? 1 : 0);
    // With direction 0 the spy is empty, and first() may not be called on an empty list.
    if (direction)
        QCOMPARE(sent.first().first().toInt(), direction);
}

// The longer side becomes 96 pixels and the shorter follows in proportion, centred in 100. For 800
// x 400 that is 96 x 48 with (100 - 48) / 2 = 26 above it. Small pictures are enlarged in the same
// way.
void MapViewGeometryTest::reducedPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("reduced");
    QTest::newRow("square") << QSize(400, 400) << QRect(2, 2, 96, 96);
    QTest::newRow("landscape") << QSize(800, 400) << QRect(2, 26, 96, 48);
    QTest::newRow("portrait") << QSize(300, 600) << QRect(26, 2, 48, 96);
    QTest::newRow("small square") << QSize(10, 10) << QRect(2, 2, 96, 96);
}

void MapViewGeometryTest::reducedPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, reduced);
    OverView overview;
    QPixmap pixmap(picture);
    pixmap.fill(Qt::gray);

    overview.setPixmap(pixmap);
    QCOMPARE(overview.picRect(), reduced);

    overview.setPixmap(QPixmap()); // ignored
    QCOMPARE(overview.picRect(), reduced);
}

// A press and release on the rectangle without a move between them is no drag, even though the
// release lands on it.
void MapViewGeometryTest::clickSendsNothing()
{
    OverView overview;
    QPixmap pixmap(400, 400);
    overview.setPixmap(pixmap);
    overview.setViewRatio(0.25, 0.25, 0.5, 0.5);
    QSignalSpy sent(&overview, &OverView::signalPoint);

    QTest::mousePress(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));

    QCOMPARE(sent.count(), 0);
    // 96 * 0.25 plus the margin of 2 gives 26, and half of 96 gives 48: the rectangle is where the
    // ratio put it.
    QCOMPARE(overview.viewRect(), QRectF(26, 26, 48, 48));
}

void MapViewGeometryTest::releaseOutsideSendsNothing()
{
    OverView overview;
    overview.setPixmap(QPixmap(400, 400));
    overview.setViewRatio(0, 0, 0.2, 0.2);
    QSignalSpy sent(&overview, &OverView::signalPoint);

    // The rectangle covers 2 to 21.2 in both directions, so this press takes hold of it.
    QTest::mousePress(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Qt reports a move with no button of its own; the button held down appears only in the set of
    // pressed buttons, which is why the two arguments differ.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview, &move);
    // The rectangle now ends at 49.6, so (90, 90) misses it and the drag must end unsent.
    QTest::mouseRelease(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));

    QCOMPARE(sent.count(), 0);
    const double side = 96 * 0.2;
    // The rectangle stays where the last move left it, centred on (40, 40), and does not jump
    // back.
    QCOMPARE(overview.viewRect(), QRectF(40 - side / 2, 40 - side / 2, side, side));
}

void MapViewGeometryTest::releaseOutsideEndsTheDrag()
{
    OverView overview;
    overview.setPixmap(QPixmap(400, 400));
    overview.setViewRatio(0, 0, 0.2, 0.2);
    QSignalSpy sent(&overview, &OverView::signalPoint);
    QTest::mousePress(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview, &move);
    QTest::mouseRelease(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(90, 90));
    // Kept for comparison with the position after the later move.
    const QRectF left = overview.viewRect();

    // Moves after the button came up drag nothing, and a release on the rectangle sends nothing.
    QMouseEvent later(QEvent::MouseMove, QPointF(70, 70), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview, &later);
    QCOMPARE(overview.viewRect(), left);
    // The centre is on the rectangle, where the end of a running drag would send the signal.
    QTest::mouseRelease(&overview, Qt::LeftButton, Qt::NoModifier, left.center().toPoint());
    QCOMPARE(sent.count(), 0);
}

// The dragged rectangle is centred on the cursor, and the fraction is its offset divided by the
// travel left over. Half the picture is 48 wide: at 50 it starts at 26, giving (26 - 2) / (96 -
// 48) = 0.5. At 95 it would start at 71, giving more than 1, so the result is held at 1. A side
// that is fully visible has no travel and sends 0.
void MapViewGeometryTest::dragSendsFractions_data()
{
    QTest::addColumn<QRectF>("fractions");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPointF>("sent");
    QTest::newRow("half the picture to the middle") << QRectF(0, 0, 0.5, 0.5) << QPoint(50, 50) << QPointF(0.5, 0.5);
    QTest::newRow("quarter to the right") << QRectF(0, 0, 0.25, 0.25) << QPoint(86, 14) << QPointF(1.0, 0.0);
    QTest::newRow("fully visible") << QRectF(0, 0, 1, 1) << QPoint(60, 60) << QPointF(0, 0);
    QTest::newRow("wide but fully high") << QRectF(0, 0, 0.5, 1) << QPoint(50, 55) << QPointF(0.5, 0);
    QTest::newRow("beyond the picture") << QRectF(0, 0, 0.5, 0.5) << QPoint(95, 95) << QPointF(1, 1);
}

void MapViewGeometryTest::dragSendsFractions()
{
    QFETCH(QRectF, fractions);
    QFETCH(QPoint, to);
    QFETCH(QPointF, sent);
    OverView overview;
    overview.setPixmap(QPixmap(400, 400));
    overview.setViewRatio(fractions.x(), fractions.y(), fractions.width(), fractions.height());
    // Created after the ratio is set, so the count covers the drag alone.
    QSignalSpy spy(&overview, &OverView::signalPoint);

    QTest::mousePress(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview, &move);
    // Released where the move ended, thus on the rectangle, which is the condition for sending.
    QTest::mouseRelease(&overview, Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(spy.count(), 1);
    const double fx = spy.first().at(0).toDouble();
    const double fy = spy.first().at(1).toDouble();
    // A fully visible side divides by a travel of zero unless that case is handled apart.
    QVERIFY(std::isfinite(fx) && std::isfinite(fy));
    QCOMPARE(fx, sent.x());
    QCOMPARE(fy, sent.y());
}

void MapViewGeometryTest::dragStopsAtTopLeft()
{
    OverView overview;
    overview.setPixmap(QPixmap(400, 400));
    overview.setViewRatio(0.25, 0.25, 0.5, 0.5);

    QTest::mousePress(&overview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // Half the rectangle is 24, so the cursor asks for x = 5 - 24 = -19 and y = 60 - 24 = 36. The
    // two axes are judged separately: a refused x does not hold back y.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overview, &move);

    // x would become negative and keeps its value; y follows the cursor.
    QCOMPARE(overview.viewRect().topLeft(), QPointF(26, 36));
}

// Finite fractions outside 0 to 1 are clamped to the nearer end, but infinity and not-a-number
// give the minimum. Infinity therefore ends at 0, whereas 1.5 ends at 800.
void MapViewGeometryTest::scrollValues_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("middle") << 0.5 << 0 << 800 << 400;
    QTest::newRow("nothing to scroll") << 0.7 << 0 << 0 << 0;
    QTest::newRow("infinite") << qInf() << 0 << 800 << 0;
    QTest::newRow("not a number") << qQNaN() << 10 << 800 << 10;
    QTest::newRow("above the range") << 1.5 << 0 << 800 << 800;
    QTest::newRow("below the range") << -0.5 << 0 << 800 << 0;
}

void MapViewGeometryTest::scrollValues()
{
    QFETCH(double, fraction);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QCOMPARE(MapViewGeometry::scrollValue(fraction, minimum, maximum), value);
}

// Folding works through the widget's mask: only the area around the button at the lower right
// stays, so that it can be clicked again to unfold.
void MapViewGeometryTest::foldKeepsButtonCorner()
{
    OverView overview;
    overview.show();
    QCOMPARE(overview.toggleButton()->geometry(), QRect(80, 80, 20, 20));

    overview.toggleButton()->click();
    QVERIFY(!overview.isExpanded());
    QVERIFY(overview.mask().contains(QPoint(90, 90)));
    QVERIFY(!overview.mask().contains(QPoint(30, 30)));

    overview.toggleButton()->click();
    QVERIFY(overview.isExpanded());
    // An empty mask means no mask at all in Qt, so the whole widget is visible again.
    QVERIFY(overview.mask().isEmpty());
}

// At most 63 bytes are kept, and a character is kept whole or not at all. In the last row 1 + 21 *
// 3 = 64 bytes is one too many, so the last character goes with all three of its bytes and 1 + 20
// * 3 = 61 remain.
void MapViewGeometryTest::utf8Cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("63 ascii bytes") << QString(63, QLatin1Char('a')) << 63;
    QTest::newRow("64 ascii bytes") << QString(64, QLatin1Char('a')) << 63;
    // 21 three-byte characters: 63 bytes fit; 22 leave a character that does not.
    QTest::newRow("21 chinese") << QString(21, QChar(0x5317)) << 63;
    QTest::newRow("22 chinese") << QString(22, QChar(0x5317)) << 63;
    QTest::newRow("a then 21 chinese") << (QStringLiteral("a") + QString(21, QChar(0x5317))) << 61;
}

void MapViewGeometryTest::utf8Cut()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    MapDBInfo map;
    MapText::copy(map.name, text);
    // strlen() also relies on the terminating zero being written when the text was cut.
    QCOMPARE(int(strlen(map.name)), bytes);
    const QString read = MapText::read(map.name);
    // Half a character at the end would be read back as a replacement character and would no
    // longer match the beginning of the text.
    QVERIFY(text.startsWith(read));
    QCOMPARE(read.toUtf8().size(), bytes);
}

void MapViewGeometryTest::namePlacement_data()
{
    // A 1000 x 500 picture shown at half size: 500 x 250 screen pixels.
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPointF>("iconAt");
    QTest::addColumn<QString>("side");
    const QString gate = QStringLiteral("Gate");
    const QString longName(60, QLatin1Char('m'));
    QTest::newRow("no view") << QPointF(990, 490) << 0.0 << gate << QPointF(0, 0) << "right";
    QTest::newRow("room on the right") << QPointF(100, 100) << 0.5 << gate << QPointF(0, 0) << "right";
    // The camera sits at screen pixel 470 of 500. After the 20-pixel icon 10 pixels remain, too
    // few for the name, while the left has 470.
    QTest::newRow("room on the left only") << QPointF(940, 100) << 0.5 << gate << QPointF(0, 0) << "left";
    // At screen pixel 500 the icon would run to 520, so it is moved back by 20.
    QTest::newRow("icon at the right edge") << QPointF(1000, 100) << 0.5 << gate << QPointF(-20, 0) << "left";
    // The position is 245 pixels down, the icon would end at 265 and the room ends at 250, hence
    // the shift of -15.
    QTest::newRow("icon at the bottom edge") << QPointF(100, 490) << 0.5 << gate << QPointF(0, -15) << "right";
    QTest::newRow("room on neither side") << QPointF(500, 100) << 0.5 << longName << QPointF(0, 0) << "cut";
}

// The icon stays inside the room, the name beside it where it fits whole,
// else cut to the roomier side.
void MapViewGeometryTest::namePlacement()
{
    QFETCH(QPointF, pos);
    QFETCH(double, scale);
    QFETCH(QString, name);
    QFETCH(QPointF, iconAt);
    QFETCH(QString, side);
    const QFontMetrics metrics(QApplication::font());
    MapNamePlacement::Room room;
    room.area = QRectF(0, 0, 1000, 500);
    room.scale = scale;
    const MapNamePlacement::Placement placed = MapNamePlacement::place(name, metrics, QSize(20, 20), pos, room);
    // The rectangles are in screen pixels relative to the item's position, so an icon that need
    // not move starts at (0, 0).
    QCOMPARE(placed.iconRect, QRectF(iconAt, QSizeF(20, 20)));
    // Measured from the text actually shown, which is shorter than the name once it has been cut.
    const double width = metrics.horizontalAdvance(placed.shown);
    const QRectF &icon = placed.iconRect;
    if (side == QLatin1String("right")) {
        QCOMPARE(placed.shown, name);
        QCOMPARE(placed.nameRect, QRectF(icon.topRight(), QSizeF(width, 20)));
    } else if (side == QLatin1String("left")) {
        QCOMPARE(placed.shown, name);
        QCOMPARE(placed.nameRect, QRectF(icon.left() - width, icon.top(), width, 20));
    } else {
        // 250 screen pixels left of the icon, 230 right of it.
        QVERIFY(placed.shown.endsWith(QChar(0x2026)));
        QVERIFY(width <= 250);
        // The cut name ends exactly at the icon's left side, so shortening it leaves no gap there.
        QCOMPARE(placed.nameRect.right(), icon.left());
    }
}

QTEST_MAIN(MapViewGeometryTest)
#include "tst_map_view_geometry.moc"
