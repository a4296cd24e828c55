/*
 * Plays channels 1 to 4 of device 1 in a monitor area and saves the area twice, once for each side
 * tab. The channels are made known to the CCommon bridge first, then the grid gets one play
 * request per window, and waitFor polls until the four windows are live. Device 1 must be online
 * beforehand, otherwise the result is false and no picture is written.
 */
#include "MonitorShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

namespace {

// The NVR's group and channels as device management adds them.
void addNvrChannels(CCommon *bridge)
{
    CHANNEL known;
    // Channel 1 stands for the whole set: once it is known, a repeated call adds no second group.
    if (bridge->getChannel(&known, 1))
        return;
    GROUP group;
    group.groupId = bridge->getMaxGroupId() + 1;
    group.name = QStringLiteral("NVR");
    bridge->addGroup(group);
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        channel.channelId = waynum;
        channel.waynum = waynum;
        channel.name = QStringLiteral("NVR-%1").arg(waynum);
        channel.myDevice = 1;
        channel.style = QStringLiteral("1");
        channel.myGroup = group.groupId;
        // Asked for inside the loop, after the previous binding was handed over; one value read
        // before the loop would give the four channels the same bind id.
        channel.chanBindId = bridge->getMaxChanBindId() + 1;
        bridge->addChannel(channel);
        bridge->addChanBindGroup(channel);
    }
}

} // namespace

bool renderMonitor(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1)
        return false;
    addNvrChannels(bridge);

    // As the main window's build-up makes a monitor.
    RealMonitorWidget area;
    area.setMonitorIndex(1);
    area.setRealtimeMonitorType(1);
    area.splitScreen(64);
    area.setSelectedWnd(1);
    area.splitScreen(4);
    area.setTitleText(QCoreApplication::translate("MainWindow", "Monitor 1"));
    area.resize(1100, 680);
    area.show();
    RealTimeScreen *grid = area.grid()->screen();
    for (int window = 1; window <= 4; ++window) {
        PLAYDATA play;
        play.deviceId = QStringLiteral("1");
        play.waynum = window;
        play.channelId = window;
        play.wndIndex = window;
        grid->playDataSlot(play);
    }
    // A timeout makes the result false, yet both pictures are still written, because save stands
    // to the left of && below.
    bool ok = waitFor(bridge, [grid] {
        for (int index = 1; index <= 4; ++index) {
            if (!grid->singleScreen(index)->isLive())
                return false;
        }
        return true;
    });
    grid->setSelectedWnd(2);
    // The condition is never true, so this is a plain pause that keeps events running.
    waitFor(bridge, [] { return false; }, 300);
    MonitorWidget *page = area.livePage();
    page->tabs()->setCurrentIndex(0);
    page->videoPanel()->deviceTree()->expandAll();
    waitFor(bridge, [] { return false; }, 100);
    ok = save(&area, QStringLiteral("monitor")) && ok;
    page->tabs()->setCurrentIndex(1);
    waitFor(bridge, [] { return false; }, 100);
    ok = save(&area, QStringLiteral("monitor_ptz")) && ok;
    // The windows stop playing, and get time to do so, while the area still exists.
    grid->closeAllVideoSlot();
    waitFor(bridge, [] { return false; }, 100);
    return ok;
}
