#pragma once
// Style sheets the person-library pages share.

namespace VisitorStyles {

inline constexpr const char *kTree =
    "QTreeView{ background:#edf1f7;color:#000000;border:1px solid #c7d5e0; }"
    "QTreeView::branch:has-siblings:!adjoins-item{ border-image:url(:/deviceTree/vline) 0; }"
    "QTreeView::branch:has-siblings:adjoins-item{ border-image:url(:/deviceTree/more) 0; }"
    "QTreeView::branch:!has-children:!has-siblings:adjoins-item{ border-image:url(:/deviceTree/end) 0; }"
    "QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings"
    "{border-image: none;image:url(:/deviceTree/closed); }"
    "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
    "{border-image: none;image:url(:/deviceTree/open); }"
    "QTreeView::item:hover{ background-color:rgb(229,229,229); }"
    "QTreeView::item:selected{ background-color:rgb(225,255,225);color:#000000; }";

inline constexpr const char *kScrollBar =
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
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}";

inline constexpr const char *kEditDialog =
    "QLineEdit{border: 1px solid rgb(200,201,204);border-radius: 1px;}"
    "QComboBox{border: 1px solid rgb(200,201,204);border-radius: 1px;}"
    "QPushButton{border: 1px solid rgb(200,201,204);border-radius: 3px;background-color: rgb(255, 255, 255);}"
    "QPushButton::hover{ background:#C0E7FF; }";

inline constexpr const char *kGuestPage =
    "QLineEdit{border: 1px solid rgb(200,201,204);border-radius: 1px;}"
    "QPushButton{border: 1px solid rgb(200,201,204);border-radius: 3px;background-color: rgb(255, 255, 255);}"
    "QPushButton::hover{ background:#C0E7FF; }";

inline constexpr const char *kCloseButton = "QPushButton::hover{ background:rgb(217,43,43); }";

} // namespace VisitorStyles
