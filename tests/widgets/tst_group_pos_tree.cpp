// The checkable group tree: ticks run down to everything below a group, groups show
// the state of all their descendants, and the queries return what the ticks show.

#include "widgets_fixture.h"

#include "core/DEVICENOTICE.h"
#include "widgets/GroupCheckRules.h"
#include "widgets/GroupPosTree.h"
#include "widgets/GroupTreeBuilder.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "text_fit_fixture.h"

#include <QSignalSpy>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Group and channel items as the model's builders make them.
QTreeWidgetItem *addGroup(GroupPosTree &tree, QTreeWidgetItem *parent, int parentGroup, int groupId,
                          const QString &name, bool checkable = true)
{
    // Either constructor appends the new item to its parent or to the tree, which then owns it; so
    // the order of the calls is the order in the tree.
    auto *item = parent ? new QTreeWidgetItem(parent, GroupPosTree::GroupItem)
                        : new QTreeWidgetItem(&tree, GroupPosTree::GroupItem);
    item->setText(0, name);
    // The key holds six digits of the parent group, six of the group and a last digit for the
    // kind, 0 for a group: group 2 under group 1 gives 0000010000020.
    item->setData(0, Qt::UserRole, QString::asprintf("%06d%06d%01d", parentGroup, groupId, 0));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | (checkable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    // A check box is drawn only for an item that has a check state, so a group without a box must
    // not be given one, not even Unchecked.
    if (checkable)
        item->setCheckState(0, Qt::Unchecked);
    return item;
}

QTreeWidgetItem *addChannel(QTreeWidgetItem *group, int deviceId, int channelId, const QString &name)
{
    auto *item = new QTreeWidgetItem(group, GroupPosTree::ChannelItem);
    item->setText(0, name);
    // Here the first six digits name the device, not the parent group, and the kind is 2: channel
    // 21 of device 5 gives 0000050000212.
    item->setData(0, Qt::UserRole, QString::asprintf("%06d%06d%01d", deviceId, channelId, 2));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// A model stand-in: channels have waynum = channel id % 10, except the ones it lost.
class FakeBuilder : public GroupTreeBuilder
{
public:
    // The calls in the order they came, flags written as 1 or 0. The fake puts no items into the
    // tree; the tests build those themselves.
    QStringList calls;
    QList<int> lostChannels;

    void fillGroupChannelTree(QTreeWidget *, bool showStates, bool withDeviceGroups, bool checkable) override
    {
        calls << QStringLiteral("fill %1 %2 %3").arg(showStates).arg(withDeviceGroups).arg(checkable);
    }
    void addGroupToTree(QTreeWidget *, int groupId, bool offlineLook, bool checkable) override
    {
        calls << QStringLiteral("addGroup %1 %2 %3").arg(groupId).arg(offlineLook).arg(checkable);
    }
    void removeDeviceFromTree(QTreeWidget *, int deviceId) override
    {
        calls << QStringLiteral("removeDevice %1").arg(deviceId);
    }
    void removeGroupFromTree(QTreeWidget *, int groupId) override
    {
        calls << QStringLiteral("removeGroup %1").arg(groupId);
    }
    void ModifyChannelParent(QTreeWidget *, int channelId) override
    {
        calls << QStringLiteral("moveChannel %1").arg(channelId);
    }
    void refreshTreeState(QTreeWidget *, int deviceId, int channel, int level) override
    {
        calls << QStringLiteral("refresh %1 %2 %3").arg(deviceId).arg(channel).arg(level);
    }
    bool getChannel(CHANNEL *out, int channelId) override
    {
        // A lost channel leaves out untouched, so the caller goes on with what it had put there.
        if (lostChannels.contains(channelId))
            return false;
        out->channelId = channelId;
        // Keeps waynum apart from the id, so that a mix-up of the two shows: channel 21 has waynum
        // 1.
        out->waynum = channelId % 10;
        return true;
    }
    bool getGroup(GROUP *out, int groupId) override
    {
        // Group 3 is the only one this model knows; followsModel() relies on that for its device
        // in group 77.
        if (groupId != 3)
            return false;
        out->groupId = groupId;
        return true;
    }
};

// The fixture, in tree order:
//   G1 (top) > G2 > ch21, ch22;  G1 > G3 > G4 > ch41;  G3 > ch31;  G1 > ch11, ch12;  G5 (top) > ch51
struct Fixture
{
    GroupPosTree tree;
    FakeBuilder builder;
    QMap<QString, QTreeWidgetItem *> items;

    explicit Fixture(bool g4Checkable = true)
    {
        // Set before initTree(), which asks the builder to fill the tree; that first call is what
        // followsModel() finds recorded.
        tree.setTreeBuilder(&builder);
        tree.initTree(true, 1);
        auto *g1 = items["G1"] = addGroup(tree, nullptr, 0, 1, "Campus");
        auto *g2 = items["G2"] = addGroup(tree, g1, 1, 2, "Gate");
        items["ch21"] = addChannel(g2, 5, 21, "Gate east");
        items["ch22"] = addChannel(g2, 5, 22, "Gate west");
        // G4 is added to G3 before ch31 and so stands above it; states() and the strings expected
        // of it depend on this order.
        auto *g3 = items["G3"] = addGroup(tree, g1, 1, 3, "Building A");
        auto *g4 = items["G4"] = addGroup(tree, g3, 3, 4, "Floor 2", g4Checkable);
        items["ch41"] = addChannel(g4, 6, 41, "Corridor");
        items["ch31"] = addChannel(g3, 6, 31, "Lobby");
        items["ch11"] = addChannel(g1, 5, 11, "Car park");
        items["ch12"] = addChannel(g1, 7, 12, "Fence");
        auto *g5 = items["G5"] = addGroup(tree, nullptr, 0, 5, "Warehouse");
        items["ch51"] = addChannel(g5, 8, 51, "Dock");
        // Gives the row of G4 a place on screen for selectedRowsRead(), and lets clearChecks()
        // show that it collapses G1.
        tree.expandAll();
    }

    // What a click on the check box does: Qt flips the box (a partial box becomes
    // checked), then the tree hears itemClicked.
    void tick(const QString &name)
    {
        QTreeWidgetItem *item = items.value(name);
        // A failing QVERIFY returns from tick() alone: the test is marked as failed, but its
        // function goes on.
        QVERIFY(item);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        emit tree.itemClicked(item, 0);
    }
    // A click on the text: the box keeps its state.
    void clickText(const QString &name) { emit tree.itemClicked(items.value(name), 0); }

    // One letter per item in tree order: C checked, P partly, U unchecked, - no box.
    QString states() const
    {
        QString letters;
        // The iterator takes only a non-const tree, hence the cast; nothing is changed. It visits
        // a parent before its children.
        for (QTreeWidgetItemIterator it(const_cast<GroupPosTree *>(&tree)); *it; ++it) {
            // Asked first, because checkState() of an item without a box reads as Unchecked too.
            if (!GroupCheckRules::isCheckable(*it))
                letters += '-';
            else if ((*it)->checkState(0) == Qt::Checked)
                letters += 'C';
            else if ((*it)->checkState(0) == Qt::PartiallyChecked)
                letters += 'P';
            else
                letters += 'U';
        }
        return letters;
    }
};

} // namespace

class TestGroupPosTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void propagation_data();
    void propagation();
    void itemsWithoutBoxAreLookedThrough();
    void checkedChannels();
    void selectionSignal();
    void nodeData();
    void clearChecks();
    void uncheckableTree();
    void followsModel();
    void notices_data();
    void notices();
    void selectedRowsRead_data();
    void selectedRowsRead();
};

void TestGroupPosTree::propagation_data()
{
    // "name" ticks or clears the box, "text:name" clicks the text,
    // "quiet:name" clears the box without a click (as a program would)
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("states");     // G1 G2 ch21 ch22 G3 G4 ch41 ch31 ch11 ch12 G5 ch51

    QTest::newRow("top group ticks every descendant") << QStringList{"G1"} << "CCCCCCCCCCUU";
    QTest::newRow("top group cleared again") << QStringList{"G1", "G1"} << "UUUUUUUUUUUU";
    // One of two channels makes G2 partial, and a partial child makes G1 partial in turn.
    QTest::newRow("one channel of a sub-group") << QStringList{"ch21"} << "PPCUUUUUUUUU";
    QTest::newRow("all channels of a sub-group") << QStringList{"ch21", "ch22"} << "PCCCUUUUUUUU";
    // ch41 is all that G4 holds, so G4 is whole, while G3 still has ch31 unticked and is partial.
    QTest::newRow("deepest channel") << QStringList{"ch41"} << "PUUUPCCUUUUU";
    // Groups become ticked once nothing below them is left out: the result is the same as for
    // ticking G1.
    QTest::newRow("every channel by hand") << QStringList{"ch21", "ch22", "ch41", "ch31", "ch11", "ch12"}
                                           << "CCCCCCCCCCUU";
    // G4 loses its only channel and is unticked; G3 keeps ch31 and turns partial, and so does G1.
    QTest::newRow("one channel cleared under a ticked group") << QStringList{"G1", "ch41"} << "PCCCPUUCCCUU";
    QTest::newRow("sub-group ticks its sub-groups") << QStringList{"G3"} << "PUUUCCCCUUUU";
    QTest::newRow("partial group ticked becomes whole") << QStringList{"ch21", "G1"} << "CCCCCCCCCCUU";
    // Clearing ch11 leaves G1 with no ticked direct child, but G3 is partial, and that alone must
    // keep G1 partial.
    QTest::newRow("last ticked channel cleared beside a partial sub-group")
        << QStringList{"ch41", "ch11", "ch11"} << "PUUUPCCUUUUU";
    QTest::newRow("other top group stays apart") << QStringList{"G5"} << "UUUUUUUUUUCC";
    // A partial state is not passed down, so ch21 stays the only ticked channel.
    QTest::newRow("text of a partial group changes nothing") << QStringList{"ch21", "text:G1"} << "PPCUUUUUUUUU";
    // The quiet clearing sends no click, so G3 still shows ticked above an unticked ch31. The
    // click on its text then sends the tick down again, and ch31 is back.
    QTest::newRow("text of a ticked group re-applies its state")
        << QStringList{"G3", "quiet:ch31", "text:G3"} << "PUUUCCCCUUUU";
}

void TestGroupPosTree::propagation()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, states);
    Fixture fixture;
    for (const QString &click : clicks) {
        if (click.startsWith(QLatin1String("text:")))
            fixture.clickText(click.mid(5));
        else if (click.startsWith(QLatin1String("quiet:")))
            fixture.items.value(click.mid(6))->setCheckState(0, Qt::Unchecked);
        else
            fixture.tick(click);
    }
    QCOMPARE(fixture.states(), states);
}

void TestGroupPosTree::itemsWithoutBoxAreLookedThrough()
{
    // A sub-group built without a check box still passes ticks on and counts its channels.
    Fixture fixture(false);
    // The tick passes through G4 to ch41, and G3 counts as whole although G4 has no state of its
    // own to show.
    fixture.tick("G3");
    QCOMPARE(fixture.states(), QString("PUUUC-CCUUUU"));
    // This clears ch41. G3 turns partial, as ch31 is still ticked, although the change came from
    // below a group with no box.
    fixture.tick("ch41");
    QCOMPARE(fixture.states(), QString("PUUUP-UCUUUU"));
}

void TestGroupPosTree::checkedChannels()
{
    Fixture fixture;
    fixture.tick("G1");
    fixture.tick("ch41");
    fixture.builder.lostChannels = {12}; // ticked, but gone from the model

    // G1 holds six channels; without ch41 five stay ticked. The count goes by the ticks and so
    // includes the lost ch12.
    QCOMPARE(fixture.tree.getCheckedChannelCount(), 5);
    // The odd first entry shows that the call empties the list instead of appending to it.
    QList<QPair<int, int>> channels{{99, 99}};
    fixture.tree.getCheckedChannels(channels);
    // Device and waynum in tree order. ch21 and ch11 both give {5, 1}, so equal pairs are kept;
    // the lost ch12 still has its device 7 but gets waynum 0.
    const QList<QPair<int, int>> expected{{5, 1}, {5, 2}, {6, 1}, {5, 1}, {7, 0}};
    QCOMPARE(channels, expected);
}

void TestGroupPosTree::selectionSignal()
{
    Fixture fixture;
    QSignalSpy spy(&fixture.tree, &GroupPosTree::signalItemWasSelect);
    fixture.tick("G2");
    QCOMPARE(spy.count(), 0); // off until asked for

    fixture.tree.setEmitSelection(true);
    fixture.tick("ch11");
    QCOMPARE(spy.count(), 1);
    const QList<QString> keys = spy.at(0).at(0).value<QList<QString>>();
    // The fully ticked items in tree order, groups included: G2 is still ticked from the first
    // click, while the partial G1 is left out.
    const QList<QString> expected{"0000010000020", "0000050000212", "0000050000222", "0000050000112"};
    QCOMPARE(keys, expected);

    // G1 is partial here, so the first click makes it whole and the second clears it. The signal
    // also comes when nothing is ticked any more, with an empty list.
    fixture.tick("G1");
    fixture.tick("G1");
    QCOMPARE(spy.count(), 3);
    QVERIFY(spy.at(2).at(0).value<QList<QString>>().isEmpty());
}

void TestGroupPosTree::nodeData()
{
    Fixture fixture;
    PosNodeData node;
    // Neither a channel nor a group gives 7 here, so the 2 expected below must have been written
    // by the call.
    node.kind = 7;
    fixture.tree.getNodeData(&node, fixture.items["ch31"]);
    QCOMPARE(node.kind, 2);
    QCOMPARE(node.deviceId, 6.0);
    QCOMPARE(node.waynum, 1);
    QCOMPARE(node.text[0], '\0');

    // The same node is used again: device 6 and waynum 1 of ch31 must be reset for a group, not
    // left over.
    fixture.tree.getNodeData(&node, fixture.items["G3"]);
    QCOMPARE(node.kind, -1);
    QCOMPARE(node.deviceId, 0.0);
    QCOMPARE(node.waynum, 0);

    fixture.tree.setCurrentItem(nullptr);
    // A null item stands for the current one; with no current item either, the kind is -1 as for a
    // group.
    fixture.tree.getNodeData(&node, nullptr);
    QCOMPARE(node.kind, -1);

    fixture.tree.setCurrentItem(fixture.items["ch12"]);
    fixture.tree.getNodeData(&node, nullptr);
    QCOMPARE(node.kind, 2);
    QCOMPARE(node.deviceId, 7.0);
    QCOMPARE(node.waynum, 2);
}

void TestGroupPosTree::clearChecks()
{
    Fixture fixture;
    fixture.tick("G1");
    fixture.tree.setCurrentItem(fixture.items["ch22"]);
    fixture.tree.clearChecks();
    QCOMPARE(fixture.states(), QString("UUUUUUUUUUUU"));
    QVERIFY(!fixture.tree.currentItem());
    QVERIFY(!fixture.items["G1"]->isExpanded());
    QCOMPARE(fixture.tree.getCheckedChannelCount(), 0);
}

void TestGroupPosTree::uncheckableTree()
{
    GroupPosTree tree;
    tree.initTree(false, 0);
    // Switched on, so that the missing signal below is due to the tree having no check boxes and
    // not to the default.
    tree.setEmitSelection(true);
    QSignalSpy spy(&tree, &GroupPosTree::signalItemWasSelect);
    auto *group = new QTreeWidgetItem(&tree, GroupPosTree::GroupItem);
    group->setData(0, Qt::UserRole, QStringLiteral("0000000000010"));
    auto *channel = new QTreeWidgetItem(group, GroupPosTree::ChannelItem);
    channel->setData(0, Qt::UserRole, QStringLiteral("0000050000112"));
    emit tree.itemClicked(channel, 0);
    QCOMPARE(tree.currentItem(), channel);
    QCOMPARE(spy.count(), 0);
    // Storing a check state, even Unchecked, would make a box appear, so the click must not write
    // one.
    QVERIFY(!channel->data(0, Qt::CheckStateRole).isValid());
}

void TestGroupPosTree::followsModel()
{
    Fixture fixture;
    QCOMPARE(fixture.builder.calls, QStringList{"fill 1 1 1"});
    QCOMPARE(fixture.tree.topLevelItem(0)->isExpanded(), true);
    // Drops the fill recorded by the fixture, so that the list compared below starts with the
    // slots.
    fixture.builder.calls.clear();

    QSignalSpy removedDevice(&fixture.tree, &GroupPosTree::signalRemoveDevice);
    QSignalSpy removedGroup(&fixture.tree, &GroupPosTree::signalRemoveGroup);
    QSignalSpy offline(&fixture.tree, &GroupPosTree::signalDeviceOffline);

    DEVICE device;
    // The slot looks up the group of the device: 3 is known and passed on, 77 is not, so group 0
    // is asked for instead.
    device.myGroup = 3;
    fixture.tree.onSlotAddDevice(device);
    device.myGroup = 77; // a group the model lacks
    fixture.tree.onSlotAddDevice(device);
    GROUP group;
    group.groupId = 9;
    // A new group is passed on by its id without falling back to 0, although the fake does not
    // know 9 either.
    fixture.tree.onSlotAddGroup(group);
    fixture.tree.onSlotDeleteDevice(5);
    fixture.tree.onSlotDeleteGroup(2);
    fixture.tree.onSlotModifyChannel(31);
    fixture.tree.onSlotOfflineDevice(6);
    fixture.tree.onSlotUpdateTreeStatus();

    const QStringList expected{"addGroup 3 0 1",   "addGroup 0 0 1", "addGroup 9 0 1", "removeDevice 5",
                               "removeGroup 2",    "moveChannel 31", "refresh 6 0 2",  "fill 1 1 1"};
    QCOMPARE(fixture.builder.calls, expected);
    QCOMPARE(removedDevice.count(), 1);
    QCOMPARE(removedDevice.at(0).at(0).toInt(), 5);
    QCOMPARE(removedGroup.at(0).at(0).toInt(), 2);
    QCOMPARE(offline.count(), 1);
    QCOMPARE(offline.at(0).at(0).toInt(), 6);
}

void TestGroupPosTree::notices_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("offline");

    QTest::newRow("login reply") << 401 << 1 << 0 << "refresh 12 3 2" << false;
    QTest::newRow("failed login reply") << 401 << 0 << 0 << "" << false;
    QTest::newRow("device information") << 402 << 1 << 0 << "" << true;
    // For type 801 subType and result decide together: with 233, result 1 gives refresh and
    // signal, 2 the refresh alone and 3 neither; with subType 2 even result 1 gives nothing.
    QTest::newRow("offline alarm") << 801 << 1 << 233 << "refresh 12 3 2" << true;
    QTest::newRow("offline alarm ended") << 801 << 2 << 233 << "refresh 12 3 2" << false;
    QTest::newRow("offline alarm, other result") << 801 << 3 << 233 << "" << false;
    QTest::newRow("other alarm") << 801 << 1 << 2 << "" << false;
}

void TestGroupPosTree::notices()
{
    QFETCH(int, type);
    QFETCH(int, result);
    QFETCH(int, subType);
    QFETCH(QString, calls);
    QFETCH(bool, offline);
    Fixture fixture;
    fixture.builder.calls.clear();
    QSignalSpy spy(&fixture.tree, &GroupPosTree::signalDeviceOffline);
    // As the bridge delivers it: the receiver holds its own reference while it works.
    auto *notice = new DEVICENOTICE;
    notice->AddRef();
    notice->type = type;
    notice->result = result;
    notice->subType = subType;
    notice->deviceId = QStringLiteral("12");
    notice->channel = 3;
    fixture.tree.ReceiveNotice(notice);
    // A count of 2 here means that ReceiveNotice() left exactly one reference; the two releases
    // give back that one and the one just taken.
    QCOMPARE(notice->AddRef(), 2);
    notice->Release();
    notice->Release();
    QCOMPARE(fixture.builder.calls.join(','), calls);
    QCOMPARE(spy.count(), offline ? 1 : 0);
    if (offline)
        QCOMPARE(spy.at(0).at(0).toInt(), 12);
}

void TestGroupPosTree::selectedRowsRead_data()
{
    QTest::addColumn<QString>("skin");
    for (const QString &skin : {QString::fromLatin1(Theme::DefaultSkinPath), QStringLiteral(":/skin/skin_1"),
                                QStringLiteral(":/skin/skin_2"), QStringLiteral(":/skin/skin_3"),
                                QStringLiteral(":/skin/skin_4")})
        QTest::addRow("%s", qPrintable(skin)) << skin;
}

// A row the operator clicked reads as body text does (4.5:1) in every skin.
void TestGroupPosTree::selectedRowsRead()
{
    QFETCH(QString, skin);
    // The theme is one object shared by the tests, so a skin set here stays until it is set again.
    Theme::instance()->setSkinPath(skin);
    // "Floor 2" has no check box: its row holds the name alone.
    Fixture fixture(false);
    fixture.tree.resize(320, 360);
    fixture.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.tree));
    QTreeWidgetItem *item = fixture.items.value("G4");
    // visualItemRect() speaks in viewport coordinates, so the click, the grab and the measured
    // part below use the viewport, not the tree.
    QRect row = fixture.tree.visualItemRect(item);
    QTest::mouseClick(fixture.tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QVERIFY(item->isSelected());
    // The pointer leaves the row, so that it shows as selected only.
    QTest::mouseMove(fixture.tree.viewport(), QPoint(2, fixture.tree.viewport()->height() - 2));
    QCoreApplication::processEvents();

    const QImage image = fixture.tree.viewport()->grab().toImage();
    // setWidth() keeps the left edge, so the measured part covers about the width of the name and
    // leaves out the empty rest of the row.
    row.setWidth(fixture.tree.fontMetrics().horizontalAdvance(item->text(0)) - 2);
    const double contrast = TextFit::renderedContrast(image, row);
    // Put back before the contrast is checked, as a failing QVERIFY2 returns at once and would
    // skip it.
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    QVERIFY2(contrast >= TextContrast::ReadableRatio, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
}

QTEST_MAIN(TestGroupPosTree)
#include "tst_group_pos_tree.moc"
