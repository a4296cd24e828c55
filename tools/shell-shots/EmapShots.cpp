/*
 * Puts a group of channels into CCommon and a floor plan with cameras and zones into the device
 * store, then pictures the e-map page in view mode, in edit mode and with the rotate popup, and
 * last the map dialog. Both planting steps check for existing data, so a repeated call does not
 * add it twice. They run before the page is built, and settle() comes before each save so that
 * pending changes are on screen. A failed save is remembered in ok and does not stop the later
 * pictures.
 */
#include "EmapShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "emap/EMapEditWidget.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EMapMainWidget.h"
#include "emap/MapText.h"
#include "emap/RotateWidget.h"
#include "emap/rkMoveItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// The five channels take consecutive ids from here, 9101 to 9105.
constexpr int FirstChannelId = 9101;
const char *const ChannelNames[] = {"Lobby door", "Office", "Server rack", "Warehouse gate", "Yard"};

void plantChannels(CCommon *bridge)
{
    CHANNEL probe;
    // Finding the first channel is taken to mean that all five and their group are there.
    if (bridge->getChannel(&probe, FirstChannelId))
        return;
    GROUP group;
    group.groupId = 91;
    group.name = QStringLiteral("Head office");
    bridge->addGroup(group);
    for (int i = 0; i < 5; ++i) {
        CHANNEL channel;
        channel.id = FirstChannelId + i;
        channel.channelId = FirstChannelId + i;
        channel.waynum = i + 1;
        channel.myDevice = 1;
        channel.myGroup = group.groupId;
        // The binding id equals the channel's own id, so each channel has a distinct one within
        // the group.
        channel.chanBindId = FirstChannelId + i;
        channel.name = QLatin1String(ChannelNames[i]);
        bridge->addChannel(channel);
        bridge->addChanBindGroup(channel);
    }
}

// A floor plan with five cameras and two hot zones, once per data folder.
void plantMap()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDBInfo all;
    MapDBInfo *maps = nullptr;
    int count = 0;
    store->getMap(all, &maps, count);
    // Only the count matters here, so the rows are freed before the early return as well as on the
    // way to planting.
    SqlDeviceDatabase::freeBuffer(maps, count);
    if (count > 0)
        return;
    const QString picture = QDir::current().absoluteFilePath(QStringLiteral("floorplan.png"));
    // The map rows hold a file path, so the built-in picture is first written to the working
    // directory. The map, both zones and the dialog further down use this same path.
    QImage(QStringLiteral(":/emap/floorplan")).convertToFormat(QImage::Format_RGB32).save(picture, "PNG");
    MapDBInfo map;
    MapText::copy(map.name, QStringLiteral("Head office"));
    MapText::copy(map.url, picture);
    map.parent = 0;
    store->addMap(map);
    // Each row pairs by index with ChannelNames: the third, at 700, 200 with angle 200, is "Server
    // rack" on channel 3.
    const struct { double x, y, angle; } cameras[] = {
        {150, 90, 45}, {460, 80, 90}, {700, 200, 200}, {120, 520, 315}, {720, 420, 270}};
    for (int i = 0; i < 5; ++i) {
        MapDevDBInfo camera;
        MapText::copy(camera.name, QLatin1String(ChannelNames[i]));
        camera.devid = 1;
        camera.chanid = i + 1;
        // The map's id is read after addMap(), so the map has to be stored before its cameras and
        // zones can point to it.
        camera.mapid = map.id;
        camera.posx = cameras[i].x;
        camera.posy = cameras[i].y;
        camera.angle = cameras[i].angle;
        store->addMapDevice(camera);
    }
    // The first entry spells out std::tuple so that the element type can be deduced; the second
    // can then be plain braces.
    for (const auto &[name, x, y] : {std::tuple{"Server room", 760.0, 110.0}, {"Stairs", 560.0, 540.0}}) {
        MapDBInfo zone;
        MapText::copy(zone.name, QLatin1String(name));
        MapText::copy(zone.url, picture);
        // The zones are map rows themselves, hung under the floor plan by its id, while the floor
        // plan has parent 0.
        zone.parent = map.id;
        zone.posx = x;
        zone.posy = y;
        store->addMap(zone);
    }
}

} // namespace

bool renderEmapPage(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    plantChannels(bridge);
    plantMap();

    bool ok = true;
    {
        EMapMainWidget page;
        page.resize(1280, 760);
        page.show();
        settle();
        page.view()->showMap(0, 0, false);
        settle();
        ok = save(&page, QStringLiteral("emap-view")) && ok;

        page.button(EMapMainWidget::EditMode)->click();
        // Index 2 needs at least three cameras on the shown map; plantMap() stores five.
        page.view()->mapScene()->cameras().at(2)->setSelected(true);
        settle();
        ok = save(&page, QStringLiteral("emap-edit")) && ok;

        RotateWidget *rotate = page.view()->mapScene()->cameras().at(2)->openRotatePopup(QPoint(0, 0));
        // The slider is moved before settle(), so the popup and the page behind it have handled
        // the new value when the picture is taken.
        rotate->slider()->setValue(150);
        settle();
        ok = save(rotate, QStringLiteral("emap-rotate")) && ok;
        rotate->cancelButton()->click();
    }
    {
        // This dialog is filled by hand and takes nothing from the page above, which is already
        // destroyed.
        EMapEditWidget dialog;
        dialog.nameEdit()->setText(QStringLiteral("Server room"));
        dialog.pictureEdit()->setText(QDir::current().absoluteFilePath(QStringLiteral("floorplan.png")));
        dialog.describeEdit()->setPlainText(QStringLiteral("Second floor, east wing"));
        dialog.show();
        settle();
        ok = save(&dialog, QStringLiteral("emap-dialog")) && ok;
    }
    return ok;
}
