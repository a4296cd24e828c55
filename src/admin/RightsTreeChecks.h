#pragma once
// How a click on a check box spreads through the rights trees: a ticked or
// cleared parent passes its state to its direct children, a leaf updates its
// parent (one level only). Plain functions on tree items.

#include <Qt>

class QTreeWidgetItem;

namespace RightsTreeChecks {

// The parent shows Unchecked when no direct child is Checked, Checked when
// all are, PartiallyChecked otherwise (a partly ticked child counts as not ticked).
void updateParent(QTreeWidgetItem *item);

// Runs after Qt applied the click to the item's check box.
void itemClicked(QTreeWidgetItem *item);

} // namespace RightsTreeChecks
