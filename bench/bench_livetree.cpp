#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "live/RealVideoWidget.h"
#include "videogrid/DeviceTree.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace bench::livetree {

const int kDevices = bench::sized(1000, 60);
constexpr int kChannels = 16;
constexpr int kTrees = 4;

QString addressOf(int device) { return QStringLiteral("10.1.%1.%2").arg(device / 250).arg(device % 250 + 1); }

QByteArray site()
{
    QJsonArray devices;
    for (int d = 1; d <= kDevices; ++d)
        devices.append(QJsonObject{{"address", addressOf(d)}, {"port", 8000}, {"user", "admin"},
                                   {"password", "907385"}, {"serial", QStringLiteral("SIM-%1").arg(d)},
                                   {"channels", kChannels}, {"online", true}});
    return QJsonDocument(QJsonObject{{"seed", 7}, {"clock", QJsonObject{{"mode", "manual"}}}, {"devices", devices}})
        .toJson(QJsonDocument::Compact);
}

// One group per device, every channel bound to it, as device management adds them.
void addModel(CCommon *bridge)
{
    for (int d = 1; d <= kDevices; ++d) {
        GROUP group;
        group.groupId = d;
        group.name = QStringLiteral("Group %1").arg(d);
        bridge->addGroup(group);
        DEVICE device = bench::simulatedRecorder(d, QStringLiteral("Device %1").arg(d), addressOf(d));
        device.myGroup = d;
        bridge->addDevice(device);
        for (int c = 1; c <= kChannels; ++c) {
            CHANNEL channel;
            channel.channelId = (d - 1) * kChannels + c;
            channel.chanBindId = channel.channelId;
            channel.waynum = c;
            channel.myDevice = d;
            channel.myGroup = d;
            channel.name = QStringLiteral("Device %1 channel %2").arg(d).arg(c);
            bridge->addChannel(channel);
            bridge->addChanBindGroup(channel);
        }
    }
}

// The same items as the live trees hold (group, then its channels with text,
// key and icon), replacing what the bare tree held.
void bareFill(QTreeWidget &tree, const QIcon &icon)
{
    tree.clear();
    QList<QTreeWidgetItem *> top;
    for (int d = 1; d <= kDevices; ++d) {
        auto *group = new QTreeWidgetItem(0);
        group->setText(0, QStringLiteral("Group %1").arg(d));
        group->setData(0, TreeItemKey::Role, TreeItemKey::group(0, d));
        group->setIcon(0, icon);
        for (int c = 1; c <= kChannels; ++c) {
            auto *item = new QTreeWidgetItem(group, DeviceTrees::ChannelItemType);
            item->setText(0, QStringLiteral("Device %1 channel %2").arg(d).arg(c));
            item->setData(0, TreeItemKey::Role, TreeItemKey::channel(d, (d - 1) * kChannels + c));
            item->setIcon(0, icon);
        }
        top.append(group);
    }
    tree.addTopLevelItems(top);
}

bool allOnline(const std::vector<std::unique_ptr<RealVideoWidget>> &panels, qint64 onlineIcon)
{
    for (const auto &panel : panels) {
        for (QTreeWidgetItemIterator it(panel->deviceTree()); *it; ++it) {
            if ((*it)->type() == DeviceTrees::ChannelItemType && (*it)->icon(0).cacheKey() != onlineIcon)
                return false;
        }
    }
    return true;
}

// The device trees of the four live areas over 1,000 simulated devices of 16
// channels, one tree filtered by a search: one model change rebuilding all four,
// and the login replies of the whole site through the notice pump, beside four
// bare QTreeWidget fills of the same items in the same run.
static int liveTree(QTextStream &out)
{
    initWidgetResources();
    if (VellixSim_configure(site().constData()) != 0)
        return bench::fail(out, QStringLiteral("the site was refused"));
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    addModel(bridge);

    // The four monitors each on a screen of their own, all in view (a tree
    // out of view rebuilds only when shown again).
    std::vector<std::unique_ptr<RealVideoWidget>> panels;
    for (int monitor = 1; monitor <= kTrees; ++monitor) {
        panels.push_back(std::make_unique<RealVideoWidget>());
        panels.back()->setTreeType(monitor);
        panels.back()->resize(300, 800);
        panels.back()->show();
    }
    QCoreApplication::processEvents();
    panels.front()->setMessageSink([](const QString &, const QString &) {});
    panels.front()->deviceSearchBox()->setText(QStringLiteral("channel 1"));
    panels.front()->searchSlot(true);

    const QIcon icon = bridge->deviceTrees().icon(DeviceTrees::ChannelIcon);
    std::vector<double> bare, rebuild;
    // Like the live trees, the bare ones replace the items they hold.
    // Both sides are in view, and each round ends with the turn that paints them.
    QTreeWidget bareTrees[kTrees];
    for (QTreeWidget &tree : bareTrees) {
        tree.setColumnCount(3);
        tree.resize(300, 800);
        bareFill(tree, icon);
        tree.show();
    }
    QCoreApplication::processEvents();
    for (int round = 0; round < bench::kRounds; ++round) {
        bare.push_back(bench::timeMs([&] {
            for (QTreeWidget &tree : bareTrees)
                bareFill(tree, icon);
            QCoreApplication::processEvents();
        }));

        std::vector<QTreeWidgetItem *> before;
        for (const auto &panel : panels)
            before.push_back(panel->deviceTree()->topLevelItem(0));
        rebuild.push_back(bench::timeMs([&] {
            emit bridge->deviceTableChanged();
            for (int t = 0; t < kTrees; ++t) {
                while (panels[t]->deviceTree()->topLevelItem(0) == before[t])
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            QCoreApplication::processEvents();
        }));
    }
    int filteredOut = 0;
    for (QTreeWidgetItemIterator it(panels.front()->deviceTree()); *it; ++it)
        filteredOut += (*it)->isHidden() ? 1 : 0;

    // The login replies: the pass posts every login, then the pump brings the
    // replies in until every tree shows every device online. The pass runs on the
    // GUI thread like every later step, so the stall counts it too.
    bench::StallMeter probe;
    const qint64 onlineIcon = icon.cacheKey();
    QElapsedTimer clock;
    clock.start();
    probe.start();
    bridge->reloginDevices();
    const double passMs = clock.nsecsElapsed() / 1e6;
    bridge->startNoticeTimer(20);
    QElapsedTimer limit;
    limit.start();
    bool online = false;
    while (!online && limit.elapsed() < 60000) {
        bench::awaitEvents();
        bool logged = true;
        for (int d = 1; d <= kDevices && logged; ++d)
            logged = bridge->getDeviceStatus(d) == 1;
        if (logged) {
            // The refilter after the last reply runs on the next turn.
            QCoreApplication::processEvents();
            online = allOnline(panels, onlineIcon);
        }
    }
    const double stormMs = clock.nsecsElapsed() / 1e6;
    const double maxStallMs = probe.stop();

    if (filteredOut == 0 || !online) {
        panels.clear();
        CCommon::destroyInstance();
        GlobalDataCenter::release();
        return bench::fail(out, filteredOut == 0 ? QStringLiteral("the searched tree hid nothing")
                                                 : QStringLiteral("not every tree showed every device online within 60 s"));
    }
    const double bareMs = bench::median(bare);
    bench::print(out, "items_per_tree", kDevices * (kChannels + 1));
    bench::print(out, "trees", kTrees);
    bench::print(out, "bare_fill_ms", bareMs);
    bench::print(out, "rebuild_ms", bench::median(rebuild));
    bench::print(out, "rebuild_ratio", bench::median(rebuild) / bareMs);
    bench::print(out, "filtered_items", filteredOut);
    bench::print(out, "login_pass_ms", passMs);
    bench::print(out, "login_storm_ms", stormMs);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "all_online", online ? 1 : 0);

    panels.clear();
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    return 0;
}

TALVEX_BENCHMARK("livetree", "the four live areas' device trees over 1,000 devices x 16 channels: rebuild and login storm",
                 liveTree);

} // namespace bench::livetree
