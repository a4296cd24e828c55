/*
 * Builds a constant Qt style sheet for vertical scroll bars; it styles nothing until a caller sets
 * it on a widget.
 */
#include "widgets/ScrollBarLook.h"

namespace ScrollBarLook {

QString thinVertical()
{
    // The 9px padding at each end matches the 9px arrows, so the handle runs between them: a 200px
    // bar leaves 182px. A 4px radius on the 8px handle rounds its ends fully.
    return QStringLiteral(
        "QScrollBar:vertical{width:10px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:9px;"
        "padding-bottom:9px;}"
        "QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%); border-radius:4px;min-height:20;}"
        "QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%); border-radius:4px;min-height:20;}"
        "QScrollBar::add-line:vertical{height:9px;width:8px;border-image:url(:/common/down);"
        "subcontrol-position:bottom;}"
        "QScrollBar::sub-line:vertical{height:9px;width:8px;border-image:url(:/common/up);subcontrol-position:top;}"
        "QScrollBar::add-line:vertical:hover{height:9px;width:8px;border-image:url(:/common/down_hover);"
        "subcontrol-position:bottom;}"
        "QScrollBar::sub-line:vertical:hover{height:9px;width:8px;border-image:url(:/common/up_hover);"
        "subcontrol-position:top;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}");
}

} // namespace ScrollBarLook
