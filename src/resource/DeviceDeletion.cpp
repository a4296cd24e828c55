#include "resource/DeviceDeletion.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "resource/ResourceLogging.h"

#include <QSet>

namespace DeviceDeletion {

namespace {

// The groups that only the deleted devices' channels are bound in.
QList<int> ownGroups(const CCommon &bridge, const QList<DEVICE> &devices)
{
    QSet<int> deleted;
    for (const DEVICE &device : devices)
        deleted.insert(device.deviceId);
    QList<int> groups;
    for (const DEVICE &device : devices) {
        GROUP group;
        if (device.myGroup <= 0 || groups.contains(device.myGroup) || !bridge.getGroup(&group, device.myGroup))
            continue;
        QList<CHANNEL> bound;
        bridge.getChannelsOfGroup(bound, device.myGroup);
        const bool holdsOthers = std::any_of(bound.begin(), bound.end(),
                                             [&](const CHANNEL &c) { return !deleted.contains(c.myDevice); });
        if (!holdsOthers)
            groups.append(device.myGroup);
    }
    return groups;
}

} // namespace

bool deleteDevices(const QList<int> &deviceIds)
{
    CCommon *bridge = CCommon::Instance();
    QList<DEVICE> devices;
    QList<int> ids;
    for (int id : deviceIds) {
        DEVICE device;
        if (!ids.contains(id) && bridge->getDevice(&device, id)) {
            devices.append(device);
            ids.append(id);
        }
    }
    if (devices.isEmpty())
        return true;
    const QList<int> groups = ownGroups(*bridge, devices);

    SourceDatabase source;
    source.connectSqlite();
    const bool stored = source.deleteDevicesWithGroups(ids, groups);
    source.disconnectSqlite();
    if (!stored) {
        qCWarning(lcResource) << "devices" << ids << "were not deleted";
        return false;
    }
    PlanViewDatabase planView;
    planView.connectSqlite();
    if (!planView.deleteChannelBindByDevices(ids))
        qCWarning(lcResource) << "view-plan windows of devices" << ids << "were not cleared";
    planView.disconnectSqlite();
    PresetPointDatabase presets;
    presets.connectSqlite();
    if (!presets.deleteDevicesPresets(ids))
        qCWarning(lcResource) << "presets of devices" << ids << "were not deleted";
    presets.disconnectSqlite();

    for (const DEVICE &device : devices) {
        int style = device.style.toInt();
        int port = device.port;
        bridge->logoutDevice(&style, &port, device.ip, QString::number(device.deviceId));
        bridge->removeDevice(device.deviceId);
        bridge->removeChannelsOfDevice(device.deviceId);
        bridge->removeChanBindGroupOfDevice(device.deviceId);
        bridge->removeDeviceFromPlanViews(device.deviceId);
    }
    for (int group : groups) {
        bridge->removeChanBindGroupOfGroup(group);
        bridge->removeGroup(group);
    }
    for (int id : ids)
        emit bridge->signalDeleteDevice(id);
    for (int group : groups)
        emit bridge->signalDeleteGroup(group);
    return true;
}

} // namespace DeviceDeletion
