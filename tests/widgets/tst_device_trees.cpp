// The device and group trees built from a Source.db fixture: shapes, keys,
// check flags and icons, state icons following the devices, and how the trees
// follow the model (filter, removal, moved channels, destroyed trees).

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceModel.h"
#include "core/GlobalDataCenter.h"
#include "core/DeviceTrees.h"
#include "core/SourceTableLoader.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "widgets/GroupPosTree.h"
#include "widgets/WidgetSetup.h"

#include "TestDataFolder.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Groups (id, parent, name): 1 Campus (0) > 2 Gate > 3 Tower; 4 Empty (0);
// 5 Outer (0) > 6 Inner, channels only in Inner; 7 Devices (-1); 1200 Big (0).
// Device 1 (type 51) channels 11-13, device 2 (type 199) channels 21-23,
// device 3 (type -1) without channels.
struct GroupRow { int groupId; int parent; const char *name; };
// A parent of 0 marks a top-level group and -1 a device group, which the trees show only on
// request or in the flat group tree.
const GroupRow kGroups[] = {{1, 0, "Campus"}, {2, 1, "Gate"},   {3, 2, "Tower"},    {4, 0, "Empty"},
                            {5, 0, "Outer"},  {6, 5, "Inner"},  {7, -1, "Devices"}, {1200, 0, "Big"}};
struct BindRow { int channelId; int deviceId; int waynum; int groupId; const char *name; };
// The channel id, such as 23, identifies the channel in the model, while waynum, such as 3, is its
// number on its device. The state questions use the latter.
const BindRow kBindings[] = {{11, 1, 1, 1, "Car park"}, {12, 1, 2, 2, "Gate east"}, {13, 1, 3, 3, "Roof"},
                             {21, 2, 1, 6, "Lobby"},    {22, 2, 2, 7, "Door cam"},  {23, 2, 3, 1200, "Dock"}};

// Fills the database that loadFixture then reads back. A failed QVERIFY leaves only this helper,
// not the test that called it, so later failures can have their cause here.
void writeFixture()
{
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    int row = 0;
    for (const GroupRow &g : kGroups) {
        GROUP group;
        group.groupId = g.groupId;
        group.myGroup = g.parent;
        group.name = QString::fromLatin1(g.name);
        QVERIFY(store.addGroup(group));
    }
    const int types[] = {51, 199, -1};
    for (int d = 1; d <= 3; ++d) {
        DEVICE device;
        device.deviceId = d;
        device.deviceType = types[d - 1];
        device.name = QStringLiteral("device %1").arg(d);
        // All three devices sit in group 7, which is why their keys in the device tree begin with
        // 000007.
        device.myGroup = 7;
        device.style = QStringLiteral("1");
        QVERIFY(store.addDevice(device));
    }
    for (const BindRow &b : kBindings) {
        CHANNEL channel;
        channel.channelId = b.channelId;
        channel.myDevice = b.deviceId;
        channel.waynum = b.waynum;
        channel.name = QString::fromLatin1(b.name);
        channel.myGroup = b.groupId;
        // The binding ids simply run from 1 to 6 in the order of the table.
        channel.chanBindId = ++row;
        QVERIFY(store.addChannel(channel));
        // The channel and its place in a group are stored separately, and loadFixture reads them
        // back as two lists, so both calls are needed.
        QVERIFY(store.addChanBindGroup(channel));
    }
    // Closed before loadFixture opens the same file through a connection of its own.
    store.disconnectSqlite();
}

// Reads the tables into lists and hands them to the model. The file name is relative, so the test
// folder must be the current one.
void loadFixture(DeviceModel &model)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trees"));
    database.setDatabaseName(QStringLiteral("Source.db"));
    QVERIFY(database.open());
    QList<C_Device *> devices;
    QList<C_Channel *> channels, bindings;
    QList<C_Group *> groups;
    QVERIFY(SourceTableLoader::loadDevices(database, devices));
    QVERIFY(SourceTableLoader::loadChannels(database, channels));
    QVERIFY(SourceTableLoader::loadGroups(database, groups));
    QVERIFY(SourceTableLoader::loadBindings(database, bindings));
    model.replaceDevices(devices);
    model.replaceChannels(channels);
    model.replaceGroups(groups);
    model.replaceBindings(bindings);
    database.close();
    // The handle has to let go of the connection first, or Qt warns that it is still in use.
    // Removing it frees the name for the next test's load.
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("trees"));
}

// The item must exist: a name that findByName does not find would be dereferenced here as null.
QString keyOf(const QTreeWidgetItem *item)
{
    return item->data(0, TreeItemKey::Role).toString();
}

// One line per item in pre-order: indentation, name, "[ ]" when it shows a check box.
QString outline(QTreeWidget &tree)
{
    QStringList lines;
    // The iterator visits hidden items too, so the outline shows the tree's structure whatever
    // filter is set.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // The role holds a value only once a check state has been set, which is also what makes
        // the view draw a box.
        const bool box = (*it)->data(0, Qt::CheckStateRole).isValid();
        lines << QString(depth * 2, ' ') + (*it)->text(0) + (box ? " [ ]" : "");
    }
    return lines.join('\n');
}

// Searches every level and returns the first match, which is enough because the fixture's names
// are unique. The tests use the null result to show that an item is gone.
QTreeWidgetItem *findByName(QTreeWidget &tree, const QString &name)
{
    const QList<QTreeWidgetItem *> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// What the library answers: per device its state, per (device, channel, kind) the channel state.
struct FakeLibrary
{
    QHash<int, int> deviceStates;
    QHash<QString, DeviceTrees::ChannelState> channels;
    // Devices with a stream, playback, recording or talk open.
    QSet<int> activeDevices;
    int deviceQuestions = 0;
    int channelQuestions = 0;

    // The functions hold a pointer to this object, so it must outlive the trees that use them.
    // They look the answers up at each call, so a test can change the tables after a tree is
    // filled.
    DeviceTrees::StateSource source()
    {
        DeviceTrees::StateSource states;
        states.deviceState = [this](const QString &id) {
            ++deviceQuestions;
            DeviceTrees::DeviceState device;
            // A device that is not in the table answers 0, which the trees show as offline.
            device.state = deviceStates.value(id.toInt(), 0);
            device.active = activeDevices.contains(id.toInt());
            return device;
        };
        states.channelState = [this](const QString &id, int channel, int kind) {
            ++channelQuestions;
            // The key is device, channel number and kind: "2/3/1" is Dock, the third channel of
            // device 2, asked for kind 1. A missing entry gives a default state.
            return channels.value(QStringLiteral("%1/%2/%3").arg(id).arg(channel).arg(kind));
        };
        return states;
    }
};

} // namespace

// Each test starts with a new folder, database, model, fake library and DeviceTrees, so none sees
// the changes of another. Most tests compare whole outlines, which also catches items that are
// misplaced, doubled or left behind.
class TestDeviceTrees : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupChannelTreeShapes_data();
    void groupChannelTreeShapes();
    void groupChannelKeys();
    void groupTreeShowsEmptyGroups();
    void deviceTreeIconsAndKeys();
    void stateIconsFollowTheDevice();
    void channelRefreshFindsItsItem();
    void filterThenShowAll();
    void removeDeviceKeepsGroupsOfTheSameNumber();
    void removeDevicesInTurnAfterThePageChangedTheTree();
    void addGroupAndMoveChannel();
    void selectChannel();
    void marksGoWithTheTree();
    void groupTreeWidgetFollowsTheBridge();

private:
    TestDataFolder *m_folder = nullptr;
    DeviceModel *m_model = nullptr;
    FakeLibrary *m_library = nullptr;
    DeviceTrees *m_trees = nullptr;
};

void TestDeviceTrees::initTestCase()
{
    initWidgetResources();
}

// The order follows the dependencies: the folder before the database written into it, the database
// before the model loaded from it, and the model and the library before the trees built on them.
void TestDeviceTrees::init()
{
    m_folder = new TestDataFolder;
    writeFixture();
    m_model = new DeviceModel;
    loadFixture(*m_model);
    m_library = new FakeLibrary;
    m_trees = new DeviceTrees(*m_model, m_library->source());
}

// The trees go first because their state functions still point into the library and they were
// built on the model.
void TestDeviceTrees::cleanup()
{
    delete m_trees;
    delete m_library;
    delete m_model;
    delete m_folder;
}

void TestDeviceTrees::groupChannelTreeShapes_data()
{
    QTest::addColumn<bool>("withDeviceGroups");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("expected");
    // Empty is missing because no channel lies in it or below it, while Outer is there for the
    // channel in Inner. Sub-groups come before the channels of the same group.
    const QString plain = "Campus\n  Gate\n    Tower\n      Roof\n    Gate east\n  Car park\n"
                          "Outer\n  Inner\n    Lobby\n"
                          "Big\n  Dock";
    const QString withDevices = "Campus\n  Gate\n    Tower\n      Roof\n    Gate east\n  Car park\n"
                                "Outer\n  Inner\n    Lobby\n"
                                "Devices\n  Door cam\n"
                                "Big\n  Dock";
    QString ticked = withDevices;
    // Every line but the last ends in a newline and gets its box by the replacement; the last one
    // gets it from the append below.
    ticked.replace('\n', " [ ]\n");
    ticked += " [ ]";
    QTest::newRow("plain") << false << false << plain;
    QTest::newRow("with device groups") << true << false << withDevices;
    QTest::newRow("checkable at every level") << true << true << ticked;
}

void TestDeviceTrees::groupChannelTreeShapes()
{
    QFETCH(bool, withDeviceGroups);
    QFETCH(bool, checkable);
    QFETCH(QString, expected);
    QTreeWidget tree;
    m_trees->fillGroupChannelTree(&tree, false, withDeviceGroups, checkable);
    QCOMPARE(outline(tree), expected);
    // A rebuild replaces the items.
    m_trees->fillGroupChannelTree(&tree, false, withDeviceGroups, checkable);
    QCOMPARE(outline(tree), expected);
}

void TestDeviceTrees::groupChannelKeys()
{
    QTreeWidget tree;
    m_trees->fillGroupChannelTree(&tree, false, true, false);
    // The key is the parent's number and the item's own number in six places each, then a digit
    // for the kind: 0 for a group, 1 for a device, 2 for a channel. Campus is 000000, 000001, 0.
    QCOMPARE(keyOf(findByName(tree, "Campus")), QStringLiteral("0000000000010"));
    QCOMPARE(keyOf(findByName(tree, "Tower")), QStringLiteral("0000020000030"));
    // The minus sign takes one of the six places, so the key keeps its length of 13.
    QCOMPARE(keyOf(findByName(tree, "Devices")), QStringLiteral("-000010000070"));
    QCOMPARE(keyOf(findByName(tree, "Big")), QStringLiteral("0000000012000"));
    // The first number of a channel's key is its device, 2, and not the group 1200 it is shown in.
    QCOMPARE(keyOf(findByName(tree, "Dock")), QStringLiteral("0000020000232"));
    QCOMPARE(findByName(tree, "Dock")->type(), DeviceTrees::ChannelItemType);
    QCOMPARE(findByName(tree, "Big")->type(), 0);
    // Icons have no comparison of their own; copies of one icon share its cache key.
    QVERIFY(findByName(tree, "Dock")->icon(0).cacheKey() == m_trees->icon(DeviceTrees::ChannelIcon).cacheKey());
    QCOMPARE(findByName(tree, "Dock")->toolTip(0), QStringLiteral("Dock"));
}

void TestDeviceTrees::groupTreeShowsEmptyGroups()
{
    QTreeWidget tree;
    m_trees->fillGroupTree(&tree);
    // This tree is flat: Gate, Tower and Inner have a parent group and are left out, while Devices
    // with its parent of -1 is listed.
    QCOMPARE(outline(tree), QStringLiteral("Campus\nEmpty\nOuter\nDevices\nBig"));
    QCOMPARE(findByName(tree, "Empty")->icon(0).cacheKey(), m_trees->icon(DeviceTrees::EmptyGroupIcon).cacheKey());
    // Outer's channels sit in a sub-group: it has none of its own.
    QCOMPARE(findByName(tree, "Outer")->icon(0).cacheKey(), m_trees->icon(DeviceTrees::EmptyGroupIcon).cacheKey());
    QCOMPARE(findByName(tree, "Campus")->icon(0).cacheKey(), m_trees->icon(DeviceTrees::GroupIcon).cacheKey());
    QCOMPARE(keyOf(findByName(tree, "Big")), QStringLiteral("0000000012000"));
}

void TestDeviceTrees::deviceTreeIconsAndKeys()
{
    QTreeWidget tree;
    m_trees->fillDeviceTree(&tree);
    QCOMPARE(outline(tree), QStringLiteral("device 1\n  Car park\n  Gate east\n  Roof\n"
                                           "device 2\n  Lobby\n  Door cam\n  Dock\ndevice 3"));
    QCOMPARE(keyOf(tree.topLevelItem(1)), QStringLiteral("0000070000021"));
    // Dock has the same key here as in the group tree, since the key depends on its device and not
    // on where the item hangs.
    QCOMPARE(keyOf(tree.topLevelItem(1)->child(2)), QStringLiteral("0000020000232"));
    const qint64 camera = m_trees->icon(DeviceTrees::CameraIcon).cacheKey();
    const qint64 recorder = m_trees->icon(DeviceTrees::RecorderIcon).cacheKey();
    // Null icons all have the same cache key, so this check and the next are needed for the
    // comparisons below to tell anything.
    QVERIFY(!m_trees->icon(DeviceTrees::CameraIcon).isNull());
    QVERIFY(camera != recorder);
    QCOMPARE(tree.topLevelItem(0)->icon(0).cacheKey(), camera);
    QCOMPARE(tree.topLevelItem(1)->icon(0).cacheKey(), camera);
    QCOMPARE(tree.topLevelItem(2)->icon(0).cacheKey(), recorder);
}

void TestDeviceTrees::stateIconsFollowTheDevice()
{
    // The answers are set before the tree is filled, because the filling itself asks for them.
    m_library->deviceStates[1] = 1;
    m_library->activeDevices << 1;
    m_library->channels["1/1/0"] = {1, 0, 1}; // Car park plays live and talks
    QTreeWidget tree;
    tree.setColumnCount(3);
    m_trees->fillGroupChannelTree(&tree, true, true, false);
    // One question per device, not per channel item; the channels of a device
    // with nothing open are not asked.
    QCOMPARE(m_library->deviceQuestions, 2);
    // Only device 1 is active: its three channels are asked for two kinds each, which makes 6.
    // Device 2 adds nothing.
    QCOMPARE(m_library->channelQuestions, 3 * 2);

    auto icons = [&](const QString &name) {
        QTreeWidgetItem *item = findByName(tree, name);
        QStringList names;
        // Column 0 holds the channel's main icon, column 1 recording and column 2 talking. An icon
        // that is none of the known ones shows up as a question mark.
        for (int column = 0; column < 3; ++column) {
            const qint64 key = item->icon(column).cacheKey();
            QString found = "?";
            const QPair<DeviceTrees::Icon, const char *> known[] = {
                {DeviceTrees::PlayingIcon, "playing"}, {DeviceTrees::ChannelIcon, "channel"},
                {DeviceTrees::ChannelOfflineIcon, "offline"}, {DeviceTrees::RecordingIcon, "recording"},
                {DeviceTrees::TalkingIcon, "talking"}};
            for (const auto &k : known) {
                if (key == m_trees->icon(k.first).cacheKey())
                    found = k.second;
            }
            if (item->icon(column).isNull())
                found = "blank";
            names << found;
        }
        return names.join(' ');
    };
    QCOMPARE(icons("Car park"), QStringLiteral("playing blank talking"));
    QCOMPARE(icons("Gate east"), QStringLiteral("channel blank blank"));
    QCOMPARE(icons("Lobby"), QStringLiteral("offline blank blank"));

    // The device goes offline: every channel of it turns offline, state columns blank.
    m_library->deviceStates[1] = 0;
    // Channel number 0 stands for the whole device, so all its channels are refreshed at once.
    m_trees->refreshTreeState(&tree, 1, 0, 2);
    QCOMPARE(icons("Car park"), QStringLiteral("offline blank blank"));
    QCOMPARE(icons("Roof"), QStringLiteral("offline blank blank"));
    QVERIFY(m_trees->isMarkedOffline(&tree, 1));

    // A second offline notice for the same device changes nothing.
    findByName(tree, "Roof")->setIcon(0, m_trees->icon(DeviceTrees::PlayingIcon));
    m_trees->refreshTreeState(&tree, 1, 0, 2);
    QCOMPARE(icons("Roof"), QStringLiteral("playing blank blank"));

    // Back online: the channel icon returns and the mark goes.
    m_library->deviceStates[1] = 1;
    m_trees->refreshTreeState(&tree, 1, 0, 2);
    // Device 1 is still listed as active, but Roof has no entry of its own, so it gets the plain
    // channel icon.
    QCOMPARE(icons("Roof"), QStringLiteral("channel blank blank"));
    QVERIFY(!m_trees->isMarkedOffline(&tree, 1));
}

void TestDeviceTrees::channelRefreshFindsItsItem()
{
    m_library->deviceStates[2] = 1;
    QTreeWidget tree;
    tree.setColumnCount(3);
    m_trees->fillGroupChannelTree(&tree, true, true, false);
    // The page rearranges its tree itself: the refresh still finds the item.
    QTreeWidgetItem *dock = findByName(tree, "Dock");
    // removeChild hands the item to the caller without deleting it, and addChild gives it back to
    // the tree, so the pointer stays valid for the checks below.
    findByName(tree, "Big")->removeChild(dock);
    findByName(tree, "Campus")->addChild(dock);
    m_library->channels["2/3/1"] = {1, 1, 0}; // Dock in playback, recording
    // Device 2 is not among the active devices, yet the channel's own state has to be asked for
    // here, or the playing icon could not appear.
    m_trees->refreshTreeState(&tree, 2, 3, 3);
    QCOMPARE(dock->icon(0).cacheKey(), m_trees->icon(DeviceTrees::PlayingIcon).cacheKey());
    QCOMPARE(dock->icon(1).cacheKey(), m_trees->icon(DeviceTrees::RecordingIcon).cacheKey());
    QVERIFY(dock->icon(2).isNull());
    // Other channels of the device are untouched by a channel notice.
    QCOMPARE(findByName(tree, "Lobby")->icon(0).cacheKey(), m_trees->icon(DeviceTrees::ChannelIcon).cacheKey());
}

void TestDeviceTrees::filterThenShowAll()
{
    QTreeWidget tree;
    m_trees->fillGroupChannelTree(&tree, false, true, false);
    m_trees->filterTree(&tree, QStringLiteral("Do"));
    auto visible = [&] {
        QStringList names;
        // The hidden flag belongs to each item and is not taken over from a parent, so this lists
        // the items whose own flag is clear.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if (!(*it)->isHidden())
                names << (*it)->text(0);
        }
        return names.join(',');
    };
    // "Door cam" and "Dock" match, "Roof" is hidden; "door" in another case would not match.
    QCOMPARE(visible(), QStringLiteral("Devices,Door cam,Big,Dock"));
    QVERIFY(findByName(tree, "Roof")->isHidden());
    QVERIFY(findByName(tree, "Car park")->isHidden());
    QVERIFY(!findByName(tree, "Dock")->isHidden());
    QVERIFY(!findByName(tree, "Big")->isHidden());
    QVERIFY(!findByName(tree, "Devices")->isHidden());
    // All items are shown again before the second filter, so its result does not depend on the
    // first.
    m_trees->showAllTreeItems(&tree);
    m_trees->filterTree(&tree, QStringLiteral("door"));
    QVERIFY(findByName(tree, "Door cam")->isHidden());
    m_trees->showAllTreeItems(&tree);
    // Seven groups and six channels make 13; the group Empty has no item in this tree.
    QCOMPARE(visible().split(',').size(), 13);
}

void TestDeviceTrees::removeDeviceKeepsGroupsOfTheSameNumber()
{
    QTreeWidget tree;
    m_trees->fillGroupChannelTree(&tree, false, true, false);
    // Device 1's channels go at every depth; "Gate", whose key starts with the
    // same number (parent group 1), stays.
    m_trees->removeDeviceFromTree(&tree, 1);
    // Campus, Gate and Tower have lost all their channels but stay: the removal does not clear
    // away emptied groups.
    QCOMPARE(outline(tree), QStringLiteral("Campus\n  Gate\n    Tower\n"
                                           "Outer\n  Inner\n    Lobby\n"
                                           "Devices\n  Door cam\n"
                                           "Big\n  Dock"));
    QTreeWidget devices;
    m_trees->fillDeviceTree(&devices);
    m_trees->removeDeviceFromTree(&devices, 1);
    QCOMPARE(outline(devices), QStringLiteral("device 2\n  Lobby\n  Door cam\n  Dock\ndevice 3"));
}

// Devices removed one after another, with an item the page added itself in
// between: each removal takes exactly that device's items, wherever they are.
void TestDeviceTrees::removeDevicesInTurnAfterThePageChangedTheTree()
{
    QTreeWidget devices;
    m_trees->fillDeviceTree(&devices);
    m_trees->removeDeviceFromTree(&devices, 1);
    auto *added = new QTreeWidgetItem;
    added->setText(0, QStringLiteral("Added by the page"));
    // The key makes this a channel of device 2, though it hangs under device 3 and is an item of
    // the default type. Removing device 2 must therefore find it by its key.
    added->setData(0, TreeItemKey::Role, TreeItemKey::channel(2, 99));
    findByName(devices, "device 3")->addChild(added);
    QCOMPARE(outline(devices), QStringLiteral("device 2\n  Lobby\n  Door cam\n  Dock\ndevice 3\n  Added by the page"));
    m_trees->removeDeviceFromTree(&devices, 2);
    QCOMPARE(outline(devices), QStringLiteral("device 3"));
    // A device already gone, or never there, changes nothing.
    m_trees->removeDeviceFromTree(&devices, 2);
    m_trees->removeDeviceFromTree(&devices, 77);
    QCOMPARE(outline(devices), QStringLiteral("device 3"));

    // The same in a group tree with state icons, and with the devices in the other order; there
    // the channels are spread over several groups and depths.
    QTreeWidget groups;
    groups.setColumnCount(3);
    m_trees->fillGroupChannelTree(&groups, true, true, false);
    m_trees->removeDeviceFromTree(&groups, 2);
    m_trees->removeDeviceFromTree(&groups, 1);
    QCOMPARE(outline(groups), QStringLiteral("Campus\n  Gate\n    Tower\nOuter\n  Inner\nDevices\nBig"));
}

void TestDeviceTrees::addGroupAndMoveChannel()
{
    QTreeWidget tree;
    m_trees->fillGroupChannelTree(&tree, false, false, true);
    m_trees->removeGroupFromTree(&tree, 1200);
    QVERIFY(!findByName(tree, "Big"));
    // The item was removed above, so this builds the group anew from the model, together with its
    // channel Dock.
    m_trees->addGroupToTree(&tree, 1200, true, true);
    QTreeWidgetItem *big = findByName(tree, "Big");
    QVERIFY(big);
    QCOMPARE(big->childCount(), 1);
    // The offline icon shows that the states were asked for while the group was added, since the
    // library reports device 2 as 0.
    QCOMPARE(big->child(0)->icon(0).cacheKey(), m_trees->icon(DeviceTrees::ChannelOfflineIcon).cacheKey());
    // A group without channels is not added.
    m_trees->addGroupToTree(&tree, 4, false, true);
    QVERIFY(!findByName(tree, "Empty"));

    // Lobby (channel 21) moves to Big; it keeps its check box.
    CHANNEL lobby;
    QVERIFY(m_model->getChannel(&lobby, 21));
    lobby.myGroup = 1200;
    // The model is changed first, because modifyChannelParent gets only the channel's id and has
    // to find the new group there.
    m_model->modifyChannel(21, lobby);
    m_trees->modifyChannelParent(&tree, 21);
    // Exactly one line may hold the name; a second one would mean that a copy was left behind
    // under Inner.
    QCOMPARE(outline(tree).split('\n').filter("Lobby").size(), 1);
    QTreeWidgetItem *moved = findByName(tree, "Lobby");
    QCOMPARE(moved->parent(), big);
    QVERIFY(moved->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(moved->type(), DeviceTrees::ChannelItemType);

    // A channel whose new group has no item stays where it is.
    lobby.myGroup = 4;
    m_model->modifyChannel(21, lobby);
    m_trees->modifyChannelParent(&tree, 21);
    QCOMPARE(findByName(tree, "Lobby")->parent(), big);
}

void TestDeviceTrees::selectChannel()
{
    QTreeWidget tree;
    m_trees->fillDeviceTree(&tree);
    m_trees->selectChannelItem(&tree, 22);
    QCOMPARE(tree.currentItem(), findByName(tree, "Door cam"));
    // No channel has the id 0, and it clears the current item instead of leaving the last one
    // selected.
    m_trees->selectChannelItem(&tree, 0);
    QVERIFY(!tree.currentItem());
}

void TestDeviceTrees::marksGoWithTheTree()
{
    auto *tree = new QTreeWidget;
    m_trees->fillGroupChannelTree(tree, true, true, false);
    // The library has no entry for device 1 and answers 0, so this refresh sets the offline mark.
    m_trees->refreshTreeState(tree, 1, 0, 2);
    QVERIFY(m_trees->isMarkedOffline(tree, 1));
    QCOMPARE(m_trees->trackedTreeCount(), 1);
    delete tree;
    // Marks are kept per tree outside the widget, so they must be dropped when it is destroyed;
    // otherwise a later tree at the same address could take them over.
    QCOMPARE(m_trees->trackedTreeCount(), 0);
}

// Uses the application's own bridge, with its own model and trees, in place of m_model and
// m_trees. It loads its tables from the database that init has written.
void TestDeviceTrees::groupTreeWidgetFollowsTheBridge()
{
    CCommon *bridge = CCommon::Instance();
    bridge->loadSourceTables();
    {
        GroupPosTree tree;
        tree.initTree(true, 0);
        // The four are Campus, Outer, Devices and Big; Empty has no channels.
        QCOMPARE(tree.topLevelItemCount(), 4);
        QVERIFY(findByName(tree, "Roof")->data(0, Qt::CheckStateRole).isValid());

        // A deleted device leaves the tree through the bridge's signal.
        QSignalSpy removed(&tree, &GroupPosTree::signalRemoveDevice);
        // The signal is handled before emit returns, so the effects can be compared without
        // waiting.
        emit bridge->signalDeleteDevice(1);
        QCOMPARE(removed.count(), 1);
        QVERIFY(!findByName(tree, "Car park"));
        QVERIFY(findByName(tree, "Gate"));

        // An offline notice of device 2 greys its channels and is reported.
        QSignalSpy offline(&tree, &GroupPosTree::signalDeviceOffline);
        auto *notice = new DEVICENOTICE;
        // The notice is counted by references. The test holds one of its own until after the emit,
        // so the notice stays valid while the receivers read it.
        notice->AddRef();
        notice->type = 801;
        notice->subType = 233;
        notice->result = 1;
        notice->deviceId = QStringLiteral("2");
        emit bridge->signalDeviceNotice(notice);
        notice->Release();
        QCOMPARE(offline.count(), 1);
        // The expected icon comes from the bridge's trees, because a cache key matches only copies
        // of the same icon and m_trees has its own set.
        QCOMPARE(findByName(tree, "Lobby")->icon(0).cacheKey(),
                 bridge->deviceTrees().icon(DeviceTrees::ChannelOfflineIcon).cacheKey());
    }
    // The inner block has destroyed the widget by now, so nothing connected to the bridge is left
    // when it goes.
    CCommon::destroyInstance();
    GlobalDataCenter::release();
}

QTEST_MAIN(TestDeviceTrees)
#include "tst_device_trees.moc"
