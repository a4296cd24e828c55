/*
 * Scrolls an item into view, asks the tree's style where column 0's check indicator is drawn, and
 * sends a left click to its centre.
 */
#pragma once
// The operator's click on the check box of a tree item.

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QtTest>

inline void clickTickBox(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The rectangle below is in viewport coordinates, so the item must be in view first.
    tree->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    option.checkState = item->checkState(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}
