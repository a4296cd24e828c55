/*
 * Puts the trees' style sheets together from strings: a tree's own rules first, then the shared
 * branch rules, then the scroll bar rules.
 */
#include "admin/TreeLook.h"

#include "widgets/TreeBranchLook.h"

namespace TreeLook {

QString thinScrollBarStyle()
{
    // The 9px padding at top and bottom leaves the groove clear of the two 9px arrow buttons. The
    // minimum of 20px keeps the handle large enough to grab in a long list.
    return QStringLiteral(
        "QScrollBar:vertical{width:10px;background:transparent;padding-top:9px;padding-bottom:9px;}"
        "QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%);border-radius:4px;min-height:20px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,50%);}"
        "QScrollBar::add-line:vertical{height:9px;width:8px;border-image:url(:/common/down);subcontrol-position:bottom;}"
        "QScrollBar::sub-line:vertical{height:9px;width:8px;border-image:url(:/common/up);subcontrol-position:top;}"
        "QScrollBar::add-line:vertical:hover{border-image:url(:/common/down_hover);}"
        "QScrollBar::sub-line:vertical:hover{border-image:url(:/common/up_hover);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}");
}

QString rightsTreeStyle()
{
    // The selected rule stands after the hover rule: both weigh the same, so the later one wins
    // and a selected row stays pale green under the mouse.
    return QStringLiteral("QTreeView{background:#edf1f7;color:#000000;border:1px solid #c7d5e0;}"
                          "QTreeView::item:hover{background:rgb(229,229,229);}"
                          "QTreeView::item:selected{background:rgb(225,255,225);color:black;}")
           + TreeBranchLook::branches() + thinScrollBarStyle();
}

QString channelTreeStyle()
{
    // The indeterminate picture serves items that are only partly checked.
    return QStringLiteral("QTreeView{background:#edf1f7;color:#000000;border:1px solid #c7d5e0;"
                          "padding-top:30px;padding-left:5px;padding-right:5px;}"
                          "QTreeView::item:disabled{color:#cccccc;}"
                          "QTreeView::indicator:unchecked{image:url(:/common/checkbox);}"
                          "QTreeView::indicator:checked{image:url(:/common/checkbox_checked);}"
                          "QTreeView::indicator:indeterminate{image:url(:/common/checkbox_indeterm);}")
           + TreeBranchLook::branches() + thinScrollBarStyle();
}

} // namespace TreeLook
