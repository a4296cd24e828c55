#pragma once
// What the checkable group tree needs from the model that builds its items: the
// group/channel tree builders and two look-ups. The core bridge provides them; the
// tree only keeps its ticks consistent and answers which channels are ticked.

#include "records/SharedRecords.h"

class QTreeWidget;

class GroupTreeBuilder
{
public:
    virtual ~GroupTreeBuilder() = default;

    virtual void fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable) = 0;
    virtual void addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable) = 0;
    virtual void removeDeviceFromTree(QTreeWidget *tree, int deviceId) = 0;
    virtual void removeGroupFromTree(QTreeWidget *tree, int groupId) = 0;
    virtual void ModifyChannelParent(QTreeWidget *tree, int channelId) = 0;
    virtual void refreshTreeState(QTreeWidget *tree, int deviceId, int channel, int level) = 0;
    virtual bool getChannel(CHANNEL *out, int channelId) = 0;
    virtual bool getGroup(GROUP *out, int groupId) = 0;
};
