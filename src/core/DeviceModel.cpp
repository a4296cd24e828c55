/*
 * Answers lookups and applies edits on four lists: devices, channels, groups and the placements of
 * channels into groups. Lookups pass a test and an action to withFirst(), and the action copies
 * the record or field out, so callers of these functions work on copies, not on entries. The lists
 * refer to each other only by number, so removing or renumbering an entry in one leaves the others
 * as they are unless the function visits them too.
 */
#include "core/DeviceModel.h"

#include "core/CoreLogging.h"

#include <algorithm>

namespace {

// Starts from 0, so an empty list gives 0 and negative numbers never win; 4, 9 and 7 give 9. The
// callback must return int, or std::max cannot settle on one type.
template <typename List, typename Number>
int largest(const List &list, Number number)
{
    int value = 0;
    list.forEach([&](const auto &entry) { value = std::max(value, number(entry)); });
    return value;
}

} // namespace

void DeviceModel::addDevice(const DEVICE &device)
{
    // The new entry starts with status kStatusOffline, whatever the device is doing.
    m_devices.append(new C_Device(device));
}

void DeviceModel::addChannel(const CHANNEL &channel)
{
    m_channels.append(new C_Channel(channel));
}

void DeviceModel::addChanBindGroup(const CHANNEL &binding)
{
    m_bindings.append(new C_Channel(binding));
}

void DeviceModel::addGroup(const GROUP &group)
{
    m_groups.append(new C_Group(group));
}

void DeviceModel::removeDevice(int deviceId)
{
    // Takes out the device entry alone; its channels and placements stay until
    // removeChannelsOfDevice() and removeChanBindGroupOfDevice() are called.
    m_devices.removeFirst([&](const C_Device &d) { return d.deviceId == deviceId; });
}

void DeviceModel::removeChannelsOfDevice(int deviceId)
{
    m_channels.removeAll([&](const C_Channel &c) { return c.myDevice == deviceId; });
}

void DeviceModel::removeChanBindGroup(int channelId, int groupId)
{
    // Both numbers must match, so the channel keeps its placements in other groups.
    m_bindings.removeAll([&](const C_Channel &c) { return c.channelId == channelId && c.myGroup == groupId; });
}

void DeviceModel::removeChanBindGroupOfDevice(int deviceId)
{
    // Matches the device number held in the placement itself, so it works whether or not the
    // channel entries are already gone.
    m_bindings.removeAll([&](const C_Channel &c) { return c.myDevice == deviceId; });
}

void DeviceModel::removeChanBindGroupOfGroup(int groupId)
{
    m_bindings.removeAll([&](const C_Channel &c) { return c.myGroup == groupId; });
}

void DeviceModel::removeGroup(int groupId)
{
    // Placements and members go on naming this group until removeChanBindGroupOfGroup() and
    // clearGroupOfMembers() deal with them.
    m_groups.removeFirst([&](const C_Group &g) { return g.groupId == groupId; });
}

void DeviceModel::removeGroupByName(const QString &name)
{
    // The comparison is case sensitive, and of several groups with the name only one goes.
    m_groups.removeFirst([&](const C_Group &g) { return g.name == name; });
}

bool DeviceModel::getDevice(DEVICE *out, int deviceId) const
{
    // A number of 0 or below counts as not found without a search, and out keeps its contents.
    if (!out || deviceId <= 0)
        return false;
    return m_devices.withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                               [&](const C_Device &d) { *out = d.record(); });
}

bool DeviceModel::getDeviceByAddress(DEVICE *out, const QString &ip, int port) const
{
    if (!out || port <= 0)
        return false;
    // The address is compared as text, so two spellings of the same address do not match.
    return m_devices.withFirst([&](const C_Device &d) { return d.ip == ip && d.port == port; },
                               [&](const C_Device &d) { *out = d.record(); });
}

bool DeviceModel::getDeviceByName(DEVICE *out, const QString &name) const
{
    if (!out)
        return false;
    return m_devices.withFirst([&](const C_Device &d) { return d.name == name; },
                               [&](const C_Device &d) { *out = d.record(); });
}

bool DeviceModel::getDeviceByNameNoCase(DEVICE *out, const QString &name) const
{
    if (!out)
        return false;
    // Converted once here instead of again for every entry compared.
    const QString upper = name.toUpper();
    return m_devices.withFirst([&](const C_Device &d) { return d.name.toUpper() == upper; },
                               [&](const C_Device &d) { *out = d.record(); });
}

bool DeviceModel::getChannel(CHANNEL *out, int channelId) const
{
    if (!out)
        return false;
    return m_channels.withFirst([&](const C_Channel &c) { return c.channelId == channelId; },
                                [&](const C_Channel &c) {
                                    // Copying the record would overwrite the caller's placement
                                    // number, so it is saved and put back: a caller holding
                                    // placement 12 can refresh the channel's fields and still has
                                    // 12. Hence out->chanBindId must hold a meaningful value
                                    // before the call.
                                    const int keptBinding = out->chanBindId;
                                    *out = c.record();
                                    out->chanBindId = keptBinding;
                                });
}

bool DeviceModel::getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const
{
    if (!out)
        return false;
    // Unlike getChannel(), this replaces the whole record, chanBindId included.
    return m_channels.withFirst([&](const C_Channel &c) { return c.myDevice == deviceId && c.waynum == waynum; },
                                [&](const C_Channel &c) { *out = c.record(); });
}

bool DeviceModel::getGroup(GROUP *out, int groupId) const
{
    if (!out)
        return false;
    return m_groups.withFirst([&](const C_Group &g) { return g.groupId == groupId; },
                              [&](const C_Group &g) { *out = g.record(); });
}

bool DeviceModel::getGroupByName(GROUP *out, const QString &name) const
{
    if (!out)
        return false;
    return m_groups.withFirst([&](const C_Group &g) { return g.name == name; },
                              [&](const C_Group &g) { *out = g.record(); });
}

void DeviceModel::getChannelsOfDevice(QList<CHANNEL> &channels, int deviceId) const
{
    m_channels.forEach([&](const C_Channel &c) {
        if (c.myDevice == deviceId) {
            CHANNEL copy = c.record();
            // These copies stand for channels, not placements, so they carry no placement number.
            copy.chanBindId = 0;
            channels.append(copy);
        }
    });
}

void DeviceModel::getChannelsOfGroup(QList<CHANNEL> &channels, int groupId) const
{
    // Copies come from the placements, so each keeps its own chanBindId. Results are appended
    // after whatever the list already holds.
    m_bindings.forEach([&](const C_Channel &c) {
        if (c.myGroup == groupId)
            channels.append(c.record());
    });
}

void DeviceModel::getChannelsOfGroups(QList<CHANNEL> &channels, const QSet<int> &groupIds) const
{
    // A channel placed in two of the groups is appended twice, once for each placement.
    m_bindings.forEach([&](const C_Channel &c) {
        if (groupIds.contains(c.myGroup))
            channels.append(c.record());
    });
}

int DeviceModel::getChannelWaynum(int channelId) const
{
    // Stays -1 when no channel has the number.
    int waynum = -1;
    m_channels.withFirst([&](const C_Channel &c) { return c.channelId == channelId; },
                         [&](const C_Channel &c) { waynum = c.waynum; });
    return waynum;
}

int DeviceModel::getChannelId(int deviceId, int waynum) const
{
    int channelId = -1;
    m_channels.withFirst([&](const C_Channel &c) { return c.myDevice == deviceId && c.waynum == waynum; },
                         [&](const C_Channel &c) { channelId = c.channelId; });
    return channelId;
}

int DeviceModel::getDeviceIdByIp(const QString &ip) const
{
    // Stays -1 when nothing matches. The port plays no part, so devices sharing an address cannot
    // be told apart here.
    int deviceId = -1;
    m_devices.withFirst([&](const C_Device &d) { return d.ip == ip; },
                        [&](const C_Device &d) { deviceId = d.deviceId; });
    return deviceId;
}

QString DeviceModel::getDeviceName(int deviceId) const
{
    // Stays empty for an unknown device, which reads the same as a device without a name.
    QString name;
    m_devices.withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                        [&](const C_Device &d) { name = d.name; });
    return name;
}

int DeviceModel::getMaxDeviceId() const
{
    return largest(m_devices, [](const C_Device &d) { return d.deviceId; });
}

int DeviceModel::getMaxChannelId() const
{
    return largest(m_channels, [](const C_Channel &c) { return c.channelId; });
}

int DeviceModel::getMaxGroupId() const
{
    return largest(m_groups, [](const C_Group &g) { return g.groupId; });
}

int DeviceModel::getMaxChanBindId() const
{
    return largest(m_bindings, [](const C_Channel &c) { return c.chanBindId; });
}

bool DeviceModel::isGroupEmpty(int groupId) const
{
    // The action does nothing because only whether a match exists matters. A group number that
    // does not exist also counts as empty.
    return !m_bindings.withFirst([&](const C_Channel &c) { return c.myGroup == groupId; }, [](const C_Channel &) {});
}

int DeviceModel::getNorekChannelCount() const
{
    // Device numbers are gathered first, so the channel list is walked once, after the device list
    // and not inside it.
    QList<int> norekDevices;
    m_devices.forEach([&](const C_Device &d) {
        if (d.manufactory == 3)
            norekDevices.append(d.deviceId);
    });
    int count = 0;
    m_channels.forEach([&](const C_Channel &c) {
        if (norekDevices.contains(c.myDevice))
            ++count;
    });
    return count;
}

void DeviceModel::getDecoderList(QList<DEVICE> &decoders) const
{
    m_devices.forEach([&](const C_Device &d) {
        if (d.style != QLatin1String("1"))
            decoders.append(d.record());
    });
}

bool DeviceModel::modifyDevice(int deviceId, const DEVICE &device)
{
    return m_devices.withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                               [&](C_Device &entry) {
                                   // setRecord() overwrites the whole record, so this field is
                                   // saved first and restored after. The status lies outside the
                                   // record and is not touched.
                                   const int keptManufacturer = entry.manufactory;
                                   entry.setRecord(device);
                                   entry.manufactory = keptManufacturer;
                               });
}

bool DeviceModel::modifyChannel(int channelId, const CHANNEL &channel)
{
    // Replaces channelId as well, if the record carries another. Placements hold their own copies
    // and do not change here.
    return m_channels.withFirst([&](const C_Channel &c) { return c.channelId == channelId; },
                                [&](C_Channel &c) { c.setRecord(channel); });
}

bool DeviceModel::setDeviceStatus(int deviceId, int32_t status)
{
    return m_devices.withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                               [&](C_Device &d) { d.status = status; });
}

int32_t DeviceModel::getDeviceStatus(int deviceId) const
{
    // An unknown device reads 0, the same as kStatusOffline.
    int32_t status = 0;
    m_devices.withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                        [&](const C_Device &d) { status = d.status; });
    return status;
}

void DeviceModel::setAllDeviceStatus(int32_t status)
{
    m_devices.forEach([&](C_Device &d) { d.status = status; });
}

void DeviceModel::clearGroupOfMembers(int groupId)
{
    // A myGroup of 0 means no group. Placements are left alone; removeChanBindGroupOfGroup()
    // removes those.
    m_devices.forEach([groupId](C_Device &d) {
        if (d.myGroup == groupId)
            d.myGroup = 0;
    });
    m_channels.forEach([groupId](C_Channel &c) {
        if (c.myGroup == groupId)
            c.myGroup = 0;
    });
}

void DeviceModel::removeChannel(int channelId)
{
    m_channels.removeAll([channelId](const C_Channel &c) { return c.channelId == channelId; });
    // Placements are separate copies of the channel and would otherwise outlive it.
    m_bindings.removeAll([channelId](const C_Channel &c) { return c.channelId == channelId; });
}

void DeviceModel::removeDevicesWithChannels(const QSet<int> &deviceIds)
{
    m_devices.removeAll([&](const C_Device &d) { return deviceIds.contains(d.deviceId); });
    // Channels and placements carry their device's number themselves, so they can still be matched
    // after the devices are gone.
    m_channels.removeAll([&](const C_Channel &c) { return deviceIds.contains(c.myDevice); });
    m_bindings.removeAll([&](const C_Channel &c) { return deviceIds.contains(c.myDevice); });
}

bool DeviceModel::renameChannelBindings(int channelId, const QString &name)
{
    bool any = false;
    m_bindings.forEach([&](C_Channel &binding) {
        // Set before the number is compared, so true says that some placement exists, not that one
        // was renamed: with placements of channel 5 only, renaming channel 8 changes nothing and
        // returns true.
        any = true;
        if (binding.channelId != channelId)
            return;
        binding.name = name;
        qCDebug(lcCore) << "CCommon::Instance() modifyname = " << name;
    });
    return any;
}

void DeviceModel::modifyGroupEntry(int groupId, const GROUP &group)
{
    m_groups.withFirst([&](const C_Group &g) { return g.groupId == groupId; },
                       [&](C_Group &g) {
                           g.id = group.id;
                           // The number may change here; placements and members naming the old one
                           // are not updated.
                           g.groupId = group.groupId;
                           g.name = group.name;
                           g.myGroup = group.myGroup;
                           g.demo = group.demo;
                           qCDebug(lcCore) << "change   group  name = " << group.name << "groupId = "
                                           << group.groupId;
                       });
}
