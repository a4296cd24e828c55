/*
 * Times how long the map scene takes to build and paint one large map, against a plain graphics
 * scene fed the same data. Setup writes a floor plan to disk and the map, zone and camera rows to
 * the device database; after that both sides depend only on that file, those rows and map.id.
 * Building comes first because the paint rounds draw whatever the last build left in the two
 * scenes. Between the two stages the item counts and picture size are compared, and a mismatch
 * ends the run with a failure instead of figures.
 */
#include "Benchmark.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlDeviceDatabase.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/MapText.h"
#include "emap/rkMoveItem.h"
#include "widgets/WidgetSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

// Showing a large map: a picture of 8192 x 6144 pixels with 500 cameras at
// various angles and 20 hot zones in "Source.db". The scene reads the rows, makes
// its items and the picture; the baseline reads the same rows by a bare query
// into a bare QGraphicsScene with the same picture, one pixmap item (turned) and
// one text item per camera and hot zone. Both are then rendered fitted into a
// 1920 x 1080 image. The two sides alternate, five rounds each after a warm-up
// round, and print medians.
static int emapScene(QTextStream &out)
{
    const int cameras = bench::sized(500, 100);
    const int hotZones = 20;
    const QSize pictureSize(bench::sized(8192, 2048), bench::sized(6144, 1536));
    const int buildRounds = bench::sized(5, 1);
    const int paintRounds = bench::sized(20, 1);
    initWidgetResources();
    CCommon::Instance()->setTeardownPause([](int) {});

    QImage floorPlan(pictureSize, QImage::Format_RGB32);
    floorPlan.fill(QColor(236, 240, 244));
    {
        // The inner block ends the painter before the image is saved and then replaced; a QImage
        // must not be reassigned while a painter is still active on it.
        QPainter painter(&floorPlan);
        painter.setPen(QPen(QColor(52, 80, 110), 12));
        for (int x = 0; x < pictureSize.width(); x += 512)
            painter.drawLine(x, 0, x, pictureSize.height());
        for (int y = 0; y < pictureSize.height(); y += 512)
            painter.drawLine(0, y, pictureSize.width(), y);
    }
    const QString picturePath = QDir::current().filePath(QStringLiteral("floor.png"));
    floorPlan.save(picturePath, "PNG", 90);
    // Drops the pixels, 8192 x 6144 x 4 bytes or 192 MiB at full size, before timing starts. From
    // here on the picture exists only as the file.
    floorPlan = QImage();

    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDBInfo map;
    MapText::copy(map.name, QStringLiteral("Campus"));
    MapText::copy(map.url, picturePath);
    map.parent = 0;
    // The parent map is stored before anything else because map.id is used from here on as the
    // zones' parent and the cameras' mapid.
    store->addMap(map);
    // One transaction spans all zone and camera inserts, 520 at full size, so that SQLite need not
    // commit each row by itself.
    store->database().transaction();
    for (int i = 0; i < hotZones; ++i) {
        MapDBInfo child;
        MapText::copy(child.name, QStringLiteral("Building %1").arg(i + 1));
        child.parent = map.id;
        // Zones fill a grid of five columns and four rows: i = 7 gives column 2, row 1, so x =
        // 3200 and y = 1600.
        child.posx = 200 + (i % 5) * 1500;
        child.posy = 200 + (i / 5) * 1400;
        store->addMap(child);
    }
    for (int i = 0; i < cameras; ++i) {
        MapDevDBInfo camera;
        MapText::copy(camera.name, QStringLiteral("Camera %1").arg(i + 1));
        // Sixteen channels go to each device, both numbered from 1: i = 17 becomes device 2,
        // channel 2.
        camera.devid = 1 + i / 16;
        camera.chanid = 1 + i % 16;
        camera.mapid = map.id;
        // The multipliers scatter the cameras the same way on every run, and the modulus keeps
        // positions short of the right and bottom edges. At full size i = 11 gives x = 8767 % 8092
        // = 675, y = 5093 and angle 407 % 360 = 47.
        camera.posx = (i * 797) % (pictureSize.width() - 100);
        camera.posy = (i * 463) % (pictureSize.height() - 40);
        camera.angle = (i * 37) % 360;
        store->addMapDevice(camera);
    }
    store->database().commit();

    const auto median = &bench::median;
    // Loaded once outside the timed part; the bare scene's items share this pixmap data.
    const QPixmap icon = QPixmap(QStringLiteral(":/emap/c2"));
    const QPixmap zoneIcon = QPixmap(QStringLiteral(":/common/map-hotzone"));

    auto buildBare = [&](QGraphicsScene &scene) {
        scene.clear();
        const QPixmap picture(picturePath);
        scene.addPixmap(picture);
        // A fixed rectangle keeps turned icons and labels that reach past the picture from
        // enlarging the area that is rendered later.
        scene.setSceneRect(QRectF(QPointF(0, 0), picture.size()));
        QSqlQuery zones(store->database());
        zones.exec(QStringLiteral("select name, posx, posy from table_emap where parent=%1").arg(map.id));
        // Counts database rows, not graphics items: each row adds two items here, an icon and a
        // label.
        int rows = 0;
        while (zones.next()) {
            QGraphicsPixmapItem *item = scene.addPixmap(zoneIcon);
            item->setPos(zones.value(1).toDouble(), zones.value(2).toDouble());
            QGraphicsSimpleTextItem *text = scene.addSimpleText(zones.value(0).toString());
            text->setPos(item->pos() + QPointF(zoneIcon.width(), 0));
            ++rows;
        }
        QSqlQuery placed(store->database());
        placed.exec(QStringLiteral("select name, posx, posy, angle from table_emap_device where mapid=%1").arg(map.id));
        while (placed.next()) {
            QGraphicsPixmapItem *item = scene.addPixmap(icon);
            item->setPos(placed.value(1).toDouble(), placed.value(2).toDouble());
            // Rotation turns the icon about its own origin, the top left corner by default. The
            // label is a separate item, so it stays upright.
            item->setRotation(placed.value(3).toDouble());
            QGraphicsSimpleTextItem *text = scene.addSimpleText(placed.value(0).toString());
            text->setPos(item->pos() + QPointF(icon.width(), 0));
            ++rows;
        }
        return rows;
    };

    QGraphicsScene bareScene;
    EMapGraphicsScene mapScene;
    std::vector<double> bareBuild, sceneBuild;
    int bareRows = 0;
    for (int round = 0; round < buildRounds + 1; ++round) {
        const double bareMs = bench::timeMs([&] { bareRows = buildBare(bareScene); });
        // The map scene deletes the items it replaces later: that clearing is
        // timed here as the bare scene's clear() is above.
        const double sceneMs = bench::timeMs([&] {
            mapScene.showMap(map);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        if (round == 0)
            continue; // warm-up: file cache and picture plug-in
        bareBuild.push_back(bareMs);
        sceneBuild.push_back(sceneMs);
    }
    // One item is taken off for the picture. The check below therefore holds only if the map scene
    // makes exactly one item per row, 520 at full size, with no child items, which items() would
    // list too.
    const int sceneRows = mapScene.items().size() - 1;
    if (bareRows != cameras + hotZones || sceneRows != bareRows || mapScene.picture().size() != pictureSize) {
        return bench::fail(out, QStringLiteral("the scenes differ: bare %1 items, map %2").arg(bareRows).arg(sceneRows));
    }

    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    auto render = [&](QGraphicsScene &scene) {
        target.fill(Qt::white);
        QPainter painter(&target);
        // The smaller scale wins: 8192 x 6144 is limited by height, 1080 / 6144, and covers 1440 x
        // 1080 of the target.
        scene.render(&painter, QRectF(target.rect()), scene.sceneRect(), Qt::KeepAspectRatio);
    };
    std::vector<double> barePaint, scenePaint;
    for (int round = 0; round < paintRounds + 1; ++round) {
        const double bareMs = bench::timeMs([&] { render(bareScene); });
        const double sceneMs = bench::timeMs([&] { render(mapScene); });
        if (round == 0)
            continue;
        barePaint.push_back(bareMs);
        scenePaint.push_back(sceneMs);
    }

    bench::print(out, "cameras", cameras);
    bench::print(out, "hot_zones", hotZones);
    bench::print(out, "scene_build_ms", median(sceneBuild));
    bench::print(out, "bare_build_ms", median(bareBuild));
    // A ratio of the two medians, not a median of per-round ratios; above 1 the map scene is the
    // slower side.
    bench::print(out, "build_ratio", median(sceneBuild) / median(bareBuild));
    bench::print(out, "paint_ms", median(scenePaint));
    bench::print(out, "bare_paint_ms", median(barePaint));
    bench::print(out, "paint_ratio", median(scenePaint) / median(barePaint));

    SqlDeviceDatabase::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    return 0;
}

TALVEX_BENCHMARK("emap", "a map of 8192 x 6144 pixels with 500 cameras and 20 hot zones: build and paint",
                 emapScene);
