/*
 * Shows the groups as top-level items and moves channels into and out of them. Each item carries a
 * key from which its id is read back, and its item type tells groups from channels. Picking a
 * group sends its id by selectGroupItem. An edit goes to the store first, and only when that
 * succeeds are the shared model and the tree changed and the others told. Device changes reported
 * by CCommon lead to a delayed refill, which makes the first group current again.
 */
#include "resource/GroupManageTree.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "resource/ResourceLogging.h"
#include "widgets/ScrollBarLook.h"
#include "widgets/TreeBranchLook.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// These are item types, and the checks below depend on them. 0 is also the default type of
// QTreeWidgetItem, so an item made without a type counts as a group.
const int kGroupItem = 0;
const int kChannelItem = 2;
const int kNameWidth = 130;
} // namespace

GroupManageTree::GroupManageTree(QWidget *parent) : QTreeWidget(parent)
{
    setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    // Group names are cut at a fixed width; their tool tips show them whole.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    header()->resizeSection(0, kNameWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTreeView{margin-left:20px;margin-top:20px;}"
                                 "QTreeView::item:hover{background-color:rgb(229,229,229);}"
                                 "QTreeView::item:selected{background-color:rgb(225,255,225);color:black;}")
                  + TreeBranchLook::branches()
                  + QStringLiteral("QScrollBar{background:transparent;width:15px;}"
                                   "QScrollBar::handle{background:#cbcbcb;border:2px solid transparent;"
                                   "border-radius:2px;}"
                                   "QScrollBar::handle:hover{background:#cbcbcb;}"));
    verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &GroupManageTree::refill);
    // Nobody can be connected to this tree yet, so the selectGroupItem sent from here is not
    // heard. An owner that needs the first group has to read currentItem() once it has connected.
    refill();

    CCommon *bridge = CCommon::Instance();
    // A direct call is enough here: the slot only starts the timer, and the tree is rebuilt later
    // from the event loop.
    connect(bridge, &CCommon::deviceTableChanged, this, &GroupManageTree::deviceTableChangedSlot);
    connect(this, &QTreeWidget::itemClicked, this, &GroupManageTree::itemClickedSlot, Qt::QueuedConnection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &GroupManageTree::itemDoubleClickedSlot, Qt::QueuedConnection);
    connect(this, &QTreeWidget::itemPressed, this, &GroupManageTree::itemPressedSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalAddDevice, this, &GroupManageTree::signalAddDeviceSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalDeleteDevice, this, &GroupManageTree::signalDeleteDeviceSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalAddGroup, this, &GroupManageTree::addGroupSlot, Qt::QueuedConnection);
    connect(this, &GroupManageTree::signalDelGroup, bridge, &CCommon::signalDeleteGroup);
    // Moves in both directions leave as the same shared signal. It is queued, so the other
    // listeners run after the slot that made the change has finished.
    connect(this, &GroupManageTree::moveLeftChannelSuccess, bridge, &CCommon::signalModifyChannel,
            Qt::QueuedConnection);
    connect(this, &GroupManageTree::signalModifyChannel, bridge, &CCommon::signalModifyChannel, Qt::QueuedConnection);
}

int GroupManageTree::groupIdOf(const QTreeWidgetItem *item)
{
    if (!item || item->type() != kGroupItem)
        return -1;
    // A group's key is built from myGroup and then its own id, so the second number is the id.
    return TreeItemKey::secondNumber(item->data(0, TreeItemKey::Role).toString());
}

void GroupManageTree::refill()
{
    // The tree is filled from the model right now, which makes a pending refill needless.
    m_refillTimer.stop();
    CCommon::Instance()->fillGroupTree(this);
    // An empty tree sends no selectGroupItem, so listeners keep what they had.
    if (QTreeWidgetItem *first = topLevelItem(0)) {
        setCurrentItem(first);
        emit selectGroupItem(groupIdOf(first));
    }
}

void GroupManageTree::scheduleRefill()
{
    // A start while the timer is pending restarts it: ten calls before control returns to the
    // event loop give one refill.
    m_refillTimer.start();
}

void GroupManageTree::deviceTableChangedSlot()
{
    scheduleRefill();
}

void GroupManageTree::signalAddDeviceSlot(DEVICE device)
{
    // A device in group 0 belongs to no group, so this slot leaves the tree as it is.
    if (device.myGroup != 0)
        scheduleRefill();
}

void GroupManageTree::signalDeleteDeviceSlot(int deviceId)
{
    Q_UNUSED(deviceId);
    scheduleRefill();
}

// Adds the one item without a refill, which would put the selection back on the first group
// instead of the new one.
void GroupManageTree::addGroupSlot(GROUP group)
{
    auto *item = new QTreeWidgetItem(kGroupItem);
    item->setText(0, group.name);
    item->setToolTip(0, group.name);
    item->setIcon(0, QIcon(QStringLiteral(":/deviceTree/group")));
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    item->setData(0, TreeItemKey::Role, TreeItemKey::group(group.myGroup, group.groupId));
    addTopLevelItem(item);
    setCurrentItem(item);
    // setCurrentItem alone does not send this signal, so the new group has to be announced here.
    emit selectGroupItem(group.groupId);
}

void GroupManageTree::itemClickedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item);
    Q_UNUSED(column);
}

void GroupManageTree::itemDoubleClickedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (groupIdOf(item) >= 0)
        emit doubleClickedGroupItem(groupIdOf(item));
}

// The group is shown on the press, not on the click. A channel item has no group id (-1) and
// changes nothing.
void GroupManageTree::itemPressedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (groupIdOf(item) >= 0)
        emit selectGroupItem(groupIdOf(item));
}

QTreeWidgetItem *GroupManageTree::targetGroupItem() const
{
    QTreeWidgetItem *target = currentItem() ? currentItem() : topLevelItem(0);
    // A channel stands for the group it lies in.
    if (target && target->type() == kChannelItem)
        target = target->parent();
    return target && target->type() == kGroupItem ? target : nullptr;
}

bool GroupManageTree::delGroupSlot()
{
    QTreeWidgetItem *target = targetGroupItem();
    // An empty tree counts as success: there was nothing the store could refuse.
    return !target || deleteGroup(groupIdOf(target));
}

bool GroupManageTree::deleteGroup(int groupId)
{
    QTreeWidgetItem *target = nullptr;
    // Looked up by id because a refill may have replaced the items since the caller chose the
    // group.
    for (int i = 0; i < topLevelItemCount() && !target; ++i) {
        if (groupIdOf(topLevelItem(i)) == groupId)
            target = topLevelItem(i);
    }
    if (!target)
        return true;
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.deleteGroupAndMembership(groupId);
    store.disconnectSqlite();
    if (!stored) {
        qCWarning(lcResource) << "group" << groupId << "was not deleted";
        return false;
    }
    // takeTopLevelItem hands the item over to the caller, so it must be deleted here; its channel
    // items go with it.
    delete takeTopLevelItem(indexOfTopLevelItem(target));
    CCommon *bridge = CCommon::Instance();
    // The model is brought up to date in full before signalDelGroup goes out, so a listener that
    // reads it no longer finds the group or its bindings.
    bridge->removeChanBindGroupOfGroup(groupId);
    bridge->removeGroup(groupId);
    bridge->clearGroupOfMembers(groupId);
    emit signalDelGroup(groupId);
    QTreeWidgetItem *now = currentItem() ? currentItem() : topLevelItem(0);
    if (now) {
        setCurrentItem(now);
        now->setSelected(true);
        emit selectGroupItem(TreeItemKey::secondNumber(now->data(0, TreeItemKey::Role).toString()));
    } else {
        // No item is left, so -1 goes out in place of a group id.
        emit selectGroupItem(-1);
    }
    return true;
}

void GroupManageTree::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    m_pressPosition = event->pos();
    // Another button or a press on empty space leaves the key empty, which mouseMoveEvent takes as
    // nothing to drag.
    const QTreeWidgetItem *pressed = event->button() == Qt::LeftButton ? itemAt(event->pos()) : nullptr;
    m_dragText = pressed ? pressed->data(0, TreeItemKey::Role).toString() : QString();
}

void GroupManageTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragText.clear();
    QTreeWidget::mouseReleaseEvent(event);
}

void GroupManageTree::mouseMoveEvent(QMouseEvent *event)
{
    // The left button must be the only one held; left and right together start no drag.
    if (event->buttons() != Qt::LeftButton || m_dragText.isEmpty())
        return;
    // A hand that shakes while it clicks is no drag.
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *mime = new QMimeData;
    mime->setText(m_dragText);
    mime->setData(QStringLiteral("Drag-text"), m_dragText.toUtf8());
    // One drag per press: the moves that follow the drop start no other.
    m_dragText.clear();
    // The drag takes over the mime data, and Qt deletes the drag object itself when it is done.
    // exec returns only after the drop or a cancel.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

// The item comes back without a parent, so the caller owns it until addChild takes it over.
QTreeWidgetItem *GroupManageTree::channelItem(const CHANNEL &channel) const
{
    auto *item = new QTreeWidgetItem(kChannelItem);
    item->setText(0, channel.name);
    item->setToolTip(0, channel.name);
    item->setIcon(0, QIcon(QStringLiteral(":/deviceTree/channel")));
    item->setData(0, TreeItemKey::Role, TreeItemKey::channel(channel.myDevice, channel.channelId));
    return item;
}

// Puts the channel into the current group, or the first one when none is current. On success
// moveLeftChannelSuccess reports the channel; when the store refuses, nothing is changed or sent.
void GroupManageTree::moveLeftSignalSlot(const QString &channelIdText)
{
    const int channelId = channelIdText.toInt();
    QTreeWidgetItem *target = targetGroupItem();
    if (!target)
        return;
    const int groupId = groupIdOf(target);
    CCommon *bridge = CCommon::Instance();
    CHANNEL channel;
    bridge->getChannel(&channel, channelId);
    channel.myGroup = groupId;
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.moveChannelToGroup(channelId, groupId);
    store.disconnectSqlite();
    if (!stored)
        return;
    bridge->modifyChannel(channelId, channel);
    QTreeWidgetItem *item = channelItem(channel);
    target->addChild(item);
    // The channel becomes current, yet the next move lands in the same group, because
    // targetGroupItem goes from a channel up to its parent.
    setCurrentItem(item);
    emit moveLeftChannelSuccess(channelId);
}

// Works only while a group item itself is current. With a channel selected groupIdOf gives -1 and
// nothing happens, unlike in moveLeftSignalSlot, which would use the parent group.
void GroupManageTree::addChannelToCurrentGroup(int channelId)
{
    QTreeWidgetItem *group = currentItem();
    if (groupIdOf(group) < 0)
        return;
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.moveChannelToGroup(channelId, groupIdOf(group));
    store.disconnectSqlite();
    if (!stored)
        return;
    CCommon *bridge = CCommon::Instance();
    CHANNEL channel;
    if (bridge->getChannel(&channel, channelId)) {
        channel.myGroup = groupIdOf(group);
        bridge->modifyChannel(channelId, channel);
    }
    // The selection stays on the group, so several channels can be added one after another.
    group->addChild(channelItem(channel));
}

void GroupManageTree::removeCurrentChannel()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    // For a group only its key is sent on; nothing is stored and the tree stays as it is.
    if (item->type() == kGroupItem) {
        emit moveRightSignal(item->data(0, TreeItemKey::Role).toString());
        return;
    }
    QTreeWidgetItem *group = item->parent();
    if (!group)
        return;
    // Copied now because the item is deleted below, while the key is still needed for the signal.
    const QString key = item->data(0, TreeItemKey::Role).toString();
    const int channelId = TreeItemKey::secondNumber(key);
    CCommon *bridge = CCommon::Instance();
    CHANNEL channel;
    bridge->getChannel(&channel, channelId);
    // A channel taken out of its group goes to group 1, not to no group at all.
    channel.myGroup = 1;
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.modifyChannel(channelId, channel);
    store.disconnectSqlite();
    if (!stored)
        return;
    delete group->takeChild(group->indexOfChild(item));
    // With its last channel gone the group itself becomes current, so a following add or delete
    // still acts on it.
    if (group->childCount() == 0)
        setCurrentItem(group);
    // The model is updated before the signals, so receivers that look the channel up find it in
    // group 1.
    bridge->modifyChannel(channelId, channel);
    emit moveRightSignal(key);
    emit signalModifyChannel(channelId);
}
