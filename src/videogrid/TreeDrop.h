#pragma once
// What a drag from the device tree carries to a video window: the item's key
// as "Drag-text". Only a channel or a group key of the tree's own format is
// taken; anything else (another program's data, a device key) means nothing.

#include <QString>

class QMimeData;

namespace TreeDrop {

constexpr const char *kFormat = "Drag-text";

struct Item
{
    enum Kind { None, Channel, Group };
    Kind kind = None;
    int deviceId = 0;  // channel: the device
    int channelId = 0; // channel: the channel's id in the model
    int groupId = 0;   // group
};

Item read(const QString &key);
Item read(const QMimeData *data);

} // namespace TreeDrop
