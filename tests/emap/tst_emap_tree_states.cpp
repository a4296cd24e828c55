// The e-map's device tree on the simulated site: filled while no device has
// logged in yet, as at every start, its channels then show each device's state
// as the other device trees do.

#include "emap/EmapDeviceTree.h"

#include "core/CCommon.h"
#include "core/DeviceTrees.h"
#include "core/TreeItemKey.h"
#include "widgets/WidgetSetup.h"

#include "TestDataFolder.h"
#include "bridge_fixture.h"

#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// Devices 1 (reachable) and 2 (a wrong password), channel 1 of each in group "Lobby".
void seedStateSite(CCommon *bridge)
{
    DEVICE recorder = BridgeFixture::device(1, kSimDevices[0]);
    DEVICE camera = BridgeFixture::device(2, kSimDevices[1], QStringLiteral("wrong"));
    GROUP lobby;
    lobby.groupId = 1;
    lobby.name = QStringLiteral("Lobby");
    bridge->addGroup(lobby);
    int channelId = 100;
    // The id is raised before it is used, so device 1 gets channel 101 and device 2 gets channel
    // 102, the ids the test asks for.
    for (const DEVICE &device : {recorder, camera}) {
        bridge->addDevice(device);
        CHANNEL channel;
        channel.channelId = ++channelId;
        // Both devices use channel number 1; the rows in the tree are told apart by device and
        // channel id in their keys.
        channel.waynum = 1;
        channel.myDevice = device.deviceId;
        channel.name = device.name;
        channel.myGroup = lobby.groupId;
        channel.chanBindId = channelId;
        bridge->addChannel(channel);
        bridge->addChanBindGroup(channel);
    }
}

// Copies of one QIcon share a cache key, so equal keys mean the very icon DeviceTrees hands out,
// without comparing pixels. -1 stands for a channel that has no row.
qint64 iconOfChannel(QTreeWidget *tree, int deviceId, int channelId)
{
    const QString key = TreeItemKey::channel(deviceId, channelId);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() == key)
            return (*it)->icon(0).cacheKey();
    }
    return -1;
}

} // namespace

class EmapTreeStatesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void channelsFollowTheLogins();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<BridgeFixture> m_site;
};

void EmapTreeStatesTest::init()
{
    // A static initialiser runs once per process although init() runs for each test; the comma
    // expression merely gives it a value to store.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    m_folder = std::make_unique<TestDataFolder>();
    m_site = std::make_unique<BridgeFixture>();
    m_site->create();
}

void EmapTreeStatesTest::cleanup()
{
    // The site goes before the folder it was created in, the reverse of init().
    m_site.reset();
    m_folder.reset();
}

void EmapTreeStatesTest::channelsFollowTheLogins()
{
    CCommon *bridge = m_site->bridge();
    seedStateSite(bridge);
    EmapDeviceTree tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    DeviceTrees &trees = bridge->deviceTrees();
    const qint64 online = trees.icon(DeviceTrees::ChannelIcon).cacheKey();
    const qint64 offline = trees.icon(DeviceTrees::ChannelOfflineIcon).cacheKey();
    // Filled before any login, the tree starts with the offline icon; this makes the later online
    // icon a real change.
    QCOMPARE(iconOfChannel(&tree, 1, 101), offline);

    bridge->reloginDevices();
    m_site->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    // Any value but 1 will do: a refused login has to leave the device not online, whatever the
    // reason code.
    QVERIFY(bridge->getDeviceStatus(2) != 1);
    QCOMPARE(iconOfChannel(&tree, 1, 101), online);
    // Read after the same wait as device 1, so it shows that the refresh goes by each device and
    // does not turn the whole group online.
    QCOMPARE(iconOfChannel(&tree, 2, 102), offline);
}

QTEST_MAIN(EmapTreeStatesTest)
#include "tst_emap_tree_states.moc"
