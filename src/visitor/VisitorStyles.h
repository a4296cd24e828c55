/*
 * Shared Qt style sheet strings, kept as inline constants so that the including sources use one
 * definition each and no .cpp is needed.
 */
#pragma once
// Style sheets the person-library pages share.

namespace VisitorStyles {

// The branch rules overlap on purpose: a closed node with children and a sibling below matches the
// line picture rule and the closed rule. The open and closed rules name more states and so win,
// and their "border-image: none" removes the line picture that would otherwise show behind the
// arrow.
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

// Differs from kGuestPage only by its combo box rule, so a change to the shared look belongs in
// both.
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
