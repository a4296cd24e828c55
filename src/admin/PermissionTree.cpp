/*
 * Shows the rights as one root with a checkable row for each, created once in the constructor and
 * kept. Every row stores its type code, and MenuRights translates between that code and a mask
 * bit, so reading and setting a mask don't depend on the order or the text of the rows. Only
 * translateLanguage relies on the order. Clicks are handed to RightsTreeChecks, which keeps the
 * root in step with its rows.
 */
#include "admin/PermissionTree.h"

#include "admin/MenuRights.h"
#include "admin/RightsTreeChecks.h"
#include "admin/TreeLook.h"

#include <QHeaderView>

PermissionTree::PermissionTree(QWidget *parent) : QTreeWidget(parent)
{
    setFixedWidth(200);
    setColumnCount(1);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setFocusPolicy(Qt::NoFocus);
    setRootIsDecorated(true);
    setHeaderHidden(true);
    setStyleSheet(TreeLook::rightsTreeStyle());

    auto *root = new QTreeWidgetItem(this);
    root->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    root->setCheckState(0, Qt::Unchecked);
    for (const MenuRights::Right &right : MenuRights::treeRights()) {
        auto *item = new QTreeWidgetItem(root);
        item->setData(0, Qt::UserRole, right.typeCode);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(0, Qt::Unchecked);
        // Appended in the order of treeRights, which translateLanguage needs to find each row's
        // name.
        m_items.append(item);
    }
    // Has to follow the loop, as the rows have no text until now.
    translateLanguage();
    // Queued: the slot sees the check state Qt gave the item for the click.
    connect(this, &QTreeWidget::itemClicked, this, &PermissionTree::onClickedItem, Qt::QueuedConnection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &PermissionTree::onDoubleClickedItem,
            Qt::QueuedConnection);
    expandAll();
}

void PermissionTree::translateLanguage()
{
    if (QTreeWidgetItem *root = rootItem())
        root->setText(0, tr("MenuRight"));
    const QVector<MenuRights::Right> rights = MenuRights::treeRights();
    // Row and right are paired by position. Each right that has an item also has a name, so tr
    // never gets a null pointer here.
    for (int i = 0; i < m_items.size() && i < rights.size(); ++i)
        m_items[i]->setText(0, tr(rights[i].name));
}

QTreeWidgetItem *PermissionTree::rootItem() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

QTreeWidgetItem *PermissionTree::topItem() const
{
    // A tree with a second top-level item keeps the menu rights there.
    if (topLevelItemCount() > 1)
        return topLevelItem(1);
    return rootItem();
}

void PermissionTree::getMenuRights(int &mask) const
{
    mask = 0;
    QTreeWidgetItem *top = topItem();
    if (!top)
        return;
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem *child = top->child(i);
        // The root's state is not read, so a partly ticked root loses nothing. With Preview and
        // PlanConfig ticked the mask is 0x1 | 0x800 = 0x801.
        if (child->checkState(0) == Qt::Checked)
            mask |= MenuRights::bitForCode(child->data(0, Qt::UserRole).toInt());
    }
}

void PermissionTree::setMenuRights(unsigned mask)
{
    QTreeWidgetItem *top = topItem();
    if (!top)
        return;
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem *child = top->child(i);
        const int bit = MenuRights::bitForCode(child->data(0, Qt::UserRole).toInt());
        // A row whose code is not in the table keeps its tick.
        if (bit == 0)
            continue;
        // Bits without a row are dropped: 0x8001 ticks only Preview and reads back as 0x1.
        child->setCheckState(0, (mask & unsigned(bit)) ? Qt::Checked : Qt::Unchecked);
    }
    // Setting ticks from code causes no click, so the root is brought up to date here. Any child
    // would do, because updateParent counts all of its siblings.
    if (top->childCount() > 0)
        RightsTreeChecks::updateParent(top->child(0));
}

void PermissionTree::deselectAll()
{
    // Takes away the highlight only; the ticks, and so the mask, stay.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setSelected(false);
}

void PermissionTree::onClickedItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    setCurrentItem(item);
    RightsTreeChecks::itemClicked(item);
}

void PermissionTree::onDoubleClickedItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    // An item without a stored code, such as the root, reads as 0 and asks for nothing.
    const int type = item->data(0, Qt::UserRole).toInt();
    if (type >= 1 && type <= 3)
        emit showMoreChanTree(type);
}
