#pragma once
// The installation in memory: devices with their login status, channels, groups
// and the placements of channels into groups. Filled from "Source.db" at start-up
// and kept in step by the pages that change the installation; it never writes
// back. Each list has its own lock; the device and channel locks are recursive.

#include "core/C_Channel.h"
#include "core/C_Device.h"
#include "core/C_Group.h"
#include "core/ModelList.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>

class DeviceModel
{
public:
    using DeviceList = ModelList<C_Device, QRecursiveMutex>;
    using ChannelList = ModelList<C_Channel, QRecursiveMutex>;
    using GroupList = ModelList<C_Group, QMutex>;
    using BindingList = ModelList<C_Channel, QMutex>;

    void addDevice(const DEVICE &device);
    void addChannel(const CHANNEL &channel);
    void addChanBindGroup(const CHANNEL &binding);
    void addGroup(const GROUP &group);

    void removeDevice(int deviceId);
    void removeChannelsOfDevice(int deviceId);
    void removeChanBindGroup(int channelId, int groupId);
    void removeChanBindGroupOfDevice(int deviceId);
    void removeChanBindGroupOfGroup(int groupId);
    void removeGroup(int groupId);
    void removeGroupByName(const QString &name);
    // Devices and channels that named the group name none.
    void clearGroupOfMembers(int groupId);
    // One channel entry and every group binding of it.
    void removeChannel(int channelId);
    // Several devices with their channels and the channels' group bindings, one pass over each list.
    void removeDevicesWithChannels(const QSet<int> &deviceIds);

    bool getDevice(DEVICE *out, int deviceId) const;
    bool getDeviceByAddress(DEVICE *out, const QString &ip, int port) const;
    bool getDeviceByName(DEVICE *out, const QString &name) const;
    bool getDeviceByNameNoCase(DEVICE *out, const QString &name) const;
    bool getChannel(CHANNEL *out, int channelId) const;
    bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const;
    bool getGroup(GROUP *out, int groupId) const;
    bool getGroupByName(GROUP *out, const QString &name) const;

    void getChannelsOfDevice(QList<CHANNEL> &channels, int deviceId) const;
    void getChannelsOfGroup(QList<CHANNEL> &channels, int groupId) const;
    void getChannelsOfGroups(QList<CHANNEL> &channels, const QSet<int> &groupIds) const;
    int getChannelWaynum(int channelId) const;
    int getChannelId(int deviceId, int waynum) const;
    int getDeviceIdByIp(const QString &ip) const;
    QString getDeviceName(int deviceId) const;
    int getMaxDeviceId() const;
    int getMaxChannelId() const;
    int getMaxGroupId() const;
    int getMaxChanBindId() const;
    bool isGroupEmpty(int groupId) const;
    // Channels of devices whose manufacturer code is 3.
    int getNorekChannelCount() const;
    // Every device whose style is not the encoder style "1".
    void getDecoderList(QList<DEVICE> &decoders) const;

    // Every field but manufactory; the status stays. False when no device matched.
    bool modifyDevice(int deviceId, const DEVICE &device);
    bool modifyChannel(int channelId, const CHANNEL &channel);
    // Renames every group binding of the channel; false when there are no bindings at all.
    bool renameChannelBindings(int channelId, const QString &name);
    // The first group with the id takes the record's fields.
    void modifyGroupEntry(int groupId, const GROUP &group);

    bool setDeviceStatus(int deviceId, int32_t status);
    int32_t getDeviceStatus(int deviceId) const;
    void setAllDeviceStatus(int32_t status);

    // Exchanges a whole list for freshly loaded entries (each carrying one reference).
    void replaceDevices(const QList<C_Device *> &devices) { m_devices.replaceAll(devices); }
    void replaceChannels(const QList<C_Channel *> &channels) { m_channels.replaceAll(channels); }
    void replaceGroups(const QList<C_Group *> &groups) { m_groups.replaceAll(groups); }
    void replaceBindings(const QList<C_Channel *> &bindings) { m_bindings.replaceAll(bindings); }

    DeviceList &devices() { return m_devices; }
    const DeviceList &devices() const { return m_devices; }
    ChannelList &channels() { return m_channels; }
    GroupList &groups() { return m_groups; }
    BindingList &bindings() { return m_bindings; }

private:
    DeviceList m_devices;
    ChannelList m_channels;
    GroupList m_groups;
    BindingList m_bindings;
};
