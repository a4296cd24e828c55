#pragma once
// The fixed rules of the main window's work areas, without widgets: the right
// each area asks for, the size and place of a dragged-out area, the main
// window's size from the layout setting and the monitor the live-view command
// picks.

#include "shell/TitleWidget.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace WorkAreaRules {

// Bits of the logged-in user's rights mask, by the names of the rights editor.
enum Right {
    NoRight = 0,
    Preview = 0x1,
    Playback = 0x2,
    AlarmManage = 0x4,
    LogSearch = 0x10,
    TvWall = 0x20,
    Emap = 0x40,
    DeviceShow = 0x80,
    DeviceConfig = 0x200,
    PlanConfig = 0x800,
    UserManage = 0x1000,
};

// The right an area asks for before it opens; NoRight for the open ones.
Right requiredRight(TitleWidget::Area area);
bool hasRight(int rights, Right right);

// A dragged-out area's own window.
QSize detachedSize(TitleWidget::Area area);
// Centred horizontally on the whole desktop, 200 pixels from its top.
QPoint detachedPosition(const QRect &desktop, const QSize &size);

struct WindowSize
{
    QSize minimum;
    QSize size;
};
// "system/syslayout": 0 the configured width and height (minimum and size),
// 1 the wide 1220 x 768, anything else the standard 1024 x 768.
WindowSize mainWindowSize(int layout, int configuredWidth, int configuredHeight);

// The main window on a screen whose free area is `area`: the size and place the
// layout gives it where that size fits the area, centred on the whole desktop;
// otherwise cut to the area (its minimum too), and centred within the area, so
// that the title bar's logo and window buttons stay on the screen.
struct WindowPlace
{
    QSize minimum;
    QSize size;
    QPoint position;
};
WindowPlace mainWindowPlace(const WindowSize &wanted, const QRect &desktop, const QRect &area);

// The first of the four monitors (1..4) that is neither open nor dragged out;
// 0 when every one is.
int monitorToOpen(const bool open[4], const bool draggedOut[4]);

constexpr int MonitorCount = 4;

} // namespace WorkAreaRules
