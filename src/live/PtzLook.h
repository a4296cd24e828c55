/*
 * Each function builds a new value, so a caller may change its copy of a sheet or font without
 * touching the others.
 */
#pragma once
// Style sheets shared by the PTZ panel's buttons and fields.

#include <QFont>
#include <QString>

namespace PtzLook {

inline QString buttonSheet()
{
    return QStringLiteral(
        "QPushButton{border-style:solid;border-width:1px;border-color:lightgray;}"
        "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen;}"
        "QPushButton:pressed{border-style:solid;border-width:1px;border-color:blue;}");
}

// Written without a selector, so Qt applies it to the widget and its children alike.
inline QString fieldSheet()
{
    return QStringLiteral("border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;");
}

inline QFont panelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

} // namespace PtzLook
