#pragma once
// A stand-in for the screen grid around the per-window commands: real video
// windows and a real tool bar on a shown widget, the pointer's and the
// selection's window set by the test, and the tour calls written down.

#include "videogrid/GridContext.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"

#include <QStringList>
#include <QWidget>

class BridgeFixture;

class FakeGrid : public QWidget, public GridContext
{
public:
    // Windows 1..count of 300 x 240 in one row, over the simulator of the fixture.
    FakeGrid(BridgeFixture &simulator, int count);

    SingleScreen *window(int index) const { return m_windows.value(index - 1); }
    // Opens the channel live in the window as the grid does and waits for its picture.
    bool play(int index, int waynum, int stream = 0);

    SingleScreen *barWindow() const override { return window(barIndex); }
    SingleScreen *selectedWindow() const override { return window(selectedIndex); }
    QList<SingleScreen *> gridWindows() const override { return m_windows; }
    int splitCount() const override { return m_windows.size(); }
    int monitorNumber() const override { return monitor; }
    bool isPlaybackGrid() const override { return playbackGrid; }
    bool isTalkActive() const override { return talkActive; }
    SingleCtrlBar *toolBar() const override { return m_bar; }
    QWidget *gridWidget() override { return this; }
    void leaveTour(SingleScreen *window) override;
    void rejoinTour(SingleScreen *window, bool idleTest = true) override;

    int barIndex = 1;
    int selectedIndex = 1;
    int monitor = 1;
    bool playbackGrid = false;
    bool talkActive = false;
    // "leave 2", "rejoin 2", "rejoin 2 at once" in call order; each sets the
    // window's tourEnabled as a touring grid would.
    QStringList tourCalls;

private:
    BridgeFixture &m_simulator;
    QList<SingleScreen *> m_windows;
    SingleCtrlBar *m_bar;
};
