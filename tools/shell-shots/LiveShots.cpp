/*
 * Brings the simulated recorder online if needed and pictures live video from it: first two single
 * panes with a zoom window, then a grid of nine. Both functions share the device through CCommon,
 * but only renderLiveWindows() adds it and logs in, so it has to run before renderLiveGrid().
 * waitFor() serves two purposes here: it waits for a state such as online or playing, and with a
 * condition that is never true it is a simple pause. Streams are closed before the widgets that
 * show them are destroyed.
 */
#include "LiveShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "videogrid/MagnifyWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <cstdio>

bool renderLiveWindows(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1) {
        // The simulator's built-in site: the NVR at 192.168.1.10 with four channels.
        DEVICE nvr;
        nvr.deviceId = 1;
        nvr.name = QStringLiteral("NVR");
        nvr.ip = QStringLiteral("192.168.1.10");
        nvr.port = 8000;
        nvr.user = QStringLiteral("admin");
        nvr.passwd = QStringLiteral("907385");
        nvr.addingMode = QStringLiteral("1");
        nvr.style = QStringLiteral("1");
        nvr.manufactory = 1;
        bridge->addDevice(nvr);
        // The device is added first so that this login round includes it.
        bridge->reloginDevices();
        if (!waitFor(bridge, [bridge] { return bridge->getDeviceStatus(1) == 1; })) {
            std::fprintf(stderr, "the simulated NVR did not come online\n");
            return false;
        }
    }

    QWidget frame;
    frame.resize(760, 300);
    frame.setStyleSheet(QStringLiteral("background:#2b2b2b;"));
    // Both panes belong to the frame and are deleted with it. They are 372 wide with margins of 4
    // and a gap of 8, which fills the width of 760.
    auto *playing = new SingleScreen(&frame, 1);
    playing->setGeometry(4, 4, 372, 292);
    auto *notice = new SingleScreen(&frame, 2);
    notice->setGeometry(384, 4, 372, 292);
    frame.show();

    PLAYDATA play;
    play.deviceId = QStringLiteral("1");
    play.waynum = 2;
    play.channelId = 2;
    playing->setPlayData(play);
    playing->openStream(play);
    playing->setLiveState(true);
    playing->select();
    // This pane gets no stream and shows only a notice beside the playing one.
    notice->showNoticeText(1, true);
    auto *bar = new SingleCtrlBar(&frame, 1);
    // Lies along the bottom edge of the playing pane: 4 + 292 - 28 puts its top at 268. It is a
    // sibling of the pane, so raise() is needed to keep it on top.
    bar->setGeometry(playing->x(), playing->y() + playing->height() - 28, playing->width(), 28);
    bar->setRecordOn(true);
    bar->setSoundOn(true);
    bar->show();
    bar->raise();
    // The sink widget appearing somewhere below the video widget is taken as the sign that video
    // is being drawn.
    const bool drawn = waitFor(bridge, [playing] {
        return playing->videoWidget()->findChild<QWidget *>(QStringLiteral("vellixSink")) != nullptr;
    });
    // A few frames for the moving parts.
    waitFor(bridge, [] { return false; }, 300);
    // Without a sink no picture is written, and the function goes on to the clean-up with ok
    // false.
    bool ok = drawn && save(&frame, QStringLiteral("live"));

    // Digital zoom over the top-left part of the picture.
    playing->magnifySlot(true, 1);
    const QPoint release = playing->videoWidget()->mapToGlobal(QPoint(120, 90));
    // Passes the spot 120, 90 twice, in the video widget's own coordinates and as the global point
    // worked out above.
    playing->RectMsgSlot(QPoint(playing->videoWidget()->width(), playing->videoWidget()->height()), QPoint(0, 0),
                         QPoint(120, 90), release, play.waynum);
    MagnifyWidget *magnifier = playing->magnifier();
    // The null test comes first, because the lambda uses the pointer.
    const bool zoomed = magnifier && waitFor(bridge, [magnifier] {
        return magnifier->findChild<QWidget *>(QStringLiteral("vellixSink")) != nullptr;
    });
    waitFor(bridge, [] { return false; }, 300);
    // The order of the conditions keeps save() from being called with a null magnifier.
    ok = ok && zoomed && save(magnifier, QStringLiteral("live_zoom"));
    playing->closeMagnifier();
    playing->closeMagnifyWidgetSlot();
    playing->closeStream(playing->playData());
    waitFor(bridge, [] { return false; }, 200);
    return ok;
}

// Fills a grid of nine windows and pictures it with overlays on windows 1 and 5. It returns false
// at once when device 1 is not online and does not try to log in.
bool renderLiveGrid(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1)
        return false;
    RealTimeScreen grid;
    grid.setMonitorIndex(1);
    grid.resize(960, 600);
    grid.splitScreen(9);
    grid.setSelectedWnd(1);
    // Nine windows over the NVR's four channels, the fourth without a signal.
    for (int window = 1; window <= 9; ++window) {
        PLAYDATA play;
        play.deviceId = QStringLiteral("1");
        // Repeats the four channels over the nine windows: window 4 gives 4, window 5 starts again
        // at 1, and window 9 is back at 1.
        play.waynum = (window - 1) % 4 + 1;
        play.channelId = play.waynum;
        grid.playVideo(play);
    }
    // All nine must report live, including windows 4 and 8 on the channel without a signal.
    const bool playing = waitFor(bridge, [&grid] {
        for (int index = 1; index <= 9; ++index) {
            if (!grid.singleScreen(index)->isLive())
                return false;
        }
        return true;
    });
    waitFor(bridge, [] { return false; }, 300);
    // Selecting raises the window: the overlays come after it.
    grid.setSelectedWnd(5);
    grid.BindScreenCtrlBar(1);
    grid.showFluxMessage(0);
    grid.BindScreenCtrlBar(5);
    grid.showBarSet(5);
    grid.showCloseAndMaxButtonSlot(5);
    const bool ok = playing && save(&grid, QStringLiteral("live_grid"));
    // Runs whether or not the picture was written, and the wait lets the streams end before the
    // grid is destroyed.
    grid.closeAllVideoSlot();
    waitFor(bridge, [&grid] { return !grid.hasPlayingWnd(); }, 2000);
    return ok;
}
