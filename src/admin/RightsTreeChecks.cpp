/*
 * Works out states afresh from the items on each call and stores nothing, so both trees share it
 * and a repeated call gives the same result.
 */
#include "admin/RightsTreeChecks.h"

#include <QTreeWidgetItem>

namespace RightsTreeChecks {

void updateParent(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTreeWidgetItem *parent = item->parent();
    // A top-level item has no parent, and a parent without a check box has nothing to show.
    if (!parent || !(parent->flags() & Qt::ItemIsUserCheckable))
        return;
    // With eight children, three ticked give PartiallyChecked and eight give Checked.
    int checked = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->checkState(0) == Qt::Checked)
            ++checked;
    }
    if (checked == 0)
        parent->setCheckState(0, Qt::Unchecked);
    else if (checked == parent->childCount())
        parent->setCheckState(0, Qt::Checked);
    else
        parent->setCheckState(0, Qt::PartiallyChecked);
}

void itemClicked(QTreeWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const Qt::CheckState state = item->checkState(0);
    // A partial state can't be passed down without losing the children's own ticks, so they are
    // kept.
    if (state == Qt::PartiallyChecked)
        return;
    if (item->childCount() > 0) {
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, state);
        return;
    }
    updateParent(item);
}

} // namespace RightsTreeChecks
