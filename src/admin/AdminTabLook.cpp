/*
 * Supplies the style sheet for the administration tabs as one fixed string.
 */
#include "admin/AdminTabLook.h"

namespace AdminTabLook {

QString tabWidgetStyle()
{
    // The child selectors limit the tab rules to the widget's own bar; the pane's negative margin
    // lets its top line overlap the tabs.
    return QStringLiteral(
        "QTabWidget{}QTabWidget::tab-bar{ alignment:left; }"
        "QTabWidget::pane{ border-top:1px solid #c8c9cd; margin-top:-1px; padding:1px; }"
        "QTabWidget>QTabBar::tab{ background:#f2f6fc;color:#4f5a5e;min-width:96px;min-height:30px; }"
        "QTabWidget>QTabBar::tab:hover{}"
        "QTabWidget>QTabBar::tab:selected{ background:#ffffff;color:#333333;border-top:2px solid #32B334; }"
        "QTabWidget>QTabBar::tab:!selected{ border-bottom:1px solid #c8c9cd; }");
}

} // namespace AdminTabLook
