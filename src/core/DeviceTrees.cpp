/*
 * Turns the model's devices, groups and channel bindings into tree items and keeps them in step
 * with later changes. Every item carries a key in column 0, and the later methods find items again
 * by that key instead of by pointers handed out earlier. The fill methods end in rebuildIndex,
 * which files items by device id so that refreshTreeState and removeDeviceFromTree needn't walk
 * the tree. Signals connected in track mark that index stale when rows change. The public methods
 * that build or change items hold m_treeLock, which isn't recursive, so the private helpers they
 * call rely on it being held and don't take it.
 */
#include "core/DeviceTrees.h"

#include "core/DeviceModel.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Entry i is loaded into the icon named by order[i] in icon(), so both lists and the loop count
// there must change together. BlankIcon has no entry and stays a null icon, which is what clears a
// mark.
const char *const IconFiles[] = {
    ":/deviceTree/channel_offline", ":/deviceTree/channel", ":/deviceTree/play",
    ":/deviceTree/istalk",          ":/deviceTree/group",   ":/deviceTree/group_empty",
    ":/deviceTree/device_dvr",      ":/deviceTree/record",  ":/deviceTree/device",
};

QString keyOf(const QTreeWidgetItem *item)
{
    return item->data(0, TreeItemKey::Role).toString();
}

// The name goes into the tooltip too, so a name cut off by a narrow column can still be read. The
// key is what keyOf reads back.
void setNameAndKey(QTreeWidgetItem *item, const QString &name, const QString &key)
{
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    item->setData(0, TreeItemKey::Role, key);
}

void setCheckFlags(QTreeWidgetItem *item, bool checkable)
{
    if (checkable) {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The flag alone shows no check box: the view draws one only once the item holds a check
        // state.
        item->setCheckState(0, Qt::Unchecked);
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

template <typename Entry>
void releaseAll(const QList<Entry *> &entries)
{
    for (Entry *entry : entries)
        entry->Release();
}

} // namespace

// The group and binding lists copied with a reference on every entry, and the
// look-ups a build needs, so that no list lock is held while items are made.
class DeviceTrees::GroupSnapshot
{
public:
    // Files the groups under their parent's id and the bindings under their group's id, each in
    // list order. The hashes hold the same pointers as the two lists and no references of their
    // own, so they are good only as long as this object lives.
    explicit GroupSnapshot(DeviceModel &model)
        : m_groups(model.groups().snapshot()), m_bindings(model.bindings().snapshot())
    {
        for (C_Group *group : std::as_const(m_groups))
            m_children[group->myGroup].append(group);
        for (C_Channel *binding : std::as_const(m_bindings))
            m_bound[binding->myGroup].append(binding);
    }
    ~GroupSnapshot()
    {
        releaseAll(m_groups);
        releaseAll(m_bindings);
    }
    // A copy would release every entry a second time in its destructor.
    GroupSnapshot(const GroupSnapshot &) = delete;
    GroupSnapshot &operator=(const GroupSnapshot &) = delete;

    const QList<C_Group *> &groups() const { return m_groups; }
    // An id without an entry gives an empty list, so callers can loop over the result without a
    // check.
    QList<C_Group *> children(int groupId) const { return m_children.value(groupId); }
    QList<C_Channel *> bindings(int groupId) const { return m_bound.value(groupId); }
    bool hasBindings(int groupId) const { return m_bound.contains(groupId); }

    // The group or a group below it has bound channels.
    bool hasChannelsBelow(int groupId) const
    {
        QSet<int> seen;
        return hasChannelsBelow(groupId, seen);
    }

private:
    // Depth-first search that stops at the first group with bindings. The seen set is shared by
    // the whole search and ends loops in the parent links: if 5 lies under 7 and 7 under 5, asking
    // for 5 goes to 7, back to 5, finds it seen and gives false. That answer loses nothing, as a
    // seen group had no bindings itself and its children are covered by the call that first
    // reached it.
    bool hasChannelsBelow(int groupId, QSet<int> &seen) const
    {
        if (hasBindings(groupId))
            return true;
        if (seen.contains(groupId))
            return false;
        seen.insert(groupId);
        for (const C_Group *child : m_children.value(groupId)) {
            if (child->groupId != groupId && hasChannelsBelow(child->groupId, seen))
                return true;
        }
        return false;
    }

    QList<C_Group *> m_groups;
    QList<C_Channel *> m_bindings;
    QHash<int, QList<C_Group *>> m_children;
    QHash<int, QList<C_Channel *>> m_bound;
};

// The icon list gets its full size at once, filled with null icons, so that icon() can index it
// with each value below IconCount.
DeviceTrees::DeviceTrees(DeviceModel &model, StateSource states, QObject *parent)
    : QObject(parent), m_model(model), m_states(std::move(states)), m_icons(IconCount)
{
}

void DeviceTrees::loadIconsWhereShown()
{
    // In a console program the instance is a plain QCoreApplication and the cast gives null.
    // Asking for one icon is enough, as the first request loads them all.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        icon(ChannelIcon);
}

namespace {

// Decoded once a process, not at every bridge (one a login): the pictures are
// the same. Let go with the application, as pixmaps belong to it.
QVector<QIcon> *decodedIcons = nullptr;

// Runs while the application object is being destroyed. Clearing the pointer makes a later icon()
// load the pictures again instead of reading freed memory.
void dropDecodedIcons()
{
    delete decodedIcons;
    decodedIcons = nullptr;
}

} // namespace

const QIcon &DeviceTrees::icon(Icon which)
{
    // Loaded on first use: the bridge also lives in programs without a GUI.
    if (!m_iconsLoaded) {
        // Set before loading, so each object tries once. If a picture was missing, this object
        // keeps what it got, while the next one finds no shared set and tries the files again.
        m_iconsLoaded = true;
        if (decodedIcons) {
            m_icons = *decodedIcons;
            return m_icons[which];
        }
        const Icon order[] = {ChannelOfflineIcon, ChannelIcon,  PlayingIcon,   TalkingIcon, GroupIcon,
                              EmptyGroupIcon,     RecorderIcon, RecordingIcon, CameraIcon};
        bool whole = true;
        for (int i = 0; i < 9; ++i) {
            m_icons[order[i]].addFile(QString::fromLatin1(IconFiles[i]), QSize(), QIcon::Normal, QIcon::Off);
            whole = whole && !m_icons[order[i]].isNull();
        }
        // Kept only when every picture was found (the resources may come later).
        if (whole) {
            decodedIcons = new QVector<QIcon>(m_icons);
            qAddPostRoutine(dropDecodedIcons);
        }
    }
    return m_icons[which];
}

// Both ranges leave out their ends: 51 to 99 and 181 to 199 are cameras, while 100 and 180 are not
// and get the recorder icon in fillDeviceTree.
bool DeviceTrees::isCameraType(int deviceType)
{
    return (deviceType > 180 && deviceType < 200) || (deviceType > 50 && deviceType < 100);
}

// Gives the tree's record, creating it and connecting the signals on first sight only, so a tree
// is never connected twice. The reference points into m_trees and must not be kept past a call
// that may add or remove a tree.
DeviceTrees::TreeState &DeviceTrees::track(QTreeWidget *tree)
{
    auto found = m_trees.find(tree);
    if (found != m_trees.end())
        return *found;
    // Whatever changes the tree behind our back makes the index stale; the
    // tree's marks and index go with the widget.
    auto invalidate = [this, tree] {
        // Looked up afresh at each signal, since a reference caught here could dangle once m_trees
        // grows or the record is removed.
        auto entry = m_trees.find(tree);
        if (entry != m_trees.end())
            entry->indexValid = false;
    };
    QAbstractItemModel *model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, invalidate);
    // By now the widget is half destroyed, so the pointer serves only as a hash key. Without the
    // removal, a new widget at the same address would inherit the old marks and item pointers.
    connect(tree, &QObject::destroyed, this, [this, tree] { m_trees.remove(tree); });
    return m_trees[tree];
}

// Walks the whole tree and files its items by device id. Callers hold m_treeLock and call this
// after their last change, because adding or removing rows would mark the index stale again.
void DeviceTrees::rebuildIndex(QTreeWidget *tree)
{
    TreeState &state = track(tree);
    state.channelItems.clear();
    state.deviceItems.clear();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = keyOf(*it);
        const TreeItemKey::Kind kind = TreeItemKey::kind(key);
        // The device id is the first number of a channel key but the second of a device key:
        // channel(12, 345) and device(0, 12) are both filed under 12.
        if (kind == TreeItemKey::Channel)
            state.channelItems[TreeItemKey::firstNumber(key)].append(*it);
        else if (kind == TreeItemKey::Device)
            state.deviceItems[TreeItemKey::secondNumber(key)].append(*it);
    }
    state.indexValid = true;
}

// With a cache, a device is asked about once for each build, however many of its channels are
// shown. With a null cache, as in refreshTreeState, the answer is always fresh. Without a callback
// the default applies, state 0, which shows the device as offline.
DeviceTrees::DeviceState DeviceTrees::deviceStateOf(int deviceId, StateCache *cache)
{
    if (cache) {
        auto found = cache->constFind(deviceId);
        if (found != cache->constEnd())
            return *found;
    }
    const DeviceState state = m_states.deviceState ? m_states.deviceState(QString::number(deviceId)) : DeviceState();
    if (cache)
        cache->insert(deviceId, state);
    return state;
}

// The item belongs to no tree yet; the caller must add it to one or to a parent item, which then
// owns it.
QTreeWidgetItem *DeviceTrees::makeGroupItem(const QString &name, const QString &key, bool checkable)
{
    auto *item = new QTreeWidgetItem(0);
    setNameAndKey(item, name, key);
    item->setIcon(0, icon(GroupIcon));
    setCheckFlags(item, checkable);
    return item;
}

void DeviceTrees::applyChannelState(QTreeWidgetItem *item, int deviceState, const ChannelState &live,
                                    const ChannelState &playback)
{
    // Playing, live or playback, outranks the device's state. The state fields start at -1, so a
    // channel that wasn't asked about counts as not playing, recording or talking, and its icon
    // follows the device alone.
    if (live.playing == 1 || playback.playing == 1)
        item->setIcon(0, icon(PlayingIcon));
    else
        item->setIcon(0, icon(deviceState == 1 ? ChannelIcon : ChannelOfflineIcon));
    const bool recording = live.recording == 1 || playback.recording == 1;
    const bool talking = live.talking == 1 || playback.talking == 1;
    // A new item shows no icon there already: blanks are only written over a mark.
    if (recording || !item->icon(1).isNull())
        item->setIcon(1, icon(recording ? RecordingIcon : BlankIcon));
    if (talking || !item->icon(2).isNull())
        item->setIcon(2, icon(talking ? TalkingIcon : BlankIcon));
}

// ---- Builders

void DeviceTrees::fillDeviceTree(QTreeWidget *tree)
{
    if (!tree)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    tree->clear();
    // Items are collected outside the tree and added in one call, so the view handles one
    // insertion instead of one for each device.
    QList<QTreeWidgetItem *> deviceItems;
    // Holds a list for each id, so a device id that occurs more than once gets its channels under
    // each of its items.
    QHash<int, QList<QTreeWidgetItem *>> itemsOfDevice;
    {
        // One hold of the device list's lock spans both walks. The block ends before the tree is
        // touched, so whatever the view does on insertion happens without that lock.
        QMutexLocker deviceLocker(&m_model.devices().lock());
        m_model.devices().forEach([&](const C_Device &device) {
            // A decoder's channels are its outputs, no cameras to group.
            if (device.style != QLatin1String("1"))
                return;
            auto *item = new QTreeWidgetItem(0);
            setNameAndKey(item, device.name, TreeItemKey::device(device.myGroup, device.deviceId));
            item->setIcon(0, icon(isCameraType(device.deviceType) ? CameraIcon : RecorderIcon));
            deviceItems.append(item);
            itemsOfDevice[device.deviceId].append(item);
        });
        // Channels in list order under every item of their device.
        m_model.channels().forEach([&](const C_Channel &channel) {
            const auto found = itemsOfDevice.constFind(channel.myDevice);
            // Reached for channels of devices left out above, such as decoders.
            if (found == itemsOfDevice.constEnd())
                return;
            for (QTreeWidgetItem *deviceItem : *found) {
                // This constructor appends the item to the device item, which owns it from then
                // on. The type is 0 here, unlike in the group trees, so filterTree tests these
                // channels as items in their own right.
                auto *item = new QTreeWidgetItem(deviceItem, 0);
                setNameAndKey(item, channel.name, TreeItemKey::channel(channel.myDevice, channel.channelId));
                item->setIcon(0, icon(ChannelIcon));
            }
        });
    }
    tree->addTopLevelItems(deviceItems);
    rebuildIndex(tree);
}

void DeviceTrees::fillGroupTree(QTreeWidget *tree)
{
    if (!tree)
        return;
    // Only the top-level groups and which groups have bindings: the bindings
    // themselves are not copied, so a rebuild costs little however many there are.
    struct Shown
    {
        QString name;
        int groupId;
        int parent;
    };
    QVector<Shown> shown;
    m_model.groups().forEach([&](const C_Group &group) {
        // Both parents, 0 and -1, count as top level here; deeper groups are not shown in this
        // tree.
        if (group.myGroup == 0 || group.myGroup == -1)
            shown.append({group.name, group.groupId, group.myGroup});
    });
    QSet<int> bound;
    int previous = 0;
    bool first = true;
    m_model.bindings().forEach([&](const C_Channel &binding) {
        // A group's bindings mostly come one after another.
        if (first || binding.myGroup != previous)
            bound.insert(binding.myGroup);
        first = false;
        previous = binding.myGroup;
    });
    QMutexLocker treeLocker(&m_treeLock);
    const auto write = [&](int i, QTreeWidgetItem *item) {
        const Shown &group = shown.at(i);
        setNameAndKey(item, group.name, TreeItemKey::group(group.parent, group.groupId));
        // Only the group's own bindings count, so a group with channels in its sub-groups alone
        // gets the empty icon. fillGroupChannelTree looks further down, through hasChannelsBelow.
        const QIcon &wanted = icon(bound.contains(group.groupId) ? GroupIcon : EmptyGroupIcon);
        // Copies of one icon share a cache key, so an unchanged icon isn't set again and causes no
        // repaint.
        if (item->icon(0).cacheKey() != wanted.cacheKey())
            item->setIcon(0, wanted);
    };
    // A false result means nothing was touched, so the tree can be cleared and built from new
    // items.
    if (!refillGroupItems(tree, shown.size(), write)) {
        tree->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            auto *item = new QTreeWidgetItem(0);
            write(i, item);
            items.append(item);
        }
        tree->addTopLevelItems(items);
    }
    rebuildIndex(tree);
}

// A tree holding as many plain top-level items as the rebuild makes gets them
// rewritten in place, ending as a fresh build would: no children, collapsed,
// shown, default flags, nothing selected or current. The view then repaints what
// changed instead of laying out every row again. False when the tree differs.
bool DeviceTrees::refillGroupItems(QTreeWidget *tree, int count,
                                   const std::function<void(int, QTreeWidgetItem *)> &write)
{
    // With no groups to show, the caller's clear() does the job.
    if (count == 0 || tree->topLevelItemCount() != count)
        return false;
    // Serves only to read the flags Qt gives a new item.
    const QTreeWidgetItem fresh(0);
    // All items are checked before the first is changed, so a refusal never leaves a
    // half-rewritten tree. An item with data beyond column 0, such as a recording mark, isn't
    // plain and forces a full build.
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        if (item->type() != 0 || item->columnCount() > 1)
            return false;
    }
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (item->childCount() > 0)
            qDeleteAll(item->takeChildren());
        if (item->isExpanded())
            item->setExpanded(false);
        if (item->isHidden())
            item->setHidden(false);
        if (item->flags() != fresh.flags())
            item->setFlags(fresh.flags());
        write(i, item);
    }
    return true;
}

void DeviceTrees::fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable)
{
    if (!tree)
        return;
    // Declared before the tree lock, so the lists are copied before it is taken and the references
    // are released after it is let go.
    GroupSnapshot groups(m_model);
    QMutexLocker treeLocker(&m_treeLock);
    tree->clear();
    // One state question per device for the whole build.
    StateCache deviceStates;
    QList<QTreeWidgetItem *> items;
    for (const C_Group *group : groups.groups()) {
        // Groups with parent -1 appear only when withDeviceGroups is set; a group with any other
        // nonzero parent can appear only below its parent.
        const bool topLevel = group->myGroup == 0 || (withDeviceGroups && group->myGroup == -1);
        // A group whose channels all sit in its sub-groups is shown too.
        if (!topLevel || !groups.hasChannelsBelow(group->groupId))
            continue;
        QTreeWidgetItem *item =
            makeGroupItem(group->name, TreeItemKey::group(group->myGroup, group->groupId), checkable);
        QSet<int> path{group->groupId};
        // Sub-groups go in before the channels, so they stand above them.
        addSubGroups(item, groups, group->groupId, showStates, checkable, &deviceStates, path);
        addChannelItems(item, groups, group->groupId, showStates, checkable, &deviceStates);
        items.append(item);
    }
    tree->addTopLevelItems(items);
    rebuildIndex(tree);
}

// Adds the groups below groupId, each with its own sub-groups first and then its channels. Unlike
// the top level of fillGroupChannelTree, it also adds groups that have no channels. The path must
// already contain groupId.
void DeviceTrees::addSubGroups(QTreeWidgetItem *groupItem, const GroupSnapshot &groups, int groupId,
                               bool showStates, bool checkable, StateCache *deviceStates, QSet<int> &path)
{
    for (const C_Group *child : groups.children(groupId)) {
        // A group never appears inside itself, whatever the parent links say.
        if (path.contains(child->groupId))
            continue;
        QTreeWidgetItem *item =
            makeGroupItem(child->name, TreeItemKey::group(child->myGroup, child->groupId), checkable);
        groupItem->addChild(item);
        // The path holds only the groups from the top down to here: {1} becomes {1, 2} while the
        // children of 2 are added, then {1} again. Removing the id afterwards keeps it from
        // blocking groups outside this branch.
        path.insert(child->groupId);
        addSubGroups(item, groups, child->groupId, showStates, checkable, deviceStates, path);
        path.remove(child->groupId);
        addChannelItems(item, groups, child->groupId, showStates, checkable, deviceStates);
    }
}

void DeviceTrees::addChannelItems(QTreeWidgetItem *groupItem, const GroupSnapshot &groups, int groupId,
                                  bool showStates, bool checkable, StateCache *deviceStates)
{
    for (const C_Channel *binding : groups.bindings(groupId)) {
        auto *item = new QTreeWidgetItem(ChannelItemType);
        setNameAndKey(item, binding->name, TreeItemKey::channel(binding->myDevice, binding->channelId));
        if (showStates) {
            const DeviceState device = deviceStateOf(binding->myDevice, deviceStates);
            const QString deviceId = QString::number(binding->myDevice);
            ChannelState live, playback;
            // An inactive device has nothing open on any channel, so the two questions are saved
            // and the states stay at -1. The device's own state still picks the icon.
            if (m_states.channelState && device.active) {
                live = m_states.channelState(deviceId, binding->waynum, 0);
                playback = m_states.channelState(deviceId, binding->waynum, 1);
            }
            applyChannelState(item, device.state, live, playback);
        } else {
            item->setIcon(0, icon(ChannelIcon));
        }
        setCheckFlags(item, checkable);
        groupItem->addChild(item);
    }
}

// Appends the channels of the group that the item's key names. The index isn't rebuilt here; if
// the item sits in a tracked tree, the inserted rows mark the index stale and the next user
// rebuilds it.
void DeviceTrees::addGroupChannelItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable)
{
    if (!groupItem)
        return;
    GroupSnapshot groups(m_model);
    QMutexLocker treeLocker(&m_treeLock);
    StateCache deviceStates;
    addChannelItems(groupItem, groups, TreeItemKey::secondNumber(keyOf(groupItem)), showStates, checkable,
                    &deviceStates);
}

void DeviceTrees::addSubGroupItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable)
{
    if (!groupItem)
        return;
    GroupSnapshot groups(m_model);
    QMutexLocker treeLocker(&m_treeLock);
    StateCache deviceStates;
    const int groupId = TreeItemKey::secondNumber(keyOf(groupItem));
    // Starts with the group itself, so a loop in the parent links can't add it below its own item.
    QSet<int> path{groupId};
    addSubGroups(groupItem, groups, groupId, showStates, checkable, &deviceStates, path);
    addChannelItems(groupItem, groups, groupId, showStates, checkable, &deviceStates);
}

// ---- Following the model

void DeviceTrees::addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable)
{
    if (!tree)
        return;
    GroupSnapshot groups(m_model);
    QMutexLocker treeLocker(&m_treeLock);
    QTreeWidgetItem *groupItem = nullptr;
    // Looks at top-level items only; a group shown deeper in the tree is not found.
    for (int i = 0; i < tree->topLevelItemCount() && !groupItem; ++i) {
        const QString key = keyOf(tree->topLevelItem(i));
        if (TreeItemKey::kind(key) == TreeItemKey::Group && TreeItemKey::secondNumber(key) == groupId)
            groupItem = tree->topLevelItem(i);
    }
    // A missing group item is made only for a group with bindings of its own that is also in the
    // group list. Otherwise the tree stays as it is.
    if (!groupItem && groups.hasBindings(groupId)) {
        for (const C_Group *group : groups.groups()) {
            if (group->groupId != groupId)
                continue;
            groupItem = makeGroupItem(group->name, TreeItemKey::group(group->myGroup, groupId), checkable);
            tree->addTopLevelItem(groupItem);
            break;
        }
    }
    if (!groupItem)
        return;
    for (const C_Channel *binding : groups.bindings(groupId)) {
        auto *item = new QTreeWidgetItem(ChannelItemType);
        setNameAndKey(item, binding->name, TreeItemKey::channel(binding->myDevice, binding->channelId));
        // The look is the caller's choice; no device or channel state is asked for here.
        item->setIcon(0, icon(offlineLook ? ChannelOfflineIcon : ChannelIcon));
        setCheckFlags(item, checkable);
        groupItem->addChild(item);
    }
    rebuildIndex(tree);
}

void DeviceTrees::removeDeviceFromTree(QTreeWidget *tree, int deviceId)
{
    if (!tree)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    // The device's own items and its channel items at any depth; a group item
    // never goes, even when its numbers read the same. They are looked up in the
    // index, not by walking the tree: deleting a thousand devices one by one
    // would walk every item a thousand times.
    TreeState &state = track(tree);
    // The index must be current before items are taken from it: a stale one could hold pointers to
    // items already deleted.
    if (!state.indexValid)
        rebuildIndex(tree);
    // take removes the entries from the index as it returns them, so no pointer to a deleted item
    // stays behind. An id without items gives an empty list.
    const QVector<QTreeWidgetItem *> channels = state.channelItems.take(deviceId);
    const QVector<QTreeWidgetItem *> devices = state.deviceItems.take(deviceId);
    // Channels before the device items that may hold them, so no item is deleted twice.
    for (QTreeWidgetItem *channel : channels)
        delete channel;
    for (QTreeWidgetItem *device : devices)
        delete device;
    // These removals are our own: the index, without the items gone, still holds.
    state.indexValid = true;
}

void DeviceTrees::removeGroupFromTree(QTreeWidget *tree, int groupId)
{
    if (!tree)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString key = keyOf(tree->topLevelItem(i));
        if (TreeItemKey::kind(key) == TreeItemKey::Group && TreeItemKey::secondNumber(key) == groupId) {
            // takeTopLevelItem hands over ownership, and deleting the item deletes everything
            // below it too.
            delete tree->takeTopLevelItem(i);
            break;
        }
    }
    rebuildIndex(tree);
}

// Moves a channel's item under the group the model now gives for it. Nothing changes when the
// model doesn't know the channel, its group is negative, or the tree lacks either item.
void DeviceTrees::modifyChannelParent(QTreeWidget *tree, int channelId)
{
    if (!tree)
        return;
    CHANNEL channel;
    if (!m_model.getChannel(&channel, channelId) || channel.myGroup < 0)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    QTreeWidgetItem *channelItem = nullptr;
    QTreeWidgetItem *groupItem = nullptr;
    // Both items are found in one complete walk, and nothing changes until it is over, as deleting
    // items during the walk could break the iterator.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = keyOf(*it);
        const TreeItemKey::Kind kind = TreeItemKey::kind(key);
        if (kind == TreeItemKey::Channel && TreeItemKey::secondNumber(key) == channelId)
            channelItem = *it;
        else if (kind == TreeItemKey::Group && TreeItemKey::secondNumber(key) == channel.myGroup)
            groupItem = *it;
    }
    if (!channelItem || !groupItem || channelItem == groupItem)
        return;
    // The new item is made while the old one still exists, because the icon, flags and check state
    // are read from it. Only then is the old one deleted.
    auto *moved = new QTreeWidgetItem(groupItem, ChannelItemType);
    setNameAndKey(moved, channel.name, TreeItemKey::channel(channel.myDevice, channel.channelId));
    moved->setIcon(0, channelItem->icon(0));
    // A checkable tree keeps its check box on the moved channel.
    moved->setFlags(channelItem->flags());
    if (channelItem->flags() & Qt::ItemIsUserCheckable)
        moved->setCheckState(0, channelItem->checkState(0));
    delete channelItem;
    rebuildIndex(tree);
}

void DeviceTrees::refreshTreeState(QTreeWidget *tree, int deviceId, int channel, int level)
{
    if (!tree || (level != 2 && level != 3))
        return;
    QMutexLocker treeLocker(&m_treeLock);
    const int deviceState = deviceStateOf(deviceId, nullptr).state;
    TreeState &state = track(tree);
    if (level == 2) {
        const bool online = deviceState == 1;
        // A repeated offline notice ends here, since the first one already changed the icons. An
        // online notice clears the mark, so the next offline notice is acted on again. Marks are
        // kept even for devices without items in this tree, and level 3 never touches them.
        if (!online && state.offlineDevices.contains(deviceId))
            return;
        if (online)
            state.offlineDevices.remove(deviceId);
        else
            state.offlineDevices.insert(deviceId);
    }
    if (!state.indexValid)
        rebuildIndex(tree);
    const QVector<QTreeWidgetItem *> items = state.channelItems.value(deviceId);
    if (items.isEmpty())
        return;

    if (level == 2) {
        for (QTreeWidgetItem *item : items) {
            if (deviceState == 1) {
                // Coming online resets only the main icon, while going offline also clears the
                // marks in columns 1 and 2.
                item->setIcon(0, icon(ChannelIcon));
            } else {
                item->setIcon(0, icon(ChannelOfflineIcon));
                item->setIcon(1, icon(BlankIcon));
                item->setIcon(2, icon(BlankIcon));
            }
        }
        return;
    }
    const QString deviceText = QString::number(deviceId);
    ChannelState live, playback;
    if (m_states.channelState) {
        live = m_states.channelState(deviceText, channel, 0);
        playback = m_states.channelState(deviceText, channel, 1);
    }
    // The notice gives a channel number, but keys hold channel ids, so the model translates it.
    // Comparing whole keys picks this channel out of the device's items, and updates it in every
    // group that shows it.
    const QString key = TreeItemKey::channel(deviceId, m_model.getChannelId(deviceId, channel));
    for (QTreeWidgetItem *item : items) {
        if (keyOf(item) == key)
            applyChannelState(item, deviceState, live, playback);
    }
}

// The result serves as the level for refreshTreeState, which ignores 0. For example, type 201
// gives 3 with result 1 and 0 with any other; 401 gives 2 whatever the result; 801 gives 2 only
// with subType 233 and result 1 or 2.
int DeviceTrees::stateLevelOf(int noticeType, int result, int subType)
{
    switch (noticeType) {
    case 401:
    case 402:
        return 2;
    case 201:
    case 203:
    case 206:
    case 207:
    case 701:
    case 702:
        return result == 1 ? 3 : 0;
    case 801:
        return subType == 233 && (result == 1 || result == 2) ? 2 : 0;
    default:
        return 0;
    }
}

bool DeviceTrees::isMarkedOffline(QTreeWidget *tree, int deviceId) const
{
    // constFind keeps a mere question from adding a record for an unknown tree, which would lack
    // the connections made in track.
    const auto found = m_trees.constFind(tree);
    return found != m_trees.constEnd() && found->offlineDevices.contains(deviceId);
}

// ---- Search and selection

void DeviceTrees::filterTree(QTreeWidget *tree, const QString &text)
{
    if (!tree)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        // Channel items of the group trees are skipped here because the loop over their parent's
        // children has already tested them.
        if (item->type() != 0)
            continue;
        if (item->childCount() > 0) {
            bool anyChildMatches = false;
            for (int i = 0; i < item->childCount(); ++i) {
                QTreeWidgetItem *child = item->child(i);
                if (child->text(0).contains(text, Qt::CaseSensitive))
                    anyChildMatches = true;
                else
                    child->setHidden(true);
            }
            // A parent stays visible when a child matches, as hiding it would hide that child too.
            // If only its own name matches, it stays while its children are hidden.
            if (!anyChildMatches && !item->text(0).contains(text, Qt::CaseSensitive))
                item->setHidden(true);
        } else if (!item->text(0).contains(text, Qt::CaseSensitive)) {
            item->setHidden(true);
        }
    }
}

void DeviceTrees::showAllTreeItems(QTreeWidget *tree)
{
    if (!tree)
        return;
    QMutexLocker treeLocker(&m_treeLock);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setHidden(false);
}

void DeviceTrees::selectChannelItem(QTreeWidget *tree, int channelId)
{
    if (!tree)
        return;
    // Channel id 0 means no channel and clears the current item.
    if (channelId == 0) {
        tree->setCurrentItem(nullptr);
        return;
    }
    QMutexLocker treeLocker(&m_treeLock);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = keyOf(*it);
        // The first match in tree order wins, so a channel shown in several groups is selected
        // where it appears first. Without a match the current item stays.
        if (TreeItemKey::kind(key) == TreeItemKey::Channel && TreeItemKey::secondNumber(key) == channelId) {
            tree->setCurrentItem(*it);
            return;
        }
    }
}
