/*
 * Sets up a row of real video windows over the simulator and opens channels in them the way
 * LiveFixture does for its single window. Tour calls are written down as text and also switch the
 * window's tour flag, so a test can check both the order of the calls and their effect.
 */
#include "fake_grid_fixture.h"

#include "core/bridge_fixture.h"
#include "live_fixture.h"

#include "videogrid/PlayVideoWidget.h"

#include <QtTest>

FakeGrid::FakeGrid(BridgeFixture &simulator, int count) : m_simulator(simulator)
{
    // Each window takes 310 pixels, 300 of picture and 10 of gap, and the last 10 close the row:
    // two windows need 630.
    resize(count * 310 + 10, 300);
    for (int index = 1; index <= count; ++index) {
        auto *screen = new SingleScreen(this, index);
        screen->setGeometry(10 + (index - 1) * 310, 10, 300, 240);
        m_windows.append(screen);
    }
    m_bar = new SingleCtrlBar(this, 1);
    m_bar->setGeometry(10, 220, 300, 30);
    show();
    if (!QTest::qWaitForWindowExposed(this))
        qWarning("the grid was not exposed");
}

bool FakeGrid::play(int index, int waynum, int stream)
{
    SingleScreen *screen = window(index);
    PLAYDATA play = LiveFixture::channel(waynum, stream);
    play.wndIndex = index;
    screen->setPlayData(play);
    screen->openStream(play);
    m_simulator.settle();
    screen->setLiveState(true);
    // Runs the event loop until the sink exists; false means none appeared within 5 seconds.
    return QTest::qWaitFor([screen] { return LiveFixture::sinkOf(screen->videoWidget()) != nullptr; }, 5000);
}

void FakeGrid::leaveTour(SingleScreen *window)
{
    tourCalls << QStringLiteral("leave %1").arg(window->wndIndex());
    window->setTourEnabled(false);
}

void FakeGrid::rejoinTour(SingleScreen *window, bool idleTest)
{
    const QString call = idleTest ? QStringLiteral("rejoin %1") : QStringLiteral("rejoin %1 at once");
    tourCalls << call.arg(window->wndIndex());
    window->setTourEnabled(true);
}
