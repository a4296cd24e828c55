#pragma once
// Where pictures are drawn into the client's window handles. This one only
// counts frames (from the clock), for runs without a GUI; SimDrawingPresenter
// paints on the GUI thread when the program has a QApplication. Both are called
// under the core lock, from any thread.

#include "SimPictures.h"

class SimPresenter
{
public:
    virtual ~SimPresenter() = default;
    // The window starts (or changes) showing the given test pattern.
    virtual void show(int window, const SimPatternSpec &spec) { Q_UNUSED(window) Q_UNUSED(spec) }
    // The window shows nothing any more.
    virtual void hide(int window) { Q_UNUSED(window) }
    // Frames actually painted into the window so far; -1 when nothing paints there.
    virtual qint64 framesPainted(int window) const
    {
        Q_UNUSED(window)
        return -1;
    }
};

// Frames presented in a window after elapsedMs of showing, at 10 frames per second.
inline qint64 simFramesAfter(qint64 elapsedMs)
{
    return elapsedMs <= 0 ? 0 : elapsedMs / 100 + 1;
}
