#pragma once
// The writing side of "Source.db": devices, channel groups, channels and the
// channels placed into groups. Connected around each user action; every write
// reports whether it was stored, and a write of several statements is stored
// whole or not at all.

#include "db/SharedConnection.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QPair>
#include <QString>

// One device with everything that changes beside it, stored as one piece.
struct DeviceWrite
{
    DEVICE device;
    QList<GROUP> newGroups;          // inserted first
    QList<GROUP> renamedGroups;      // rewritten by their groupId
    QList<CHANNEL> addedChannels;    // each with its binding when its myGroup is not 0
    QList<CHANNEL> changedChannels;  // rewritten by channelId; their bindings take the new name
    QList<int> removedChannelIds;    // channel rows and every binding of them
    QList<CHANNEL> addedBindings;
    QList<QPair<int, int>> removedBindings;  // (channelId, groupId)
};

// One channel group with its binding changes, stored as one piece.
struct GroupWrite
{
    GROUP group;
    bool newGroup = false;                // inserted; otherwise rewritten when renamed
    bool renamed = false;
    QList<CHANNEL> addedBindings;         // each carries its chanBindId and the group in myGroup
    QList<int> removedChannelIds;         // bindings of these channels into the group
    QList<CHANNEL> renamedChannels;       // ChannelTable rows rewritten; bindings take the new name
};

class SourceDatabase
{
public:
    SourceDatabase();

    // False when this object is already connected. True otherwise, also when
    // the file could not be opened (every write then fails).
    bool connectSqlite();
    void disconnectSqlite();
    bool createTable();

    bool addGroup(const GROUP &group);
    bool addDevice(const DEVICE &device);
    bool addChannel(const CHANNEL &channel);
    // Writes nothing (and succeeds) for a channel in no group (myGroup 0).
    bool addChanBindGroup(const CHANNEL &channel);

    bool modifyGroup(int groupId, const GROUP &group);
    // Keeps the stored id, deviceId, manufactory and vedioChannelNum.
    bool modifyDevice(int deviceId, const DEVICE &device);
    bool modifyChannel(int channelId, const CHANNEL &channel);
    bool moveChannelToGroup(int channelId, int groupId);
    bool modifyChanBindGroupName(int channelId, const QString &name);

    // The group row and the bindings into it.
    bool deleteGroup(int groupId);
    // The device row, its channels and their group bindings.
    bool deleteDevice(int deviceId);
    // The device's channels and their group bindings; the device row stays.
    bool deleteChannelByDevice(int deviceId);
    bool deleteChanBindGroupByGroup(int groupId);
    bool deleteChanBindGroupChannel(int channelId, int groupId);

    // A new device with its new groups, channels and bindings.
    bool addDeviceWithChannels(const DeviceWrite &write);
    // The device row rewritten (see modifyDevice) with its group and channel changes.
    bool modifyDeviceWithChannels(const DeviceWrite &write);
    // Several new devices with their new groups, channels and bindings, in one piece.
    bool addDevicesWithChannels(const QList<DeviceWrite> &writes);
    // Several devices rewritten as modifyDeviceWithChannels does, in one piece.
    bool modifyDevicesWithChannels(const QList<DeviceWrite> &writes);
    bool writeGroup(const GroupWrite &write);
    // The group row and its bindings; devices and channels that named it name no group.
    bool deleteGroupAndMembership(int groupId);
    // The devices (rows, channels, bindings) and the groups, in one piece.
    bool deleteDevicesWithGroups(const QList<int> &deviceIds, const QList<int> &groupIds);

private:
    bool writeDeviceChanges(const DeviceWrite &write);

    SharedConnection m_connection;
};
