#include "emap/MapTreeStore.h"

#include "emap/EmapLogging.h"

#include "db/SqlDeviceDatabase.h"

#include <QSet>

namespace MapTreeStore {

QList<int> subtree(int mapId)
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    QList<int> ids{mapId};
    QSet<int> seen{mapId};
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
    const QList<int> ids = subtree(mapId);
    QSqlDatabase database = store->database();
    database.transaction();
    bool ok = true;
    for (int id : ids) {
        MapDBInfo map;
        map.id = id;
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

} // namespace MapTreeStore
