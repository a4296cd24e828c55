/*
 * Changes map and camera rows in groups that succeed or fail together. A writing function opens a
 * transaction, runs its statements while gathering failures in one flag, then commits or rolls
 * back. subtree() supplies the ids for deleting maps, and asStored() makes names from the channel
 * model comparable with those in camera rows.
 */
#include "emap/MapTreeStore.h"

#include "emap/EmapLogging.h"
#include "emap/MapText.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"

#include <QHash>
#include <QPair>
#include <QSet>

namespace MapTreeStore {

QList<int> subtree(int mapId)
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    QList<int> ids{mapId};
    QSet<int> seen{mapId};
    // The list is also the queue: ids appended in the loop are visited later, which gives the
    // level order. If 1 holds 2 and 3, and 2 holds 4, the result is 1, 2, 3, 4.
    for (int next = 0; next < ids.size(); ++next) {
        MapDBInfo filter;
        filter.parent = ids.at(next);
        MapDBInfo *children = nullptr;
        int count = 0;
        store->getMap(filter, &children, count);
        for (int i = 0; i < count; ++i) {
            // A damaged table could hold a loop; each map is visited once.
            if (!seen.contains(children[i].id)) {
                seen.insert(children[i].id);
                ids.append(children[i].id);
            }
        }
        SqlDeviceDatabase::freeBuffer(children, count);
    }
    return ids;
}

bool deleteMapTree(int mapId)
{
    if (mapId <= 0)
        return false;
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    // Collected before any delete, because the walk finds children through their rows, which are
    // gone afterwards.
    const QList<int> ids = subtree(mapId);
    QSqlDatabase database = store->database();
    database.transaction();
    bool ok = true;
    for (int id : ids) {
        MapDBInfo map;
        map.id = id;
        // The call stands before ok, so it still runs after an earlier failure.
        ok = store->deleteMap(map) && ok;
        MapDevDBInfo cameras;
        cameras.mapid = id;
        ok = store->deleteMapDevice(cameras) && ok;
    }
    if (!ok) {
        database.rollback();
        qCWarning(lcEmap) << "map" << mapId << "was not deleted";
        return false;
    }
    return database.commit();
}

bool deleteDeviceCameras(int deviceId)
{
    if (deviceId <= 0)
        return false;
    return deleteDevicesCameras({deviceId});
}

bool deleteDevicesCameras(const QList<int> &deviceIds)
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    QSqlDatabase database = store->database();
    database.transaction();
    bool ok = true;
    for (int deviceId : deviceIds) {
        // An id of zero or less is skipped, not counted as a failure, so the other devices are
        // still handled.
        if (deviceId <= 0)
            continue;
        MapDevDBInfo filter;
        filter.devid = deviceId;
        ok = store->deleteMapDevice(filter) && ok;
    }
    if (!ok) {
        database.rollback();
        qCWarning(lcEmap) << "cameras of devices" << deviceIds << "were not deleted";
        return false;
    }
    return database.commit();
}

namespace {

// Passes a name through a row's fixed buffer and back, so that it is cut as a stored one is.
// Without this, a name too long for the buffer would differ from its own row at every comparison
// and be written again each time.
QString asStored(const QString &name)
{
    MapDevDBInfo row;
    MapText::copy(row.name, name);
    return MapText::read(row.name);
}

} // namespace

bool channelName(int devid, int chanid, QString *name)
{
    CHANNEL channel;
    if (!CCommon::Instance()->getChannelByWaynum(&channel, devid, chanid))
        return false;
    *name = asStored(channel.name);
    return true;
}

// Reads the placed cameras, gathers the channels whose names differ, then writes. The changes are
// keyed by device and channel, so a channel placed on five maps causes one rename call.
bool followChannelNames()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDevDBInfo *placed = nullptr;
    const int count = store->getMapDevice(-1, &placed);
    // The model's names of the devices with cameras, each device read once.
    QHash<int, QHash<int, QString>> names;
    QHash<QPair<int, int>, QString> renamed;
    for (int i = 0; i < count; ++i) {
        const MapDevDBInfo &camera = placed[i];
        if (!names.contains(camera.devid)) {
            QList<CHANNEL> channels;
            CCommon::Instance()->getChannelsOfDevice(channels, camera.devid);
            // operator[] makes an entry even for a device without channels, so that device is not
            // asked for again.
            QHash<int, QString> &ofDevice = names[camera.devid];
            for (const CHANNEL &channel : qAsConst(channels))
                ofDevice.insert(channel.waynum, asStored(channel.name));
        }
        const QHash<int, QString> &ofDevice = names[camera.devid];
        const auto name = ofDevice.constFind(camera.chanid);
        if (name != ofDevice.cend() && *name != MapText::read(camera.name))
            renamed.insert({camera.devid, camera.chanid}, *name);
    }
    SqlDeviceDatabase::freeBuffer(placed, count);
    if (renamed.isEmpty())
        return true;
    QSqlDatabase database = store->database();
    database.transaction();
    bool ok = true;
    for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
        ok = store->renameMapDevices(it.key().first, it.key().second, it.value()) && ok;
    if (!ok) {
        database.rollback();
        qCWarning(lcEmap) << "the cameras of renamed channels were not renamed";
        return false;
    }
    return database.commit();
}

} // namespace MapTreeStore
