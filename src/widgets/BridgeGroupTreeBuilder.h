#pragma once
// The group tree's builder when the tree lives in the client: the bridge's own
// tree operations and model look-ups.

#include "widgets/GroupTreeBuilder.h"

class BridgeGroupTreeBuilder : public GroupTreeBuilder
{
public:
    static BridgeGroupTreeBuilder *instance();

    void fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable) override;
    void addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable) override;
    void removeDeviceFromTree(QTreeWidget *tree, int deviceId) override;
    void removeGroupFromTree(QTreeWidget *tree, int groupId) override;
    void ModifyChannelParent(QTreeWidget *tree, int channelId) override;
    void refreshTreeState(QTreeWidget *tree, int deviceId, int channel, int level) override;
    bool getChannel(CHANNEL *out, int channelId) override;
    bool getGroup(GROUP *out, int groupId) override;
};
