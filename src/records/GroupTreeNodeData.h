#pragma once
// One node of a group, device and channel tree, as it travels with a tree item.

#include <QMetaType>

namespace GroupTree {

struct TreeNodeData
{
    int type = -1; // 0 group, 1 device, 2 channel
    int id = 0;    // row id in the node's own table
    int devId = 0;
    int chanId = 0;
    int parentId = 0; // a device's group, a channel's device
    char name[256] = {}; // UTF-8
};

} // namespace GroupTree

Q_DECLARE_METATYPE(GroupTree::TreeNodeData)
