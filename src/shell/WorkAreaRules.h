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
// Where a dragged-out window of that size goes on a screen whose free area
// (without panels) is `area`: cut to the area where larger, so that its time
// line and buttons stay on the screen; centred across the area, 200 pixels
// below its top where it fits there, else as low as it fits.
QRect detachedPlace(const QRect &area, const QSize &size);

struct WindowSize
{
    QSize minimum;
    QSize size;
};
// "system/syslayout": 0 the configured width and height (minimum and size),
// 1 the wide 1220 x 768, anything else the standard 1024 x 768.
WindowSize mainWindowSize(int layout, int configuredWidth, int configuredHeight);

// The main window on a screen whose free area is `area`: the size the layout
// gives it where that size fits the area, otherwise cut to the area (its
// minimum too), so that the title bar's logo and window buttons stay on the
// screen; centred within the area either way, never across two screens.
struct WindowPlace
{
    QSize minimum;
    QSize size;
    QPoint position;
};
WindowPlace mainWindowPlace(const WindowSize &wanted, const QRect &area);

// The first of the four monitors (1..4) that is neither open nor dragged out;
// 0 when every one is.
int monitorToOpen(const bool open[4], const bool draggedOut[4]);

constexpr int MonitorCount = 4;

} // namespace WorkAreaRules
