#pragma once
// Where pictures would be drawn into the client's window handles. For now the
// simulator only counts frames (from the clock) and reports a window's state
// through the control API; a drawing presenter on the GUI thread plugs in here.

#include "SimPictures.h"

class SimPresenter
{
public:
    virtual ~SimPresenter() = default;
    // The window starts (or changes) showing the given test pattern.
    virtual void show(int window, const SimPatternSpec &spec) { Q_UNUSED(window) Q_UNUSED(spec) }
    // The window shows nothing any more.
    virtual void hide(int window) { Q_UNUSED(window) }
};

// Frames presented in a window after elapsedMs of showing, at 10 frames per second.
inline qint64 simFramesAfter(qint64 elapsedMs)
{
    return elapsedMs <= 0 ? 0 : elapsedMs / 100 + 1;
}
