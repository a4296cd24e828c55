/*
 * Supplies a style sheet fragment that picks a picture for each kind of QTreeView branch cell.
 */
#include "widgets/TreeBranchLook.h"

namespace TreeBranchLook {

QString branches()
{
    // An item with children can match a line rule as well, so the arrow rules reset border-image
    // to none; otherwise line and arrow would both be painted.
    return QStringLiteral(
        "QTreeView::branch:has-siblings:!adjoins-item{border-image:url(:/deviceTree/vline) 0;}"
        "QTreeView::branch:has-siblings:adjoins-item{border-image:url(:/deviceTree/more) 0;}"
        "QTreeView::branch:!has-children:!has-siblings:adjoins-item{border-image:url(:/deviceTree/end) 0;}"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{border-image:none;image:url(:/deviceTree/closed);}"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{border-image:none;image:url(:/deviceTree/open);}");
}

} // namespace TreeBranchLook
