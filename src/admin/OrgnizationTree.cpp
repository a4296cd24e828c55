/*
 * Builds a two-level tree, groups with their channels below, and moves ticks between it and the
 * channel-right rows kept by SqlNlogDatabase. Each item carries an OrgTreeNode, by which loading
 * finds the channels to tick and saving finds the ones to write. The order of calls matters:
 * initTree creates the items, one of the show methods ticks them and remembers the type, and
 * saveChanRightConfig writes the ticks under that type. Clicks go through RightsTreeChecks, so a
 * group's box follows its channels.
 */
#include "admin/OrgnizationTree.h"

#include "admin/AdminLogging.h"
#include "admin/RightsTreeChecks.h"
#include "admin/TreeLook.h"
#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "widgets/SearchButton.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QVector>

namespace {

// A row of the tree: its name, its node and an empty check box.
void setUpRow(QTreeWidgetItem *item, const char *name, int nodeType, int id)
{
    item->setText(0, QString::fromUtf8(name));
    OrgTreeNode node;
    node.nodeType = nodeType;
    node.id = id;
    item->setData(0, Qt::UserRole, QVariant::fromValue(node));
    // Without ItemIsUserCheckable, RightsTreeChecks would ignore the item, both when it is clicked
    // and as a parent to update.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(0, Qt::Unchecked);
}

} // namespace

OrgnizationTree::OrgnizationTree(QDialog *parent) : QTreeWidget(parent)
{
    // A child of the tree widget itself and in no layout, so resizeEvent has to place it.
    m_searchLine = new QLineEdit(this);
    m_searchLine->setObjectName(QStringLiteral("channelSearchLine"));
    m_searchButton = new SearchButton(m_searchLine);
    setColumnCount(1);
    setFocusPolicy(Qt::NoFocus);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(TreeLook::channelTreeStyle());
    // Queued, so both slots run from the event loop once the click has been handled completely.
    connect(this, &QTreeWidget::itemClicked, this, &OrgnizationTree::onClickedItem, Qt::QueuedConnection);
    connect(m_searchButton, &SearchButton::searchButtonClicked, this, &OrgnizationTree::searchSlot,
            Qt::QueuedConnection);
}

OrgTreeNode OrgnizationTree::nodeOf(const QTreeWidgetItem *item)
{
    // The default node has type Unset, which matches neither a group, a device nor a channel, so
    // callers need no null check of their own.
    if (!item)
        return OrgTreeNode();
    return item->data(0, Qt::UserRole).value<OrgTreeNode>();
}

void OrgnizationTree::clearTree()
{
    clear();
    update();
}

void OrgnizationTree::initTree()
{
    // Old items go first; without this a second call would list every group twice. Their ticks go
    // with them.
    clearTree();
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    GroupDBInfo groupFilter;
    GroupDBInfo *groups = nullptr;
    int groupCount = 0;
    store->getGroup(groupFilter, &groups, groupCount);
    for (int g = 0; g < groupCount; ++g) {
        auto *groupItem = new QTreeWidgetItem(this);
        setUpRow(groupItem, groups[g].name, OrgTreeNode::Group, groups[g].groupId);

        ChanDBInfo channelFilter;
        // One query per group. The groups buffer has to live until the loop ends, because each
        // round reads a name and an id from it.
        channelFilter.myGroup = groups[g].groupId;
        ChanDBInfo *channels = nullptr;
        int channelCount = 0;
        store->getChan(channelFilter, &channels, channelCount);
        for (int c = 0; c < channelCount; ++c) {
            setUpRow(new QTreeWidgetItem(groupItem), channels[c].name, OrgTreeNode::Channel, channels[c].waynum);
        }
        // The store hands out the array and its count together, and both are needed to give it
        // back. The items hold their own copies of name and number by now.
        SqlDeviceDatabase::freeBuffer(channels, channelCount);
        // A group without channels has nothing to grant, so it is greyed out and can't be ticked.
        if (groupItem->childCount() == 0)
            groupItem->setDisabled(true);
    }
    SqlDeviceDatabase::freeBuffer(groups, groupCount);
}

void OrgnizationTree::clearChecks()
{
    // Setting a state from code spreads nowhere, so groups and channels are each reset by the walk
    // itself.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
}

void OrgnizationTree::checkRows(int type, int roleId, int userId)
{
    // Remembered for saveChanRightConfig, which takes no type of its own.
    m_type = type;
    ChanRightDBInfo filter;
    filter.type = type;
    filter.roleid = roleId;
    filter.userid = userId;
    ChanRightDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    store->getChanRight(filter, &rows, count);
    for (int i = 0; i < count; ++i) {
        qCDebug(lcAdmin) << "channel right: channel" << rows[i].chanid << "device" << rows[i].devid;
        // Ticks are only added here, never taken away. The tree must have been rebuilt or cleared
        // before, or ticks of an earlier role or user would stay and be saved with this one.
        setChanChecked(rows[i].chanid, true);
    }
    if (rows)
        store->freeBuffer(rows, count);
}

void OrgnizationTree::showRoleChanRightConfig(int type, int roleId, int userId)
{
    checkRows(type, roleId, userId);
}

void OrgnizationTree::showUserChanRightConfig(int type, int roleId, int userId)
{
    checkRows(type, roleId, userId);
}

void OrgnizationTree::setChanChecked(int key, bool checked)
{
    // The walk visits a group before its channels, and each leaf makes its parent count again, so
    // the group's state is right once its last channel is done. With one of three channels ticked
    // the group ends as PartiallyChecked. A channel number found in several groups is set in each
    // of them.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem *item = *it;
        const OrgTreeNode node = nodeOf(item);
        if ((node.nodeType == OrgTreeNode::Channel || node.nodeType == OrgTreeNode::Device) && node.id == key)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        if (item->childCount() == 0)
            RightsTreeChecks::updateParent(item);
    }
    expandAll();
}

void OrgnizationTree::saveChanRightConfig(int userId, int roleId)
{
    // The owner names the type, role and user whose rows are replaced; the list holds what
    // replaces them.
    ChanRightDBInfo owner;
    owner.type = m_type;
    owner.roleid = roleId;
    owner.userid = userId;
    QVector<ChanRightDBInfo> rights;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const OrgTreeNode node = nodeOf(*it);
        // A group's own tick is not stored, since loading works it out again from the channels.
        if (node.nodeType != OrgTreeNode::Channel || (*it)->checkState(0) != Qt::Checked)
            continue;
        ChanRightDBInfo row;
        row.type = m_type;
        row.roleid = roleId;
        row.userid = userId;
        row.chanid = node.id;
        rights.append(row);
    }
    // One transaction: the old rows go only when the new ones are written.
    if (!SqlNlogDatabase::instance()->saveChanRights(owner, rights))
        qCWarning(lcAdmin) << "channel rights of user" << userId << "role" << roleId << "not saved";
}

void OrgnizationTree::onClickedItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    setCurrentItem(item);
    RightsTreeChecks::itemClicked(item);
}

void OrgnizationTree::searchSlot(bool flag)
{
    if (flag) {
        const QString text = m_searchLine->text();
        // An empty text would filter nothing, so the button leaves its search mode and the tree
        // stays as it is.
        if (text.isEmpty()) {
            m_searchButton->setSearchMode(false);
            return;
        }
        m_searchButton->setReturnIcon();
        // The filter lives in CCommon; without an instance the button changes but the rows stay.
        if (CCommon::hasInstance())
            CCommon::Instance()->filterTree(this, text);
        return;
    }
    m_searchButton->setSearchIcon();
    if (CCommon::hasInstance())
        CCommon::Instance()->showAllTreeItems(this);
}

void OrgnizationTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    m_searchLine->setGeometry(5, 2, width() - 10, 24);
}
