/*
 * Deletes a batch of devices in a fixed order. The known devices are copied and the groups to go
 * with them are worked out while the model still holds everything. Source.db is written next and
 * decides whether the rest happens; failures in the two later stores are only logged. Sessions are
 * then closed, the model is emptied of the devices and groups, and the signals go out last, so
 * that listeners find the model already changed.
 */
#include "resource/DeviceDeletion.h"

#include "core/CCommon.h"
#include "core/DeviceRemovals.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "resource/ResourceLogging.h"
#include "widgets/YMessageBox.h"

#include <QCoreApplication>
#include <QSet>

namespace DeviceDeletion {

namespace {

// The groups that only the deleted devices' channels are bound in.
QList<int> ownGroups(const CCommon &bridge, const QList<DEVICE> &devices, const QSet<int> &deleted)
{
    QList<int> candidates;
    for (const DEVICE &device : devices) {
        GROUP group;
        // Devices sharing a group add it once, and a group the bridge does not know is left out.
        if (device.myGroup > 0 && !candidates.contains(device.myGroup) && bridge.getGroup(&group, device.myGroup))
            candidates.append(device.myGroup);
    }
    QList<CHANNEL> bound;
    bridge.getChannelsOfGroups(bound, QSet<int>(candidates.begin(), candidates.end()));
    QSet<int> holdingOthers;
    // One binding of a device that stays is enough to keep the group. When devices 3 and 5 are
    // deleted and group 7 also binds a channel of device 8, group 7 stays. A candidate with no
    // bindings at all goes.
    for (const CHANNEL &binding : bound) {
        if (!deleted.contains(binding.myDevice))
            holdingOthers.insert(binding.myGroup);
    }
    QList<int> groups;
    for (int group : candidates) {
        if (!holdingOthers.contains(group))
            groups.append(group);
    }
    return groups;
}

} // namespace

void warnOfDoorsLeftOn(QWidget *parent, const QStringList &deviceNames)
{
    if (deviceNames.isEmpty())
        return;
    QStringList quoted;
    for (const QString &name : deviceNames)
        quoted << QStringLiteral("\"%1\"").arg(name);
    const QString text =
        QCoreApplication::translate("DeviceDeletion",
                                    "The door output of %1 may still be on: this client cannot make sure the device "
                                    "heard it switched off, and can no longer reach it. Check the door at the "
                                    "device. Should the device be added again, it is switched off at its login.")
            .arg(quoted.join(QStringLiteral(", ")));
    YMessageBox::showMessage(parent, QCoreApplication::translate("DeviceDeletion", "Door may be open"), text,
                             YMessageBox::Ok);
}

bool deleteDevices(const QList<int> &deviceIds, QStringList *doorsLeftOn)
{
    CCommon *bridge = CCommon::Instance();
    QList<DEVICE> devices;
    QList<int> ids;
    QSet<int> deleted;
    for (int id : deviceIds) {
        DEVICE device;
        // Unknown and repeated ids are dropped here. The records are copied because the logout and
        // the door warning need address and name after the store has deleted the device.
        if (!deleted.contains(id) && bridge->getDevice(&device, id)) {
            devices.append(device);
            ids.append(id);
            deleted.insert(id);
        }
    }
    // Nothing known to delete counts as success, and no store is opened.
    if (devices.isEmpty())
        return true;
    // Has to come before the model is changed, since it reads the bindings from there.
    const QList<int> groups = ownGroups(*bridge, devices, deleted);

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
    // A failure cannot turn the result to false any more: Source.db has already let the devices
    // go, and false promises that nothing changed.
    if (!planView.deleteChannelBindByDevices(ids))
        qCWarning(lcResource) << "view-plan windows of devices" << ids << "were not cleared";
    planView.disconnectSqlite();
    PresetPointDatabase presets;
    presets.connectSqlite();
    if (!presets.deleteDevicesPresets(ids))
        qCWarning(lcResource) << "presets of devices" << ids << "were not deleted";
    presets.disconnectSqlite();

    for (const DEVICE &device : devices) {
        // Local copies, because logoutDevice takes pointers and the record is const.
        int style = device.style.toInt();
        int port = device.port;
        bridge->logoutDevice(&style, &port, device.ip, QString::number(device.deviceId), CCommon::Openings::Cut);
        // Asked after the logout, so the answer includes whatever the logout itself changed.
        // Without a list from the caller the names are not collected.
        if (!bridge->outputsLeftOn(QString::number(device.deviceId)).isEmpty() && doorsLeftOn)
            doorsLeftOn->append(device.name);
        bridge->removeDeviceFromPlanViews(device.deviceId);
    }
    bridge->removeDevicesWithChannels(deleted);
    for (int group : groups) {
        // The bindings are removed first, while their group still exists in the model.
        bridge->removeChanBindGroupOfGroup(group);
        bridge->removeGroup(group);
    }
    // Sent once for the whole batch, while the signal below goes out once for each id: three
    // devices give one of these and three of those.
    emit DeviceRemovals::instance()->devicesRemoved(ids);
    for (int id : ids)
        emit bridge->signalDeleteDevice(id);
    for (int group : groups)
        emit bridge->signalDeleteGroup(group);
    return true;
}

} // namespace DeviceDeletion
