#pragma once
// What the grid's per-window commands (record, capture, instant playback,
// talk, sound, PTZ arrows, digital zoom) need of the grid that owns them: its
// windows, which one the pointer or the selection names, its modes, its tool
// bar and its part in a running view-plan tour.

#include <QList>

class SingleCtrlBar;
class SingleScreen;
class QWidget;

class GridContext
{
public:
    virtual ~GridContext() = default;

    // The window under the pointer (the tool bar's and the menus' window); null when none.
    virtual SingleScreen *barWindow() const = 0;
    // The selected window; null when none.
    virtual SingleScreen *selectedWindow() const = 0;
    // Every window in list order (those beyond the split are hidden).
    virtual QList<SingleScreen *> gridWindows() const = 0;
    virtual int splitCount() const = 0;
    // 1..4 for the live areas, 6 for the view-plan editor; picks the PTZ speed.
    virtual int monitorNumber() const = 0;
    virtual bool isPlaybackGrid() const = 0;
    // A talkback is open somewhere in this grid.
    virtual bool isTalkActive() const = 0;
    virtual SingleCtrlBar *toolBar() const = 0;
    // The widget children are placed on (the grid itself).
    virtual QWidget *gridWidget() = 0;

    // A window the operator uses by hand leaves a running tour; it rejoins when
    // idle (or at once when idleTest is false). Nothing happens without a tour.
    virtual void leaveTour(SingleScreen *window) = 0;
    virtual void rejoinTour(SingleScreen *window, bool idleTest = true) = 0;
};
