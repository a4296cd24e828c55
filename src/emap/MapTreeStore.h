#pragma once
// Writes that touch more than one row of the map tables, each in one
// transaction, and the channel names the cameras take from the channel model.

#include <QList>
#include <QString>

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

// The name the channel model gives the channel of a camera (its devid and
// chanid), as a camera's row holds it; false when the model has no such channel.
bool channelName(int devid, int chanid, QString *name);
// Gives every camera whose channel has another name in the model that name in
// its row; cameras of channels the model no longer has keep theirs. False when
// a write failed (nothing is then written).
bool followChannelNames();

} // namespace MapTreeStore
