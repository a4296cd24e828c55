#pragma once
// The tick rules of the checkable group tree, on plain tree items:
// a ticked or cleared group passes its state to everything below it, and every
// group shows Checked, PartiallyChecked or Unchecked from all of its descendants.
// Items without a check box (not user-checkable) show no tick; they are looked
// through, so checkable items below them still follow and count.

#include <Qt>

class QTreeWidgetItem;

class GroupCheckRules
{
public:
    static bool isCheckable(const QTreeWidgetItem *item);

    // Sets every checkable descendant of the item to the item's own state.
    static void applyToDescendants(QTreeWidgetItem *item);

    // The state the item's checkable children give it: Checked when all are Checked,
    // Unchecked when all are Unchecked, PartiallyChecked otherwise.
    // An item without checkable children keeps its own state.
    static Qt::CheckState stateFromChildren(const QTreeWidgetItem *item);

    // Recomputes the item's checkable ancestors, from its parent up to the top.
    static void updateAncestors(QTreeWidgetItem *item);

    // The whole change after the operator ticked or cleared an item: descendants
    // follow it and ancestors show the result. A PartiallyChecked item changes nothing.
    static void itemToggled(QTreeWidgetItem *item);
};
