/*
 * Keeps the check boxes in column 0 of a tree consistent after one of them has changed.
 * itemToggled starts at the changed item: its state is carried down to the items below, then
 * updateAncestors climbs and recomputes the checkable parents. Each parent is worked out from the
 * stored states of its nearest checkable items, so the climb must go from the bottom up.
 */
#include "widgets/GroupCheckRules.h"

#include <QTreeWidgetItem>

bool GroupCheckRules::isCheckable(const QTreeWidgetItem *item)
{
    return item && (item->flags() & Qt::ItemIsUserCheckable);
}

namespace {

void applyState(QTreeWidgetItem *item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        if (GroupCheckRules::isCheckable(child) && child->checkState(0) != state)
            child->setCheckState(0, state);
        // Goes on below a child that already had the state, since items further down may still
        // differ.
        applyState(child, state);
    }
}

// Counts the nearest checkable items below `item`; an item without a check box is
// looked through, so its checkable children count for the group above it.
void countStates(const QTreeWidgetItem *item, int &checkable, int &checked, int &unchecked)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (!GroupCheckRules::isCheckable(child)) {
            countStates(child, checkable, checked, unchecked);
            continue;
        }
        // A PartiallyChecked item raises this count alone, so neither total can reach it: 2
        // Checked and 1 PartiallyChecked give checkable 3, checked 2, unchecked 0, and the group
        // becomes PartiallyChecked.
        ++checkable;
        const Qt::CheckState state = child->checkState(0);
        if (state == Qt::Checked)
            ++checked;
        else if (state == Qt::Unchecked)
            ++unchecked;
    }
}

} // namespace

void GroupCheckRules::applyToDescendants(QTreeWidgetItem *item)
{
    if (item)
        applyState(item, item->checkState(0));
}

Qt::CheckState GroupCheckRules::stateFromChildren(const QTreeWidgetItem *item)
{
    int checkable = 0;
    int checked = 0;
    int unchecked = 0;
    countStates(item, checkable, checked, unchecked);
    if (checkable == 0)
        return item->checkState(0);
    if (checked == checkable)
        return Qt::Checked;
    if (unchecked == checkable)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void GroupCheckRules::updateAncestors(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *parent = item ? item->parent() : nullptr; parent; parent = parent->parent()) {
        if (!isCheckable(parent))
            continue;
        const Qt::CheckState state = stateFromChildren(parent);
        if (parent->checkState(0) != state)
            parent->setCheckState(0, state);
    }
}

void GroupCheckRules::itemToggled(QTreeWidgetItem *item)
{
    if (!isCheckable(item))
        return;
    const Qt::CheckState state = item->checkState(0);
    // A partial state is a result of mixed items below; passed down, it would wipe out their
    // ticks.
    if (state == Qt::PartiallyChecked)
        return;
    applyToDescendants(item);
    updateAncestors(item);
}
