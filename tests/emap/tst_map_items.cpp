// Camera and hot-zone items: their size with names and turned icons, and the
// rotate popup's preview, Cancel and Save against the stored angle.

#include "emap_fixture.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/RotateWidget.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

// Checks the drawn size of map items and the popup that turns a camera. Most tests put a row
// through the fixture's store and the scene's addDevice(), then compare the item's bounding
// rectangle with one worked out from the application font and the icon. The popup tests move the
// slider, which turns the item at once, and read the store separately to see that the angle is
// written on Save alone. The last test reads the icon's pixels, because a turn is visible only if
// its two ends differ.
class MapItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void turningGrowsToTurnedIcon_data();
    void turningGrowsToTurnedIcon();
    void nameWidensItem_data();
    void nameWidensItem();
    void rotatePopup_data();
    void rotatePopup();
    void rotatePopupLeavesTheCameraInSight_data();
    void rotatePopupLeavesTheCameraInSight();
    void cameraIconReadableAtTwentyPixels();

private:
    rkMoveItem *placeCamera(double angle);

    std::unique_ptr<MapFixture> m_fixture;
    std::unique_ptr<EMapGraphicsScene> m_scene;
    int m_mapId = 0;
};

void MapItemsTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
    m_scene = std::make_unique<EMapGraphicsScene>();
    m_mapId = m_fixture->addMap(QStringLiteral("Site"), 0).id;
}

void MapItemsTest::cleanup()
{
    // The scene and its items go first, while the fixture they were built on still exists.
    m_scene.reset();
    m_fixture.reset();
}

// Stores a camera row on the test's map and returns the item drawn from it. kChannels[1] is the
// channel named "Hall", the text whose width the size test measures.
rkMoveItem *MapItemsTest::placeCamera(double angle)
{
    MapDevDBInfo row = m_fixture->addCamera(m_mapId, MapFixture::kChannels[1], 120, 80, angle);
    return m_scene->addDevice(row);
}

void MapItemsTest::turningGrowsToTurnedIcon_data()
{
    QTest::addColumn<double>("angle");
    QTest::newRow("0") << 0.0;
    QTest::newRow("45") << 45.0;
    QTest::newRow("90") << 90.0;
    QTest::newRow("300") << 300.0;
}

void MapItemsTest::turningGrowsToTurnedIcon()
{
    QFETCH(double, angle);
    rkMoveItem *camera = placeCamera(0);
    const QPixmap icon = QPixmap(QStringLiteral(":/emap/c2")).scaledToWidth(20, Qt::SmoothTransformation);
    // The expected size comes from turning the upright icon once. transformed() enlarges the
    // pixmap to hold the turned corners, so the box grows at 45 degrees and is back to 20 x 20 at
    // 90.
    const QSize turned = icon.transformed(QTransform().rotate(angle), Qt::SmoothTransformation).size();
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Hall"));

    camera->setAngle(angle, false);

    // The name's width is added to that of the turned icon, and the height is the icon's. At 0
    // degrees this is the text width + 20 by 20.
    QCOMPARE(camera->boundingRect(), QRectF(0, 0, textWidth + turned.width(), turned.height()));
    // Turning changes the box but must leave the item's stored corner where it is.
    QCOMPARE(camera->pos(), QPointF(120, 80));
    if (angle == 45)
        QVERIFY(turned.height() > 26); // the turned square's box: 20 * sqrt(2)
}

void MapItemsTest::nameWidensItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("A");
    QTest::newRow("wider than the icon") << QStringLiteral("Loading bay north entrance");
    QTest::newRow("chinese") << QStringLiteral("北门入口摄像机");
}

// Draws a camera and a hot zone from records that are not stored. For a name 100 pixels wide the
// camera must be 120 x 20 and the zone 132 x 32.
void MapItemsTest::nameWidensItem()
{
    QFETCH(QString, name);
    MapDevDBInfo row;
    copyFixedText(row.name, name);
    rkMoveItem *camera = m_scene->addDevice(row);
    MapDBInfo child;
    copyFixedText(child.name, name);
    // Any position but (0, 0), which showMap() takes for a zone that has not been placed yet.
    child.posx = 10;
    child.posy = 10;
    rkHotZoneItem *zone = m_scene->addHotZone(child);
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(name);

    QCOMPARE(camera->boundingRect().width(), qreal(textWidth + 20));
    QCOMPARE(camera->boundingRect().height(), 20.0);
    QCOMPARE(zone->boundingRect(), QRectF(0, 0, textWidth + 32, 32));
}

void MapItemsTest::rotatePopup_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<double>("storedAfter");
    QTest::newRow("cancel keeps the stored angle") << false << 30.0;
    QTest::newRow("save stores the new angle") << true << 200.0;
}

void MapItemsTest::rotatePopup()
{
    QFETCH(bool, save);
    QFETCH(double, storedAfter);
    rkMoveItem *camera = placeCamera(30);
    const QRectF at30 = camera->boundingRect();
    // The popup deletes itself after either button, and QPointer turns null when that happens.
    QPointer<RotateWidget> popup = camera->openRotatePopup(QPoint(10, 10));
    QCOMPARE(popup->slider()->value(), 30);

    popup->slider()->setValue(0);
    QCOMPARE(camera->boundingRect().height(), 20.0); // turned live
    QVERIFY(camera->boundingRect() != at30);
    popup->slider()->setValue(200);
    // The slider now stands at 200 while the row still has 30: the preview must not write.
    QCOMPARE(MapFixture::camerasOf(m_mapId).first().angle, 30.0);

    (save ? popup->saveButton() : popup->cancelButton())->click();
    // Deletion by deleteLater() waits for the event loop, which is not running here, so the
    // pending event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!popup);
    QCOMPARE(camera->info().angle, storedAfter);
    QCOMPARE(MapFixture::camerasOf(m_mapId).first().angle, storedAfter);
    QCOMPARE(camera->pos(), QPointF(120, 80));
    // Cancel has to turn the icon back from 200 to 30 degrees, not merely leave the row alone.
    if (!save)
        QCOMPARE(camera->boundingRect(), at30);
}

void MapItemsTest::rotatePopupLeavesTheCameraInSight_data()
{
    // Where the camera lies on the screen, as shares of its width and height.
    QTest::addColumn<QPointF>("share");
    QTest::newRow("middle") << QPointF(0.5, 0.5);
    QTest::newRow("top left corner") << QPointF(0, 0);
    QTest::newRow("bottom edge") << QPointF(0.5, 0.96);
    QTest::newRow("bottom right corner") << QPointF(0.93, 0.96);
    QTest::newRow("right edge") << QPointF(0.97, 0.5);
}

// The popup opened where the operator clicked the camera stays clear of it,
// whichever way the slider turns it, and inside the screen.
void MapItemsTest::rotatePopupLeavesTheCameraInSight()
{
    QFETCH(QPointF, share);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QGraphicsView view(m_scene.get());
    // Without frame and scroll bars, aligned to the top left and with a scene as large as the
    // view, scene positions equal offsets within the screen area. The shares therefore land where
    // they say.
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), room.size()));
    view.setGeometry(room);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Taking 60 and 20 pixels off first keeps the item's corner inside the area near the far
    // edges. On a width of 1920, a share of 0.97 gives 0.97 * 1860 = 1804.
    MapDevDBInfo row = m_fixture->addCamera(m_mapId, MapFixture::kChannels[1], share.x() * (room.width() - 60),
                                            share.y() * (room.height() - 20));
    rkMoveItem *camera = m_scene->addDevice(row);
    // Worked out anew at each call, because the camera's rectangle changes with every angle.
    const auto onScreen = [&view, camera] {
        const QRect onView = view.mapFromScene(camera->sceneBoundingRect()).boundingRect();
        return QRect(view.viewport()->mapToGlobal(onView.topLeft()), onView.size());
    };
    QPointer<RotateWidget> popup = camera->openRotatePopup(onScreen().center());
    QVERIFY(popup);
    // The slanted angles matter most, as they give the largest box; a popup placed clear of the
    // upright icon could still touch the turned one.
    for (int angle : {0, 45, 90, 135, 200, 315}) {
        popup->slider()->setValue(angle);
        const QRect shown = popup->frameGeometry();
        QVERIFY2(!shown.intersects(onScreen()), qPrintable(QStringLiteral("at %1 degrees").arg(angle)));
        QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("at %1 degrees").arg(angle)));
    }
    popup->cancelButton()->click();
}

void MapItemsTest::cameraIconReadableAtTwentyPixels()
{
    // The lens side must differ from the body side, or a turn would not show.
    const QImage icon = QPixmap(QStringLiteral(":/emap/c2")).toImage();
    // Also keeps the pixel reads below within the image, as a failed comparison leaves the test
    // here.
    QCOMPARE(icon.size(), QSize(20, 20));
    int opaqueLeft = 0;
    int opaqueRight = 0;
    for (int y = 0; y < 20; ++y) {
        // Each comparison adds 0 or 1, so this counts the pixels more than half opaque in the
        // column one in from the left edge; the next line does the same one in from the right.
        opaqueLeft += qAlpha(icon.pixel(1, y)) > 128;
        opaqueRight += qAlpha(icon.pixel(18, y)) > 128;
    }
    QVERIFY2(opaqueRight > opaqueLeft, "the lens end is taller than the back of the camera");
}

QTEST_MAIN(MapItemsTest)
#include "tst_map_items.moc"
