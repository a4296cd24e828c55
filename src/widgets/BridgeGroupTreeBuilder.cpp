/*
 * Carries out tree changes and channel or group look-ups by handing each call straight to the
 * CCommon singleton. It holds no state of its own, so the order of calls and the results,
 * including the look-ups' bool, are whatever CCommon makes of them.
 */
#include "widgets/BridgeGroupTreeBuilder.h"

#include "core/CCommon.h"

// Built on the first call and shared by every caller after that; the static object owns itself, so
// callers must not delete the pointer.
BridgeGroupTreeBuilder *BridgeGroupTreeBuilder::instance()
{
    static BridgeGroupTreeBuilder builder;
    return &builder;
}

void BridgeGroupTreeBuilder::fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups,
                                                  bool checkable)
{
    CCommon::Instance()->fillGroupChannelTree(tree, showStates, withDeviceGroups, checkable);
}

void BridgeGroupTreeBuilder::addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable)
{
    CCommon::Instance()->addGroupToTree(tree, groupId, offlineLook, checkable);
}

void BridgeGroupTreeBuilder::removeDeviceFromTree(QTreeWidget *tree, int deviceId)
{
    CCommon::Instance()->removeDeviceFromTree(tree, deviceId);
}

void BridgeGroupTreeBuilder::removeGroupFromTree(QTreeWidget *tree, int groupId)
{
    CCommon::Instance()->removeGroupFromTree(tree, groupId);
}

void BridgeGroupTreeBuilder::ModifyChannelParent(QTreeWidget *tree, int channelId)
{
    CCommon::Instance()->ModifyChannelParent(tree, channelId);
}

void BridgeGroupTreeBuilder::refreshTreeState(QTreeWidget *tree, int deviceId, int channel, int level)
{
    // CCommon takes the device and level by pointer, so these point at this call's own copies:
    // anything written through them does not reach the caller.
    CCommon::Instance()->refreshTreeState(tree, &deviceId, channel, &level);
}

bool BridgeGroupTreeBuilder::getChannel(CHANNEL *out, int channelId)
{
    return CCommon::Instance()->getChannel(out, channelId);
}

bool BridgeGroupTreeBuilder::getGroup(GROUP *out, int groupId)
{
    return CCommon::Instance()->getGroup(out, groupId);
}
