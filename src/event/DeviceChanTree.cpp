/*
 * Shows the stored devices as children of one root item, each child carrying a DeviceNode in its
 * user data. Device signals do not read the store themselves: scheduleRebuild either starts a
 * zero-delay timer or sets the stale flag, and the timeout or the next show then calls
 * initDeviceTree. The choice is read back from the current item through getSelectedNode.
 */
#include "event/DeviceChanTree.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "event/EventLogging.h"
#include "event/ShownTreeItem.h"

#include <QHeaderView>
#include <QTimer>

DeviceChanTree::DeviceChanTree(QWidget *parent) : QTreeWidget(parent)
{
    // If this tree gets a native window, its ancestors still stay without one.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setColumnCount(1);
    // A keyboard picks a device with the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    header()->hide();
    setRootIsDecorated(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral(
        "QTreeWidget{ background:#ffffff; color:#444444; }"
        "QTreeView::branch:has-siblings:!adjoins-item{ border-image:url(:/deviceTree/vline) 0; }"
        "QTreeView::branch:has-siblings:adjoins-item{ border-image:url(:/deviceTree/more) 0; }"
        "QTreeView::branch:!has-children:!has-siblings:adjoins-item{ border-image:url(:/deviceTree/end) 0; }"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{ border-image:none; image:url(:/deviceTree/closed); }"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{ border-image:none; image:url(:/deviceTree/open); }"
        "QTreeView::item:disabled{ color:#cccccc; }"
        "QTreeView::item:hover{ background:rgba(0,255,0,30); }"
        "QTreeView::item:selected{ background:rgba(30,0,80,80); }"
        "QTreeView::indicator:unchecked{ image:url(:/common/checkbox); }"
        "QTreeView::indicator:checked{ image:url(:/common/checkbox_checked); }"
        "QTreeView::indicator:indeterminate{ image:url(:/common/checkbox_indeterm); }"));
    // Starting a pending single-shot timer again only restarts it, so ten device signals in one
    // turn end in one timeout and one read of the store.
    m_rebuild = new QTimer(this);
    m_rebuild->setSingleShot(true);
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &DeviceChanTree::rebuildIfShown);
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        connect(bridge, &CCommon::signalAddDevice, this, &DeviceChanTree::onSlotAddDevice);
        connect(bridge, &CCommon::signalDeleteDevice, this, &DeviceChanTree::onSlotDeleteDevice);
        // A change shares the deletion slot, since both only ask for a rebuild and ignore the id.
        connect(bridge, &CCommon::signalChangedDevice, this, &DeviceChanTree::onSlotDeleteDevice);
    }
}

void DeviceChanTree::initDeviceTree()
{
    // This read covers whatever was waiting, so the pending timeout and the stale flag are dropped
    // first; otherwise a direct call would be followed by a second rebuild.
    m_rebuild->stop();
    m_stale = false;
    clearTree();
    qCDebug(lcEvent) << "DeviceChanTree::initDeviceTree---------------";
    auto *root = new QTreeWidgetItem(this, {QStringLiteral("root")});
    DeviceDBInfo filter;
    // Starts null, so a call that leaves it untouched skips both the loop and the free.
    DeviceDBInfo *rows = nullptr;
    int count = 0;
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    store->getDevice(filter, &rows, count);
    if (rows) {
        for (int i = 0; i < count; ++i) {
            auto *item = new QTreeWidgetItem(root, {QString::fromUtf8(rows[i].name)});
            // Name and id are copied into the item, so the tree holds nothing of the array once it
            // is freed.
            item->setData(0, Qt::UserRole, QVariant::fromValue(DeviceNode{1, rows[i].deviceId, 0}));
        }
        // The device store's own free for the device store's array.
        SqlDeviceDatabase::freeBuffer(rows, count);
    }
    // A root without devices is greyed out and cannot be selected.
    root->setDisabled(root->childCount() == 0);
    expandAll();
}

// The result starts at kind 0, not at the struct's default of -1, so callers should test for kind
// 1. The root has no user data, which fails the conversion and leaves the zeros.
void DeviceChanTree::getSelectedNode(DeviceNode *out) const
{
    if (!out)
        return;
    *out = DeviceNode{0, 0, 0};
    const QTreeWidgetItem *item = shownCurrentItem(this);
    if (item && item->data(0, Qt::UserRole).canConvert<DeviceNode>())
        *out = item->data(0, Qt::UserRole).value<DeviceNode>();
}

void DeviceChanTree::resetSelection()
{
    // Clearing the selection leaves the current item in place, and that is what getSelectedNode
    // reads, so it is reset as well.
    clearSelection();
    setCurrentItem(nullptr);
    expandAll();
}

void DeviceChanTree::clearTree()
{
    clear();
    viewport()->update();
}

void DeviceChanTree::scheduleRebuild()
{
    // A tree on a page the operator is not looking at reads no device table.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_rebuild->start();
}

void DeviceChanTree::rebuildIfShown()
{
    // Checked again because the tree may have been hidden between the request and the timeout; the
    // flag then passes the work to showEvent.
    if (isVisible())
        initDeviceTree();
    else
        m_stale = true;
}

void DeviceChanTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_stale)
        initDeviceTree();
}

// Keeps check marks in step over two levels: a leaf updates its parent, a parent sets its
// children. A partly checked item has no single state to pass on, so it is left alone.
void DeviceChanTree::onClickedItem(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    setCurrentItem(item);
    if (!(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const Qt::CheckState state = item->checkState(0);
    if (state == Qt::PartiallyChecked)
        return;
    if (item->childCount() == 0) {
        QTreeWidgetItem *parent = item->parent();
        if (!parent)
            return;
        int checked = 0;
        for (int i = 0; i < parent->childCount(); ++i)
            checked += parent->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
        // With three children, none checked gives unchecked, three give checked, and one or two
        // give partially checked.
        parent->setCheckState(0, checked == 0 ? Qt::Unchecked
                                 : checked == parent->childCount() ? Qt::Checked
                                                                   : Qt::PartiallyChecked);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
}

void DeviceChanTree::onSlotAddDevice(DEVICE)
{
    scheduleRebuild();
}

void DeviceChanTree::onSlotDeleteDevice(int)
{
    scheduleRebuild();
}
