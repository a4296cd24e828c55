/*
 * Finds items in a channel tree by the key stored under their user role and changes their ticks.
 * Each operation walks the whole tree, since channels can stand at any depth, and the last digit
 * of a key tells channels from other items.
 */
#include "plan/PlanTreeChecks.h"

#include "widgets/GroupPosTree.h"

#include <QSet>
#include <QTreeWidgetItemIterator>

namespace PlanTreeChecks {

bool isChannelKey(const QString &key)
{
    return key.endsWith(QLatin1Char('2'));
}

int channelIdOfKey(const QString &key)
{
    // In "0000120003452" the six characters from position 6 are "000345", which gives channel 345.
    return key.mid(6, 6).toInt();
}

QList<QString> channelKeys(const QList<QString> &keys)
{
    QList<QString> channels;
    for (const QString &key : keys) {
        if (isChannelKey(key))
            channels.append(key);
    }
    return channels;
}

namespace {

QString keyOf(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toString();
}

} // namespace

void checkChannels(GroupPosTree *tree, const QList<int> &channelIds)
{
    const QSet<int> wanted(channelIds.cbegin(), channelIds.cend());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = keyOf(*it);
        if (isChannelKey(key) && wanted.contains(channelIdOfKey(key))) {
            (*it)->setCheckState(0, Qt::Checked);
            // Follows the tick, because the parent is brought up to date from the item's new
            // state.
            tree->updateParentItem(*it);
        }
    }
}

void uncheckChannel(GroupPosTree *tree, int channelId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = keyOf(*it);
        if (isChannelKey(key) && channelIdOfKey(key) == channelId) {
            (*it)->setCheckState(0, Qt::Unchecked);
            tree->updateParentItem(*it);
            return;
        }
    }
}

void uncheckAll(GroupPosTree *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Items without a check box are skipped, since setting a state would give them one.
        if ((*it)->flags() & Qt::ItemIsUserCheckable)
            (*it)->setCheckState(0, Qt::Unchecked);
    }
}

} // namespace PlanTreeChecks
