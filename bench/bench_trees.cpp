/*
 * Registers a synthetic site with the bridge once, then in each round fills new trees: a bare one,
 * the device tree and the group tree with and without states. The refresh runs last in a round, on
 * the group tree that round has just filled. Medians over the rounds are printed, the fills also
 * as ratios to the bare fill. The two singletons are released at the end.
 */
#include "Benchmark.h"

#include "core/CCommon.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "widgets/WidgetSetup.h"

#include <QTreeWidget>

#include <algorithm>
#include <vector>

// Building the device tree and the group-and-channel tree of a site with 1,000
// devices of 16 channels in 1,000 groups (one per device), and refreshing the
// group tree after one login notice, beside filling a bare QTreeWidget with the
// same items (text, tool tip, key and icon) in the same run. The group tree is
// built as the checkable organisation trees build it, with live state icons
// (two library questions per channel), and once more without states.
static int treeBuilds(QTextStream &out)
{
    const int devices = bench::sized(1000, 100);
    const int channelsPerDevice = 16;
    const int rounds = bench::sized(7, 1);
    initWidgetResources();

    CCommon *bridge = CCommon::Instance();
    for (int d = 1; d <= devices; ++d) {
        GROUP group;
        group.groupId = d;
        group.myGroup = 0;
        group.name = QStringLiteral("Group %1").arg(d);
        bridge->addGroup(group);
        DEVICE device;
        device.deviceId = d;
        device.deviceType = d % 2 ? 60 : 1;
        device.name = QStringLiteral("Device %1").arg(d);
        device.myGroup = d;
        device.style = QStringLiteral("1");
        bridge->addDevice(device);
        for (int c = 1; c <= channelsPerDevice; ++c) {
            CHANNEL channel;
            // Channel ids run on across devices, so channel 1 of device 2 is 17 and no id occurs
            // twice. The bare fill repeats this formula for its keys, and the two must stay equal
            // for the trees to hold the same channels.
            channel.channelId = (d - 1) * channelsPerDevice + c;
            channel.chanBindId = channel.channelId;
            channel.waynum = c;
            channel.myDevice = d;
            channel.myGroup = d;
            channel.name = QStringLiteral("Device %1 channel %2").arg(d).arg(c);
            bridge->addChannel(channel);
            bridge->addChanBindGroup(channel);
        }
    }
    const QIcon icon = bridge->deviceTrees().icon(DeviceTrees::ChannelIcon);

    // Takes the vector by value, because sorting would otherwise reorder the caller's samples.
    // With 7 rounds it returns the fourth smallest; an empty vector would be read out of bounds,
    // so at least one round is needed.
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    auto bareItem = [&](QTreeWidgetItem *item, const QString &name, const QString &key) {
        item->setText(0, name);
        item->setToolTip(0, name);
        item->setData(0, TreeItemKey::Role, key);
        item->setIcon(0, icon);
    };

    std::vector<double> bare, deviceTree, groupTree, plainGroupTree, refresh;
    for (int round = 0; round < rounds; ++round) {
        // The trees live for one round and are destroyed at its end, outside the timed calls, so
        // freeing the items is not measured.
        QTreeWidget bareTree;
        bare.push_back(bench::timeMs([&] {
            // Device items are built with their channels while detached and inserted in one call,
            // which spares the view a notice per item. The tree then owns them.
            QList<QTreeWidgetItem *> top;
            for (int d = 1; d <= devices; ++d) {
                auto *item = new QTreeWidgetItem;
                bareItem(item, QStringLiteral("Device %1").arg(d), TreeItemKey::device(d, d));
                for (int c = 1; c <= channelsPerDevice; ++c)
                    bareItem(new QTreeWidgetItem(item), QStringLiteral("Device %1 channel %2").arg(d).arg(c),
                             TreeItemKey::channel(d, (d - 1) * channelsPerDevice + c));
                top.append(item);
            }
            bareTree.addTopLevelItems(top);
        }));

        QTreeWidget devicesTree;
        deviceTree.push_back(bench::timeMs([&] { bridge->fillDeviceTree(&devicesTree); }));

        QTreeWidget groupsTree;
        groupsTree.setColumnCount(3);
        groupTree.push_back(bench::timeMs([&] { bridge->fillGroupChannelTree(&groupsTree, true, false, true); }));

        QTreeWidget plainTree;
        plainGroupTree.push_back(bench::timeMs([&] { bridge->fillGroupChannelTree(&plainTree, false, false, true); }));

        // A different device each round, 500 to 506 with 1,000 devices, so a refresh does not
        // repeat an earlier round's device. The number of rounds must not carry it past the last
        // id.
        int device = devices / 2 + round;
        int level = 2;
        refresh.push_back(bench::timeMs([&] { bridge->refreshTreeState(&groupsTree, &device, 1, &level); }));
    }

    const double bareMs = median(bare);
    // Counts devices and channels, 1,000 x 17 = 17,000; the group nodes are left out.
    bench::print(out, "items", devices * (channelsPerDevice + 1));
    bench::print(out, "bare_fill_ms", bareMs);
    bench::print(out, "device_tree_ms", median(deviceTree));
    bench::print(out, "group_tree_ms", median(groupTree));
    bench::print(out, "group_tree_without_states_ms", median(plainGroupTree));
    bench::print(out, "refresh_ms", median(refresh));
    bench::print(out, "device_tree_ratio", median(deviceTree) / bareMs);
    bench::print(out, "group_tree_ratio", median(groupTree) / bareMs);
    bench::print(out, "group_tree_without_states_ratio", median(plainGroupTree) / bareMs);

    CCommon::destroyInstance();
    GlobalDataCenter::release();
    return 0;
}

TALVEX_BENCHMARK("trees", "device tree and group-and-channel tree of 1,000 devices x 16 channels, one refresh",
                 treeBuilds);
