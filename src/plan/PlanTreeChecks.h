#pragma once
// The channel keys of the plan pages' trees ("%06d%06d%01d": device, channel,
// kind; kind 2 a channel) and the ticks the pages set and clear by channel id.

#include <QList>
#include <QString>

class GroupPosTree;

namespace PlanTreeChecks {

bool isChannelKey(const QString &key);
int channelIdOfKey(const QString &key);
// The channel keys of a key list, in order.
QList<QString> channelKeys(const QList<QString> &keys);

// Ticks every channel item whose id is listed, wherever it stands in the tree,
// and brings its groups up to date.
void checkChannels(GroupPosTree *tree, const QList<int> &channelIds);
// Unticks the first channel item with this id.
void uncheckChannel(GroupPosTree *tree, int channelId);
void uncheckAll(GroupPosTree *tree);

} // namespace PlanTreeChecks
