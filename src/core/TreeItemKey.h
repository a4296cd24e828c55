#pragma once
// The text keys that tree items carry in column 0 under the first user role.
// Readers take fixed character positions, so the widths are part of the format:
//   group   "%06d%06d0"  parent group id, group id
//   device  "%06d%06d1"  the device's group, device id
//   channel "%06d%06d2"  device id, channel id
// Group ids take six digits: a site of 1,000 devices easily has more than 999
// groups. Negative numbers keep the minus sign inside the width ("-00001").
// The keys live only in memory, so the width is not a stored format.

#include <QString>

namespace TreeItemKey {

enum Kind { Group = 0, Device = 1, Channel = 2, Unknown = -1 };

constexpr int Role = 256; // Qt::UserRole

QString make(int first, int second, Kind kind);
inline QString group(int parentGroupId, int groupId) { return make(parentGroupId, groupId, Group); }
inline QString device(int groupId, int deviceId) { return make(groupId, deviceId, Device); }
inline QString channel(int deviceId, int channelId) { return make(deviceId, channelId, Channel); }

// The last character as a number; Unknown for an empty or foreign key.
Kind kind(const QString &key);
// Characters 0 to 5: the parent group of a group, the group of a device, the device of a channel.
int firstNumber(const QString &key);
// Characters 6 to 11: the group id of a group, the device id of a device, the channel id of a channel.
int secondNumber(const QString &key);

} // namespace TreeItemKey
