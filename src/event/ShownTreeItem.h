#pragma once

#include <QTreeWidget>

// The tree's current item where the operator can see it: a row the search box
// filtered away (or one under a filtered-away parent) stays current, out of
// sight, and nothing should act on it.
inline QTreeWidgetItem *shownCurrentItem(const QTreeWidget *tree)
{
    QTreeWidgetItem *item = tree->currentItem();
    for (const QTreeWidgetItem *up = item; up; up = up->parent()) {
        if (up->isHidden())
            return nullptr;
    }
    return item;
}
