/*
 * Works out every record that saving a device changes, and later replays that plan on the model.
 * The plan functions only read the model and return a DeviceWrite; the apply functions take the
 * same DeviceWrite and change the model, so the ids planned are the ids that appear in it. Because
 * new ids are counted up from the largest in use, a plan made before an earlier one is applied has
 * to be given the TakenIds that the earlier one moved on.
 */
#include "resource/DeviceSavePlan.h"

#include "core/CCommon.h"

#include <QSet>

#include <algorithm>

namespace DeviceSavePlan {

namespace {

// Also serves to recognise generated names when a device is renamed, so changing the format would
// make older names look like the operator's own.
QString channelName(const QString &deviceName, int waynum)
{
    return deviceName + QLatin1Char('-') + QString::number(waynum);
}

// The group of that name, or a new one after the largest id (noted in write).
int findOrMakeGroup(const CCommon &model, const QString &name, DeviceWrite &write)
{
    GROUP existing;
    if (model.getGroupByName(&existing, name))
        return existing.groupId;
    GROUP group;
    // The model does not know this group until the write is applied: a second plan made before
    // that would get the same id.
    group.groupId = model.getMaxGroupId() + 1;
    group.name = name;
    group.myGroup = 0;
    write.newGroups.append(group);
    return group.groupId;
}

} // namespace

CHANNEL channelOf(const DEVICE &device, int waynum, int channelId, int group, int bindId)
{
    CHANNEL channel;
    channel.channelId = channelId;
    channel.waynum = waynum;
    channel.name = channelName(device.name, waynum);
    channel.myDevice = device.deviceId;
    channel.style = QStringLiteral("1");
    channel.myGroup = group;
    // A channel outside any group has no binding, so the caller's bindId is dropped and 0 stored.
    channel.chanBindId = group != 0 ? bindId : 0;
    return channel;
}

DeviceWrite planAdd(const CCommon &model, DEVICE device, bool grouped)
{
    DeviceWrite write;
    device.deviceId = model.getMaxDeviceId() + 1;
    device.myGroup = grouped ? findOrMakeGroup(model, device.name, write) : 0;
    // With a largest channel id of 40, inputs 1 and 2 become channels 41 and 42.
    const int channelBase = model.getMaxChannelId();
    int bindId = model.getMaxChanBindId();
    for (int n = 1; n <= device.vedioInNum; ++n) {
        if (device.myGroup != 0)
            ++bindId;
        write.addedChannels.append(channelOf(device, n, channelBase + n, device.myGroup, bindId));
    }
    write.device = device;
    return write;
}

TakenIds takenIds(const CCommon &model)
{
    return {model.getMaxChannelId(), model.getMaxChanBindId()};
}

DeviceWrite planModify(const CCommon &model, const DEVICE &stored, DEVICE device, int inputs)
{
    TakenIds taken = takenIds(model);
    return planModify(model, stored, device, inputs, taken);
}

// Goes through four steps: settle the counts, settle the group, sort the stored channels into kept
// and removed, then fill the missing numbers. The group has to be known before the channels, since
// both kept and new ones take it.
DeviceWrite planModify(const CCommon &model, const DEVICE &stored, DEVICE device, int inputs, TakenIds &taken)
{
    DeviceWrite write;
    device.deviceId = stored.deviceId;
    // Without a report from the device, the counts and serial of the dialog's record mean nothing;
    // the stored ones stay.
    if (inputs < 0) {
        device.vedioInNum = stored.vedioInNum;
        device.alarmInNum = stored.alarmInNum;
        device.seqNum = stored.seqNum;
    } else {
        device.vedioInNum = inputs;
    }
    const bool renamed = device.name != stored.name;
    const int oldGroup = stored.myGroup;
    int group = oldGroup > 0 ? oldGroup : 0;

    QList<CHANNEL> boundInOldGroup;
    if (oldGroup > 0)
        model.getChannelsOfGroup(boundInOldGroup, oldGroup);
    // Remembers which of the device's channels are bound in the old group, since only those
    // bindings have to move with it.
    QSet<int> ownBoundIds;
    bool groupHoldsOthers = false;
    for (const CHANNEL &binding : boundInOldGroup) {
        if (binding.myDevice == device.deviceId)
            ownBoundIds.insert(binding.channelId);
        else
            groupHoldsOthers = true;
    }

    if (oldGroup > 0 && renamed) {
        GROUP current;
        GROUP sameName;
        const bool exists = model.getGroup(&current, oldGroup);
        const bool nameTaken = model.getGroupByName(&sameName, device.name) && sameName.groupId != oldGroup;
        // The group can simply take the new name when it belongs to this device alone and the name
        // is free. Otherwise it stays as it is, for the other devices' channels or because another
        // group has the name, and the device moves to a group found or made by name.
        if (exists && !groupHoldsOthers && !nameTaken) {
            current.name = device.name;
            write.renamedGroups.append(current);
        } else {
            group = findOrMakeGroup(model, device.name, write);
        }
    } else if (oldGroup > 0) {
        // The name is unchanged but the group's record is gone, so one is found or made again.
        GROUP current;
        if (!model.getGroup(&current, oldGroup))
            group = findOrMakeGroup(model, device.name, write);
    }
    device.myGroup = group;

    QList<CHANNEL> channels;
    model.getChannelsOfDevice(channels, device.deviceId);
    std::sort(channels.begin(), channels.end(),
              [](const CHANNEL &a, const CHANNEL &b) { return a.waynum < b.waynum; });
    const bool groupMoved = oldGroup > 0 && group != oldGroup;
    int bindId = taken.bind;
    QSet<int> keptNumbers;
    for (CHANNEL channel : channels) {
        // Drops numbers outside 1 to vedioInNum, and a second channel with a number already kept.
        // With stored numbers 1, 2, 2, 5 and four inputs, one 2 and the 5 go, and the loop below
        // adds 3 and 4.
        if (channel.waynum < 1 || channel.waynum > device.vedioInNum || keptNumbers.contains(channel.waynum)) {
            write.removedChannelIds.append(channel.channelId);
            continue;
        }
        keptNumbers.insert(channel.waynum);
        const CHANNEL before = channel;
        // A name the operator gave stays; only the generated one follows the device.
        if (renamed && channel.name == channelName(stored.name, channel.waynum))
            channel.name = channelName(device.name, channel.waynum);
        if (groupMoved && channel.myGroup == oldGroup)
            channel.myGroup = group;
        if (channel.name != before.name || channel.myGroup != before.myGroup)
            write.changedChannels.append(channel);
        // Only the binding in the old group is replaced, under a new binding id; those in other
        // groups stay. The copy is taken after the renaming above, so it carries the new name.
        if (groupMoved && ownBoundIds.contains(channel.channelId)) {
            write.removedBindings.append({channel.channelId, oldGroup});
            CHANNEL binding = channel;
            binding.myGroup = group;
            binding.chanBindId = ++bindId;
            write.addedBindings.append(binding);
        }
    }
    int channelId = taken.channel;
    for (int n = 1; n <= device.vedioInNum; ++n) {
        if (keptNumbers.contains(n))
            continue;
        // Ids are used up only when there is a binding to store. With taken at channel 40 and
        // binding 12, two new grouped channels get 41/13 and 42/14, and taken ends at 42/14.
        if (group != 0)
            ++bindId;
        write.addedChannels.append(channelOf(device, n, ++channelId, group, bindId));
    }
    taken = {channelId, bindId};
    write.device = device;
    return write;
}

void applyAdd(CCommon &model, const DeviceWrite &write)
{
    // The groups come first, so that channels and bindings never point to a group the model lacks.
    for (const GROUP &group : write.newGroups)
        model.addGroup(group);
    model.addDevice(write.device);
    for (const CHANNEL &channel : write.addedChannels) {
        model.addChannel(channel);
        if (channel.myGroup != 0)
            model.addChanBindGroup(channel);
    }
}

void applyModify(CCommon &model, const DeviceWrite &write)
{
    for (const GROUP &group : write.newGroups)
        model.addGroup(group);
    for (GROUP group : write.renamedGroups)
        model.ModifyGroupFromList(group.groupId, group);
    for (int channelId : write.removedChannelIds)
        model.removeChannel(channelId);
    for (const auto &binding : write.removedBindings)
        model.removeChanBindGroup(binding.first, binding.second);
    for (const CHANNEL &channel : write.changedChannels) {
        model.modifyChannel(channel.channelId, channel);
        // Bindings hold a copy of the channel's name, which has to follow the channel.
        model.ModifyChanBindGrpByChannelIdToName(channel.channelId, channel.name);
    }
    for (const CHANNEL &channel : write.addedChannels) {
        model.addChannel(channel);
        if (channel.myGroup != 0)
            model.addChanBindGroup(channel);
    }
    for (const CHANNEL &binding : write.addedBindings)
        model.addChanBindGroup(binding);
    // Last: its signal tells the listeners, who read the channels.
    model.modifyDevice(write.device.deviceId, write.device);
}

} // namespace DeviceSavePlan
