/*
 * Shows groups and channels with check boxes, reports what is ticked and follows changes of the
 * device model. The builder makes and edits the items, while a click's effect on other ticks goes
 * through GroupCheckRules. Bridge signals about one device, group or channel go straight to the
 * builder; deviceTableChanged goes through a timer to onSlotUpdateTreeStatus, which saves the
 * ticked keys, refills the tree and ticks those keys again. m_stale remembers a refill put off
 * while the tree was hidden, and showEvent makes up for it.
 */
#include "widgets/GroupPosTree.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "widgets/BridgeGroupTreeBuilder.h"
#include "widgets/GroupCheckRules.h"
#include "widgets/GroupTreeBuilder.h"
#include "widgets/ScrollBarLook.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidgetItemIterator>

namespace {

// The key identifies an item across refills, when item pointers can no longer be relied on. An
// item without this data gives an empty string.
QString keyOf(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toString();
}

const char *const TreeStyle =
    "QTreeView{ background:#ffffff;color:#444444; }"
    "QTreeView::branch:has-siblings:!adjoins-item{ border-image:url(:/deviceTree/vline) 0; }"
    "QTreeView::branch:has-siblings:adjoins-item{ border-image:url(:/deviceTree/more) 0; }"
    "QTreeView::branch:!has-children:!has-siblings:adjoins-item{ border-image:url(:/deviceTree/end) 0; }"
    "QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings"
    "{border-image: none;image:url(:/deviceTree/closed); }"
    "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
    "{border-image: none;image:url(:/deviceTree/open); }"
    "QTreeView::item:disabled{ color:#cccccc; }"
    "QTreeView::item:hover{ background-color:rgba(0,255,0,30); }"
    // Dark text on a light green, as in the live view's trees: the row reads when selected.
    "QTreeView::item:selected{ background-color:rgb(225,255,225);color:#000000; }"
    "QTreeView::indicator{ image:url(:/common/checkbox); }"
    "QTreeView::indicator:checked{ image:url(:/common/checkbox_checked); }"
    "QTreeView::indicator:indeterminate{ image:url(:/common/checkbox_indeterm); }";

} // namespace

GroupPosTree::GroupPosTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    setStyleSheet(QString::fromLatin1(TreeStyle));
    connect(this, &QTreeWidget::itemClicked, this, &GroupPosTree::onClickedItem);
    // The connections below need the bridge, so a tree made without one follows no model signals,
    // even if setTreeBuilder gives it a builder later.
    if (!CCommon::hasInstance())
        return;
    m_builder = BridgeGroupTreeBuilder::instance();
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &GroupPosTree::ReceiveNotice);
    connect(bridge, &CCommon::signalAddDevice, this, &GroupPosTree::onSlotAddDevice);
    connect(bridge, &CCommon::signalDeleteDevice, this, &GroupPosTree::onSlotDeleteDevice);
    connect(bridge, &CCommon::signalAddGroup, this, &GroupPosTree::onSlotAddGroup);
    connect(bridge, &CCommon::signalDeleteGroup, this, &GroupPosTree::onSlotDeleteGroup);
    connect(bridge, &CCommon::signalModifyChannel, this, &GroupPosTree::onSlotModifyChannel);
    // Single shot with interval 0: the timeout comes when control is back in the event loop, so
    // changes signalled in one go are answered by one refill.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &GroupPosTree::refillIfShown);
    connect(bridge, &CCommon::deviceTableChanged, this, &GroupPosTree::scheduleRefill);
}

void GroupPosTree::ReceiveNotice(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Holds a reference while the notice is read, because the handler emits signals whose
    // receivers could otherwise see it released midway.
    notice->AddRef();
    handleDeviceNotice(notice->type, notice->result, notice->subType, notice->deviceId, notice->channel);
    notice->Release();
}

void GroupPosTree::setTreeBuilder(GroupTreeBuilder *builder)
{
    m_builder = builder;
}

void GroupPosTree::initTree(bool checkable, int kind)
{
    // Kept for later, since added groups and refills must be built with the same choice and clicks
    // are checked against it.
    m_checkable = checkable;
    if (m_builder)
        m_builder->fillGroupChannelTree(this, kind != 0, true, checkable);
    if (QTreeWidgetItem *first = topLevelItem(0))
        first->setExpanded(true);
}

void GroupPosTree::setEmitSelection(bool on)
{
    m_emitSelection = on;
}

void GroupPosTree::getNodeData(PosNodeData *out, QTreeWidgetItem *item)
{
    if (!out)
        return;
    *out = PosNodeData();
    // A null item means the current one. The result was reset above, so a group, or no current
    // item at all, leaves the caller with default values rather than those of an earlier call.
    if (!item)
        item = currentItem();
    if (!item || item->type() != ChannelItem)
        return;
    const QString key = keyOf(item);
    out->kind = ChannelItem;
    // The key holds two decimal fields of six characters, device first: "000012000345" gives
    // device 12 and channel id 345.
    out->deviceId = key.mid(0, 6).toInt();
    const int channelId = key.mid(6, 6).toInt();
    CHANNEL channel;
    // The key carries the channel's id, not its waynum, so that needs the look-up; without a
    // builder or a match, waynum keeps its default.
    if (m_builder && m_builder->getChannel(&channel, channelId))
        out->waynum = channel.waynum;
}

int GroupPosTree::getCheckedChannelCount()
{
    int count = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        PosNodeData node;
        getNodeData(&node, *it);
        // Ticked groups are passed over here, so a group with 3 ticked channels adds 3 and not 4.
        if (node.kind == ChannelItem)
            ++count;
    }
    return count;
}

void GroupPosTree::getCheckedChannels(QList<QPair<int, int>> &out)
{
    out.clear();
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        PosNodeData node;
        getNodeData(&node, *it);
        // One pair of device id and waynum for each ticked channel item; a channel shown by two
        // ticked items is listed twice.
        if (node.kind == ChannelItem)
            out.append(qMakePair(static_cast<int>(node.deviceId), static_cast<int>(node.waynum)));
    }
}

QList<QString> GroupPosTree::checkedKeys() const
{
    QList<QString> keys;
    // The iterator takes only a non-const tree; the cast is for that alone, as the loop just
    // reads. Partly ticked groups are left out.
    for (QTreeWidgetItemIterator it(const_cast<GroupPosTree *>(this)); *it; ++it) {
        if ((*it)->checkState(0) == Qt::Checked)
            keys.append(keyOf(*it));
    }
    return keys;
}

void GroupPosTree::clearChecks()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // Writing a check state to an item without a box would make the view draw one.
        if (GroupCheckRules::isCheckable(*it))
            (*it)->setCheckState(0, Qt::Unchecked);
        (*it)->setSelected(false);
    }
    setCurrentItem(nullptr);
    collapseAll();
}

void GroupPosTree::onClickedItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    setCurrentItem(item);
    // A tree made without check boxes never ticks, whatever flags its items carry.
    if (!m_checkable || !GroupCheckRules::isCheckable(item))
        return;
    // When the click hit the box, Qt has already flipped it before itemClicked arrives, so the
    // item's present state is the one to spread. A click on the text finds the state unchanged and
    // spreads it again.
    GroupCheckRules::itemToggled(item);
    // Sent after the rules have run, so the keys include the descendants and groups that followed
    // the click. It goes out even when the click changed no tick.
    if (m_emitSelection)
        emit signalItemWasSelect(checkedKeys());
}

void GroupPosTree::updateParentItem(QTreeWidgetItem *item)
{
    GroupCheckRules::updateAncestors(item);
}

void GroupPosTree::onSlotAddDevice(DEVICE device)
{
    if (!m_builder)
        return;
    GROUP group;
    // Preset because the look-up's result is not checked: if it leaves the record untouched, group
    // 0 is asked for. The device comes in through its whole group being added.
    group.groupId = 0;
    m_builder->getGroup(&group, device.myGroup);
    m_builder->addGroupToTree(this, group.groupId, false, m_checkable);
}

void GroupPosTree::onSlotDeleteDevice(int deviceId)
{
    // Emitted before the removal, so directly connected receivers still find the device's items in
    // the tree; it also goes out without a builder.
    emit signalRemoveDevice(deviceId);
    if (m_builder)
        m_builder->removeDeviceFromTree(this, deviceId);
}

void GroupPosTree::onSlotAddGroup(GROUP group)
{
    if (m_builder)
        m_builder->addGroupToTree(this, group.groupId, false, m_checkable);
}

void GroupPosTree::onSlotDeleteGroup(int groupId)
{
    // As with a device, receivers hear of it while the group's items are still there.
    emit signalRemoveGroup(groupId);
    if (m_builder)
        m_builder->removeGroupFromTree(this, groupId);
}

void GroupPosTree::onSlotModifyChannel(int channelId)
{
    if (m_builder)
        m_builder->ModifyChannelParent(this, channelId);
}

void GroupPosTree::scheduleRefill()
{
    // A tree on a page the operator is not looking at walks no channels.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // Starting a running timer restarts it, so five changes in a row still end in one refill.
    m_refillTimer.start();
}

void GroupPosTree::refillIfShown()
{
    // The tree may have been hidden between the scheduling and the timeout, so visibility is asked
    // again.
    if (isVisible())
        onSlotUpdateTreeStatus();
    else
        m_stale = true;
}

void GroupPosTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_stale)
        onSlotUpdateTreeStatus();
}

void GroupPosTree::onSlotUpdateTreeStatus()
{
    // This refill also covers one still waiting in the timer or noted as stale; clearing both
    // keeps the tree from being filled twice.
    m_refillTimer.stop();
    m_stale = false;
    if (!m_builder)
        return;
    // The refill makes the items anew (a device renamed, a channel moved):
    // what the operator ticked stays ticked wherever its item is made again.
    const QList<QString> ticked = m_checkable ? checkedKeys() : QList<QString>();
    m_builder->fillGroupChannelTree(this, true, true, m_checkable);
    if (!ticked.isEmpty())
        restoreTicks(QSet<QString>(ticked.begin(), ticked.end()));
}

// Keys whose items are gone are dropped silently. Ticks are set first and the groups recomputed
// afterwards: a ticked group with channels 1 and 2 restored and a new, unticked channel 3 counts 2
// of 3 and ends PartiallyChecked.
void GroupPosTree::restoreTicks(const QSet<QString> &keys)
{
    QList<QTreeWidgetItem *> restored;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (GroupCheckRules::isCheckable(*it) && keys.contains(keyOf(*it))) {
            (*it)->setCheckState(0, Qt::Checked);
            restored.append(*it);
        }
    }
    // A ticked group that gained an item since shows it is ticked in part.
    for (QTreeWidgetItem *item : qAsConst(restored))
        GroupCheckRules::updateAncestors(item);
}

void GroupPosTree::onSlotOfflineDevice(int devId)
{
    emit signalDeviceOffline(devId);
    if (m_builder)
        m_builder->refreshTreeState(this, devId, 0, 2);
}

void GroupPosTree::handleDeviceNotice(int type, int result, int subType, const QString &deviceId, int channel)
{
    // Text that is not a number gives device 0.
    const int device = deviceId.toInt();
    const bool offlineAlarm = type == 801 && subType == 233;
    // The cases differ in what they do: 401 only refreshes the items, 402 only emits the signal,
    // and the 801/233 alarm refreshes on both results but emits only on result 1. Other
    // combinations change nothing.
    if (type == 401 && result == 1) {
        if (m_builder)
            m_builder->refreshTreeState(this, device, channel, 2);
    } else if (type == 402 && result == 1) {
        emit signalDeviceOffline(device);
    } else if (offlineAlarm && result == 1) {
        if (m_builder)
            m_builder->refreshTreeState(this, device, channel, 2);
        emit signalDeviceOffline(device);
    } else if (offlineAlarm && result == 2) {
        if (m_builder)
            m_builder->refreshTreeState(this, device, channel, 2);
    }
}
