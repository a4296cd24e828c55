#pragma once
// Writes that touch more than one row of the map tables, each in one transaction.

#include <QList>

namespace MapTreeStore {

// The map and every map below it, the map first, then level by level.
QList<int> subtree(int mapId);
// Deletes the map, the hot-zone maps below it at any depth and every camera on
// any of them.
bool deleteMapTree(int mapId);
// Deletes the cameras of a device on every map.
bool deleteDeviceCameras(int deviceId);
// Deletes the cameras of every device in the list, on every map.
bool deleteDevicesCameras(const QList<int> &deviceIds);

} // namespace MapTreeStore
