#pragma once
// What view-plan tours need of a live-view grid and its windows. The live view's
// grid and video windows implement these; the bridge hands a running plan's
// steps to the windows and drives the view-plan editor's preview through them.

#include "records/PlanViewRecords.h"
#include "records/SharedRecords.h"

#include <QList>

class PlanViewWindow
{
public:
    virtual ~PlanViewWindow() = default;

    // Replaces the window's tour steps by its own copy and forgets the last switch,
    // so the next tick shows the first step.
    virtual void setPlanViewData(const QList<CHANNELBIND> &steps) = 0;
    // Starts the window's 1000 ms tour tick.
    virtual void startPlanView() = 0;
    // Empties the steps, forgets the last switch and stops the tick.
    virtual void stopPlanView() = 0;

    // The window's current play request (hwnd its own video handle, wndIndex its index).
    virtual PLAYDATA playData() = 0;
    virtual void setPlayData(const PLAYDATA &play) = 0;
    // Live video, playback or any other video is shown.
    virtual bool isPlaying() = 0;
    // The native handle of the video surface, 0 without one.
    virtual int videoHwnd() = 0;
};

class PlanViewGrid
{
public:
    virtual ~PlanViewGrid() = default;
    // The window with that index counting from 1; null when the current split
    // has no such window (callers skip it).
    virtual PlanViewWindow *singleScreen(int index) = 0;
};
