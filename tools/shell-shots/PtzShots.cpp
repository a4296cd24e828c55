/*
 * Draws the PTZ panel on its preset page and then on its tour page. The channel, presets and path
 * are planted first, because the panel is told only a channel id and has to find the rest itself.
 * No device status is asked for here.
 */
#include "PtzShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "db/PresetPointDatabase.h"
#include "live/PTZTabWidget.h"
#include "live/PtzOperateWidget.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Kept well away from the channel ids of the other pictures, such as 1 to 4, 301 to 304 and 401 to
// 421.
constexpr int ShotChannelId = 9002;

// Two presets and a three-step path on channel 2 of device 1, once per data folder.
void plantPresets(CCommon *bridge)
{
    CHANNEL channel;
    if (!bridge->getChannel(&channel, ShotChannelId)) {
        channel.channelId = ShotChannelId;
        channel.waynum = 2;
        channel.myDevice = 1;
        channel.name = QStringLiteral("Gate");
        bridge->addChannel(channel);
    }
    // Any preset at all means the rest was planted before. The channel is checked separately
    // above, as it can be absent while presets exist.
    if (bridge->getMaxPresetPointId() > 0)
        return;
    PresetPointDatabase store;
    store.connectSqlite();
    store.createTable();
    const char *const names[] = {"Gate", "Yard", "Parking"};
    for (int number = 1; number <= 3; ++number) {
        PRESETPOINT preset;
        preset.presetPointId = number;
        preset.name = QLatin1String(names[number - 1]);
        preset.myDevice = 1;
        preset.waynum = 2;
        // Presets go to both the bridge and the database, while the path and its steps go to the
        // database alone.
        bridge->addPresetPoint(preset);
        store.addPresetPoint(preset);
    }
    CRUISEPATH path;
    path.pathId = 1;
    path.name = QStringLiteral("1");
    path.myDevice = 1;
    path.waynum = 2;
    path.channelId = ShotChannelId;
    store.addCruisePath(path);
    const int dwell[] = {5, 12, 30};
    // Steps count from 1 and the arrays from 0: step 2 is preset 2, Yard, with a time of 12.
    for (int step = 1; step <= 3; ++step) {
        PRESETPOINTBIND bind;
        bind.presetPointId = step;
        bind.name = QLatin1String(names[step - 1]);
        bind.myDevice = 1;
        bind.waynum = 2;
        bind.myPath = 1;
        bind.myTime = dwell[step - 1];
        bind.mySpeed = 30;
        bind.myPresetPointId = step;
        store.addPresetPointBind(bind);
    }
    store.disconnectSqlite();
}

} // namespace

bool renderPtzPanel(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    plantPresets(bridge);

    PtzOperateWidget panel;
    panel.setRealtimeMonitorType(1);
    panel.resize(240, 600);
    panel.show();
    panel.presetPointMsgSlot(QString::number(ShotChannelId), 0, 0);
    settle();
    bool ok = save(&panel, QStringLiteral("ptz_presets"));
    panel.tabHeader()->spotPatroSlot();
    settle();
    ok = save(&panel, QStringLiteral("ptz_tour")) && ok;
    return ok;
}
