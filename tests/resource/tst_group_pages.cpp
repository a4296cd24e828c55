// The group page and its dialogs on a fixture Source.db: the proposed name,
// the checks of OK, drops into the dialog's table, adding and modifying a
// group in one piece, a store that fails midway, and the tree and table of the
// page following groups and devices.

#include "resource/AddGroupWidget.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/GroupManage.h"
#include "resource/GroupManageTable.h"
#include "resource/GroupManageTree.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource/ResourceInGroup.h"
#include "resource_fixture.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "widgets/DeleteButton.h"
#include "widgets/WidgetSetup.h"
#include "row_buttons_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a device from the first simulated template and overrides what the tests read back. The id
// goes into the address, so the ids 1, 2 and 3 used here do not collide. The input count decides
// how many channels seedDevice creates: 4 inputs starting at channel 1 give channels 1 to 4.
DEVICE camera(int deviceId, const QString &name, int inputs)
{
    DEVICE device = BridgeFixture::device(deviceId, kSimDevices[0]);
    device.name = name;
    device.ip = QStringLiteral("10.0.0.%1").arg(deviceId);
    device.vedioInNum = inputs;
    return device;
}

// Packs a tree key the way a tree drag does, as UTF-8 under the "Drag-text" format; drops() checks
// that the device tree uses the same format. The caller owns the result. With dragOf(...).get() as
// an argument, the data lives until the end of that statement, so the pointer must not be kept.
std::unique_ptr<QMimeData> dragOf(const QString &key)
{
    std::unique_ptr<QMimeData> data(new QMimeData);
    data->setData(QStringLiteral("Drag-text"), key.toUtf8());
    return data;
}

// Returns the listed channels in row order, so comparing against a list checks the order of the
// rows as well as their content.
QList<int> tableIds(ChannelTableManageWidget *table)
{
    QList<int> ids;
    table->channelIds(ids);
    return ids;
}

// Sends one mouse event straight to the viewport, where an item view handles its mouse input, with
// the position in viewport coordinates. "button" is the one that caused the event and "held" the
// state after it: a move has no button but left held, a release has left but nothing held.
void sendTreeMouse(QTreeWidget *tree, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                   Qt::MouseButtons held)
{
    QMouseEvent event(type, at, tree->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &event);
}

// What the tree shows left of a top-level item: its branch mark.
QImage branchOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The item's own rectangle begins right of the indentation, so only its top and height are
    // taken from it. The grabbed strip runs from x = 0 over one indentation, which is enough for a
    // top-level item.
    const QRect row = tree->visualItemRect(item);
    return tree->viewport()->grab(QRect(0, row.top(), tree->indentation(), row.height())).toImage();
}

// Lists the top-level items in display order. Children are left out, and items hidden by a search
// are still included.
QStringList treeNames(QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

} // namespace

// Each test function, and each data row of one, runs between its own init() and cleanup(), so no
// test sees the groups or dialogs of another. The tests check both places where a change must
// arrive: the tables of Source.db through ResourceSite, and the model through bridge().
class TestGroupPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposedName_data();
    void proposedName();
    void okChecks_data();
    void okChecks();
    void drops();
    void deletingRowsAndSearch();
    void addWithRenamedChannel();
    void modify_data();
    void modify();
    void failingStoreKeepsTheDialog();
    void treeAndTable();
    void refillEndsAsAFreshFill();
    void deleteButtonsFollowTheView();
    void channelKeysActOnTheHighlightedRow_data();
    void channelKeysActOnTheHighlightedRow();
    void doubleClickOnDeleteRemovesOneChannel_data();
    void doubleClickOnDeleteRemovesOneChannel();
    void escapeClosesTheDialog_data();
    void escapeClosesTheDialog();
    void deletingAGroupFreesItsMembers();
    void dragInTheTreeKeepsThePressedGroup();
    void groupDialogListsEncodersOnly();
    void blankNameIsRefused();
    void everyDeviceShowsItsArrow();
    void dialogsOpenInTheMiddleOfTheScreen();
    void addGroupDialog();
    void treeMoves();
    void tableMoves();
    void channelListedTwiceLeavesAtOnce();
    void treeAndTableLook();

private:
    GroupView *view() const { return m_page->groupView(); }
    // Looked up through the page on each call, because init() builds a new page, and with it a new
    // dialog, for each run.
    GroupSetWidget *dialog() const { return view()->groupDialog(); }
    // Opens the dialog by group id, without going through the selection in the tree.
    void openModify(int groupId) { view()->modifyGroupSlot(groupId); }

    // Declared before m_page, so that on destruction the page goes first and the site it reads
    // from is still there.
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<GroupManage> m_page;
};

// Devices 1 "Hall" (channels 1-4) and 2 "Gate" (channels 11-12); group 5
// "Lobby" holds channels 1 and 2, group 6 "Dock" channel 11.
void TestGroupPages::init()
{
    // The site comes first and is filled before the page exists, so the page's first fill already
    // finds the groups. Several tests rely on "Lobby", the first group, being the selected one
    // without choosing it.
    m_site.reset(new ResourceSite);
    m_site->seedGroup(5, "Lobby");
    m_site->seedGroup(6, "Dock");
    m_site->seedDevice(camera(1, "Hall", 4), 1, 0);
    m_site->seedDevice(camera(2, "Gate", 2), 11, 0);
    // The arguments are binding id, channel id and group id. Three bindings make 3 the highest
    // binding id, which failingStoreKeepsTheDialog checks again after a refused save.
    m_site->seedBinding(1, 1, 5);
    m_site->seedBinding(2, 2, 5);
    m_site->seedBinding(3, 11, 6);
    m_page.reset(new GroupManage);
    m_page->show();
}

// Takes things down in the reverse order of init(): the page works on the site's bridge and must
// be gone before it.
void TestGroupPages::cleanup()
{
    m_page.reset();
    m_site.reset();
}

// The proposed number is one above the largest group id, padded to three digits: 11 gives 012. The
// row with 999 shows that the padding is a minimum width, not a limit, since the number grows to
// 1000. A largest id of 0 stands for having no group at all.
void TestGroupPages::proposedName_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<QString>("name");
    QTest::newRow("no group") << 0 << "Group_001";
    QTest::newRow("11") << 11 << "Group_012";
    QTest::newRow("999") << 999 << "Group_1000";
}

void TestGroupPages::proposedName()
{
    QFETCH(int, largest);
    QFETCH(QString, name);
    // Both seeded groups have to go first. Otherwise the "no group" row would still have 6 as its
    // largest id and could not start at 001.
    m_site->bridge()->removeGroup(5);
    m_site->bridge()->removeGroup(6);
    if (largest > 0)
        m_site->seedGroup(largest, QStringLiteral("G%1").arg(largest));
    view()->addGroup();
    QVERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->mode(), int(GroupSetWidget::AddMode));
    QCOMPARE(dialog()->nameEdit()->text(), name);
    dialog()->cancelSlot();
}

// modifyGroup 0 opens the dialog for adding, any other value for modifying that group. An empty
// message means that OK must accept. The last two rows belong together: a name taken by another
// group is refused, while a group may keep its own.
void TestGroupPages::okChecks_data()
{
    QTest::addColumn<int>("modifyGroup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withChannel");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << 0 << "" << true << "The group name is empty!";
    QTest::newRow("empty table") << 0 << "Yard" << false << "The group is empty!";
    QTest::newRow("add, name taken") << 0 << "Lobby" << true << "The group name is repeated!";
    QTest::newRow("modify, another's name") << 5 << "Dock" << true << "The group name is repeated!";
    QTest::newRow("modify, own name") << 5 << "Lobby" << true << "";
}

void TestGroupPages::okChecks()
{
    QFETCH(int, modifyGroup);
    QFETCH(QString, name);
    QFETCH(bool, withChannel);
    QFETCH(QString, message);
    // Has to be in place before OK is pressed, since it collects the texts of the message boxes
    // that appear.
    BoxAnswerer boxes;
    if (modifyGroup)
        openModify(modifyGroup);
    else
        view()->addGroup();
    // Modifying opens with the group's own channels listed. Clearing first gives the add and
    // modify rows the same start, so that withChannel alone decides whether the table is empty.
    dialog()->channelTable()->clearRows();
    if (withChannel)
        dialog()->channelTable()->dropData(dragOf(TreeItemKey::channel(1, 3)).get());
    // Set after opening, because opening fills the box itself: with a proposed name when adding,
    // with the group's name when modifying.
    dialog()->nameEdit()->setText(name);
    const bool accepted = dialog()->okSlot();
    QCOMPARE(accepted, message.isEmpty());
    // Comparing the whole list also proves that a refusal shows one box and no more, and that an
    // accepted group shows none.
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // A refusal must cost the operator nothing: the dialog stays open with the name and the rows
    // as they were entered.
    if (!accepted) {
        QVERIFY(dialog()->isVisible());
        QCOMPARE(dialog()->nameEdit()->text(), name);
        QCOMPARE(dialog()->channelTable()->rowCount(), withChannel ? 1 : 0);
        dialog()->cancelSlot();
    }
}

void TestGroupPages::drops()
{
    view()->addGroup();
    ChannelTableManageWidget *table = dialog()->channelTable();
    // dropData returns the number of rows it added. The same channel dropped again adds none, so
    // the dialog's table holds a channel once.
    QCOMPARE(table->dropData(dragOf(TreeItemKey::channel(1, 3)).get()), 1);
    QCOMPARE(table->dropData(dragOf(TreeItemKey::channel(1, 3)).get()), 0);
    // The device brings only the channels not yet listed, in model order.
    QCOMPARE(table->dropData(dragOf(TreeItemKey::device(0, 1)).get()), 3);
    // Channel 3 keeps the first row because it was there before; the rest of the device is
    // appended behind it as 1, 2, 4.
    QCOMPARE(tableIds(table), (QList<int>{3, 1, 2, 4}));
    // A group key arrives in the right format but names neither a channel nor a device, so nothing
    // is added.
    QCOMPARE(table->dropData(dragOf(TreeItemKey::group(0, 5)).get()), 0);
    QMimeData plain;
    // The key itself would be accepted, as channel 11 is not listed yet. It is refused because it
    // comes as plain text instead of under the drag format.
    plain.setText(TreeItemKey::channel(2, 11));
    QCOMPARE(table->dropData(&plain), 0);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Hall-3/channel3"));
    // What the tree hands to a drag.
    dialog()->initDeviceTree();
    QTreeWidgetItem *device = dialog()->deviceTree()->topLevelItem(0);
    QVERIFY(device);
    // The caller owns the data that dragData returns, hence the unique_ptr. It must carry the
    // item's key unchanged, because that key is what dropData reads.
    std::unique_ptr<QMimeData> dragged(DeviceTreeManageWidget::dragData(device->child(0)));
    QCOMPARE(QString::fromUtf8(dragged->data("Drag-text")), device->child(0)->data(0, TreeItemKey::Role).toString());
    dialog()->cancelSlot();
    // Cancel empties the table, so the next opening does not start with leftovers.
    QCOMPARE(table->rowCount(), 0);
}

void TestGroupPages::deletingRowsAndSearch()
{
    view()->addGroup();
    ChannelTableManageWidget *table = dialog()->channelTable();
    table->dropData(dragOf(TreeItemKey::device(0, 1)).get());
    // The rows hold 1, 2, 3, 4. Removing channel 4 takes the last row, so the current row moves up
    // to 2, the new last one. Removing channel 2 takes row 1, and the current row becomes 1, where
    // channel 3 has moved up.
    table->delChannelSlot(4);
    QCOMPARE(table->currentRow(), 2);
    table->delChannelSlot(2);
    QCOMPARE(tableIds(table), (QList<int>{1, 3}));
    QCOMPARE(table->currentRow(), 1);
    // The channel may come back once it is gone.
    QCOMPARE(table->dropData(dragOf(TreeItemKey::channel(1, 4)).get()), 1);

    BoxAnswerer boxes;
    // An empty box and the word for searching in either language count as no key. Each attempt
    // brings its own box and leaves the tree out of search mode.
    for (const QString &word : {QString(), QStringLiteral("Search"), QStringLiteral("搜索")}) {
        dialog()->searchEdit()->setText(word);
        dialog()->searchSlot(true);
    }
    const QString refused = QStringLiteral("The key can't be NULL!");
    QCOMPARE(boxes.texts, (QStringList{refused, refused, refused}));
    QVERIFY(!dialog()->deviceTree()->isSearching());
    dialog()->searchEdit()->setText(QStringLiteral("Gate"));
    dialog()->searchSlot(true);
    QVERIFY(dialog()->deviceTree()->isSearching());
    // "Hall" is the first item and does not match "Gate", so the search hides it without removing
    // it. Ending the search with false shows it again.
    QVERIFY(dialog()->deviceTree()->topLevelItem(0)->isHidden());
    dialog()->searchSlot(false);
    QVERIFY(!dialog()->deviceTree()->topLevelItem(0)->isHidden());
    dialog()->cancelSlot();
}

// The renamed channel keeps its own group; only its name changes.
void TestGroupPages::addWithRenamedChannel()
{
    // Direct SQL does not reach the model, so the same change is made through the bridge below to
    // keep both in step. Group 6 is neither 0 nor 7, the id of the new group, so an overwritten
    // myGroup would show.
    ResourceSite::exec("Source.db", "update ChannelTable set myGroup=6 where channelId=3");
    CHANNEL third;
    m_site->bridge()->getChannel(&third, 3);
    third.myGroup = 6;
    m_site->bridge()->modifyChannel(3, third);

    view()->addGroup();
    dialog()->nameEdit()->setText("Entrance");
    ChannelTableManageWidget *table = dialog()->channelTable();
    table->dropData(dragOf(TreeItemKey::channel(1, 3)).get());
    table->dropData(dragOf(TreeItemKey::channel(2, 12)).get());
    // Editing the text in column 1 is how a channel is renamed in this dialog; the new name is
    // stored when OK is pressed.
    table->item(0, 1)->setText("Front door");
    QSignalSpy changed(dialog(), &GroupSetWidget::channelChanged);
    QSignalSpy added(dialog(), &GroupSetWidget::addGroupSignal);
    QVERIFY(dialog()->okSlot());
    // Because a channel was renamed, OK reports channelChanged once and does not send
    // addGroupSignal as well.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(added.size(), 0);
    QVERIFY(!dialog()->isVisible());

    // The new id is one above the largest, 6 + 1 = 7, and the group is stored at the top level
    // with myGroup 0.
    QCOMPARE(ResourceSite::select("Source.db", "select groupId, myGroup from GroupTable where name='Entrance'"),
             (QList<QVariantList>{{7, 0}}));
    QCOMPARE(ResourceSite::select("Source.db", "select name, myGroup from ChannelTable where channelId=3"),
             (QList<QVariantList>{{"Front door", 6}}));
    // The binding stores a channel name of its own, so it has to take over the new one. Channel 12
    // is called "Gate-2" because it is the second input of its device; the default name counts
    // inputs, not channel ids.
    QCOMPARE(ResourceSite::select("Source.db", "select channelId, name from ChanBindGroupTable where myGroup=7"
                                               " order by chanBindId"),
             (QList<QVariantList>{{3, "Front door"}, {12, "Gate-2"}}));
    CHANNEL channel;
    m_site->bridge()->getChannel(&channel, 3);
    QCOMPARE(channel.myGroup, 6);
    QCOMPARE(channel.name, QStringLiteral("Front door"));
    // The page rebuilds its tree some time after the change is reported, so the test has to wait
    // for the new name.
    QTRY_VERIFY(treeNames(view()->tree()).contains("Entrance"));
}

// "emits" tells whether OK has to report a change. Pressing OK without having changed anything is
// accepted too, but stays silent.
void TestGroupPages::modify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dropSecond");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QList<int>>("bound");
    QTest::newRow("unchanged") << "Lobby" << false << false << QList<int>{1, 2};
    QTest::newRow("renamed only") << "Hallway" << false << true << QList<int>{1, 2};
    QTest::newRow("one channel out") << "Lobby" << true << true << QList<int>{1};
}

void TestGroupPages::modify()
{
    QFETCH(QString, name);
    QFETCH(bool, dropSecond);
    QFETCH(bool, emits);
    QFETCH(QList<int>, bound);
    // Channel 2 is bound in group 6 as well: only its binding in group 5 may go.
    m_site->seedBinding(4, 2, 6);
    openModify(5);
    QCOMPARE(dialog()->nameEdit()->text(), QStringLiteral("Lobby"));
    QCOMPARE(tableIds(dialog()->channelTable()), (QList<int>{1, 2}));
    dialog()->nameEdit()->setText(name);
    if (dropSecond)
        dialog()->channelTable()->delChannelSlot(2);
    // Created only after the edits, so that it counts what OK itself reports.
    QSignalSpy changed(dialog(), &GroupSetWidget::channelChanged);
    QVERIFY(dialog()->okSlot());
    QCOMPARE(changed.size(), emits ? 1 : 0);
    QList<int> stored;
    for (const QVariantList &row :
         ResourceSite::select("Source.db", "select channelId from ChanBindGroupTable where myGroup=5 order by channelId"))
        stored << row.first().toInt();
    QCOMPARE(stored, bound);
    // Two bindings of group 6 must remain: channel 11 from init() and channel 2 from this test.
    // Deleting by channel id alone would leave one.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable where myGroup=6"), 2);
    QCOMPARE(ResourceSite::select("Source.db", "select name from GroupTable where groupId=5"),
             (QList<QVariantList>{{name}}));
    // The model has to agree with the store, both on the name and on the number of bound channels.
    GROUP group;
    m_site->bridge()->getGroup(&group, 5);
    QCOMPARE(group.name, name);
    QList<CHANNEL> modelBound;
    m_site->bridge()->getChannelsOfGroup(modelBound, 5);
    QCOMPARE(modelBound.size(), bound.size());
}

void TestGroupPages::failingStoreKeepsTheDialog()
{
    // The trigger refuses channel 12 only. Device 2 brings channels 11 and 12 in that order, so
    // the save has already written something when it fails and has to be undone as a whole.
    QVERIFY(ResourceSite::exec("Source.db", "CREATE TRIGGER refuse BEFORE INSERT ON ChanBindGroupTable"
                                            " WHEN NEW.channelId = 12 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    BoxAnswerer boxes;
    view()->addGroup();
    dialog()->nameEdit()->setText("Entrance");
    dialog()->channelTable()->dropData(dragOf(TreeItemKey::device(0, 2)).get());
    QSignalSpy added(dialog(), &GroupSetWidget::addGroupSignal);
    QVERIFY(!dialog()->okSlot());
    QCOMPARE(boxes.texts, QStringList{"The group could not be saved, nothing was changed!"});
    QVERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->nameEdit()->text(), QStringLiteral("Entrance"));
    QCOMPARE(tableIds(dialog()->channelTable()), (QList<int>{11, 12}));
    QCOMPARE(added.size(), 0);
    // The counts are those from init(): 2 groups and 3 bindings. Neither the new group nor the
    // binding of channel 11 may be left behind.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 2);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable"), 3);
    GROUP group;
    // The model must not run ahead of the store either: no group "Entrance", and the highest
    // binding id is still 3.
    QVERIFY(!m_site->bridge()->getGroupByName(&group, "Entrance"));
    QCOMPARE(m_site->bridge()->getMaxChanBindId(), 3);
    dialog()->cancelSlot();
}

void TestGroupPages::treeAndTable()
{
    // A sub-group is not listed.
    GROUP sub;
    // This group goes into the model, with group 5 as its parent. Both top-level names are still
    // expected after the refill, and nothing else.
    sub.groupId = 8;
    sub.name = QStringLiteral("Inner");
    sub.myGroup = 5;
    m_site->bridge()->addGroup(sub);
    view()->tree()->refill();
    QCOMPARE(treeNames(view()->tree()), (QStringList{"Lobby", "Dock"}));
    GroupManageTable *table = m_page->resources()->table();
    // A refill selects the first group and the table follows. Its columns are the running number,
    // the device name and the channel name.
    QCOMPARE(table->shownGroup(), 5);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Hall-2"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Hall"));

    // A device deletion drops its rows and renumbers.
    m_site->seedBinding(9, 11, 5);
    table->showGroup(5);
    QCOMPARE(table->rowCount(), 3);
    // Channel 11 of "Gate" is bound to group 5 here so that one of the three rows survives the
    // deletion of device 1. It was number 3 and must now be number 1.
    table->signalDeleteDeviceSlot(1);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Gate-1"));
    QCOMPARE(m_page->resources()->selectFirstChannel(), 0);
    QCOMPARE(m_page->resources()->currentChannelId(), 11);

    // Changes reported together rebuild the tree once.
    QSignalSpy selected(view(), &GroupView::selectGroupItem);
    for (int i = 0; i < 5; ++i)
        emit m_site->bridge()->deviceTableChanged();
    // The five signals arrive before the event loop runs again. Waiting for the first refill is
    // not enough, so the events are processed once more to let a second one show itself before the
    // count is repeated.
    QTRY_COMPARE(selected.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(selected.size(), 1);
}

// A refill over as many items or rows as before rewrites them in place; what
// the page shows must not differ from a fill of fresh widgets.
void TestGroupPages::refillEndsAsAFreshFill()
{
    // The next lines put as much state as possible on "Dock": current, a child item, expanded,
    // selected. Rewriting an item in place must clear all of it.
    GroupManageTree *tree = view()->tree();
    tree->setCurrentItem(tree->topLevelItem(1)); // "Dock"
    tree->addChannelToCurrentGroup(4);
    tree->topLevelItem(1)->setExpanded(true);
    tree->topLevelItem(1)->setSelected(true);
    GROUP lobby;
    m_site->bridge()->getGroup(&lobby, 5);
    lobby.name = QStringLiteral("Foyer");
    m_site->bridge()->ModifyGroupFromList(5, lobby);
    // Without bindings "Dock" becomes an empty group, which changes its icon. An icon left over
    // from before would be found by the comparison with the fresh tree.
    m_site->bridge()->removeChanBindGroupOfGroup(6);
    // Group 5 loses channel 2 and gains channel 12. It had two channels and has two again, so the
    // table rewrites its rows in place, which is the case to be tested.
    m_site->bridge()->removeChanBindGroup(2, 5);
    m_site->seedBinding(9, 12, 5);
    GroupManageTable *table = m_page->resources()->table();
    table->selectRow(1);

    QSignalSpy selected(view(), &GroupView::selectGroupItem);
    tree->refill();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().toInt(), 5);
    // The yardstick is an empty tree filled by the bridge from the same model, so the expected
    // values follow from the data and are not written down here.
    QTreeWidget fresh;
    m_site->bridge()->fillGroupTree(&fresh);
    QCOMPARE(tree->topLevelItemCount(), fresh.topLevelItemCount());
    for (int i = 0; i < fresh.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        const QTreeWidgetItem *expected = fresh.topLevelItem(i);
        QCOMPARE(item->text(0), expected->text(0));
        QCOMPARE(item->toolTip(0), expected->toolTip(0));
        QCOMPARE(item->data(0, TreeItemKey::Role), expected->data(0, TreeItemKey::Role));
        // Copies of one QIcon share their cache key, so equal keys mean the same icon without
        // comparing pixels.
        QCOMPARE(item->icon(0).cacheKey(), expected->icon(0).cacheKey());
        QCOMPARE(item->childCount(), 0);
        QVERIFY(!item->isExpanded());
        QCOMPARE(item->isSelected(), i == 0);
    }
    // Proves that the icons tell a group with channels from an empty one; otherwise the comparison
    // above would pass whatever icon was set.
    QVERIFY(tree->topLevelItem(0)->icon(0).cacheKey() != tree->topLevelItem(1)->icon(0).cacheKey());

    // The table of the first group, refilled over its two rows.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Gate-2"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Gate"));
    // Row 1 was selected before the refill. Its item may be reused, but the selection must not
    // carry over to the channel that is there now.
    QVERIFY(table->selectedItems().isEmpty());
    QCOMPARE(m_page->resources()->selectFirstChannel(), 0);
    table->selectRow(1);
    // Selecting a row is not a press, so the slot is called directly. Pressing the number cell
    // must still lead to the row's channel, 12.
    table->itemPressedSlot(table->item(1, 0));
    QCOMPARE(m_page->resources()->currentChannelId(), 12);
}

// The delete buttons are made for the rows in view; each deletes its own row.
void TestGroupPages::deleteButtonsFollowTheView()
{
    m_site->seedDevice(camera(3, "Yard", 40), 21, 0);
    view()->addGroup();
    ChannelTableManageWidget *table = dialog()->channelTable();
    // Forty inputs starting at 21 give channels 21 to 60, more rows than the dialog shows at once.
    QCOMPARE(table->dropData(dragOf(TreeItemKey::device(0, 3)).get()), 40);
    // Gives nullptr as long as the row has no button, which is why the callers wait for it.
    auto buttonOf = [table](int row) { return qobject_cast<DeleteButton *>(table->cellWidget(row, 2)); };
    QTRY_VERIFY(buttonOf(0));
    // The last row, 39, must lie outside the view, or scrolling down later would prove nothing.
    QVERIFY(table->rowAt(table->viewport()->height() - 1) < 39);
    // Row 1 holds channel 22. Its removal shifts the rows below, so their buttons must act on the
    // channel now in their row.
    buttonOf(1)->pictureButton()->click();
    QCOMPARE(table->rowCount(), 39);
    QVERIFY(!table->contains(22));

    table->scrollToBottom();
    // One row is gone, so the last row is 38 and holds channel 60. Once scrolled into view it
    // needs a button of its own, and so does the topmost visible row.
    QTRY_VERIFY(buttonOf(38));
    QVERIFY(buttonOf(table->rowAt(0)));
    buttonOf(38)->pictureButton()->click();
    QVERIFY(!table->contains(60));
    // Forty channels less 22 and 60 leave 38, ending with 59.
    QCOMPARE(tableIds(table).size(), 38);
    QCOMPARE(tableIds(table).last(), 59);
    dialog()->cancelSlot();
}

// Ten channels 21..30 in the add dialog, shown and active under the client's style sheet.
static ChannelTableManageWidget *tenChannels(ResourceSite *site, GroupView *view)
{
    site->seedDevice(camera(3, "Yard", 10), 21, 0);
    qApp->setStyleSheet(loadStyleSheet());
    view->addGroup();
    GroupSetWidget *dialog = view->groupDialog();
    ChannelTableManageWidget *table = dialog->channelTable();
    if (table->dropData(dragOf(TreeItemKey::device(0, 3)).get()) != 10 || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    // A widget has keyboard focus only while its window is active, and the tests that follow
    // depend on focus.
    QApplication::setActiveWindow(dialog);
    // Buttons appear once the table has been laid out. Row 5 lies just past row 4, which the tests
    // click, so its button shows that the rows in use are ready.
    return QTest::qWaitFor([table] { return table->cellWidget(5, 2) != nullptr; }) ? table : nullptr;
}

// Returns the part of the Delete button that takes clicks and the keyboard, or nullptr while the
// row has no button.
static QWidget *deletePictureOf(ChannelTableManageWidget *table, int row)
{
    auto *button = qobject_cast<DeleteButton *>(table->cellWidget(row, 2));
    return button ? button->pictureButton() : nullptr;
}

// After a deletion the highlight stays at the same row number, where the next channel has moved
// up. Row 9 is the last of ten, so there the highlight falls back to 8.
void TestGroupPages::channelKeysActOnTheHighlightedRow_data()
{
    QTest::addColumn<int>("focusedFirst"); // -1: the keyboard outside the table
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("highlightedAfter");
    QTest::newRow("keyboard on row 0, click on row 4") << 0 << 4 << 4;
    QTest::newRow("keyboard on the name box, click on row 4") << -1 << 4 << 4;
    QTest::newRow("click on the last row") << 0 << 9 << 8;
}

// The operator clicks a row and presses Space: that row's channel goes, and
// the row now in its place takes the highlight and the keyboard.
void TestGroupPages::channelKeysActOnTheHighlightedRow()
{
    QFETCH(int, focusedFirst);
    QFETCH(int, clicked);
    QFETCH(int, highlightedAfter);
    ChannelTableManageWidget *table = tenChannels(m_site.get(), view());
    QVERIFY(table);
    QWidget *first = focusedFirst < 0 ? static_cast<QWidget *>(dialog()->nameEdit()) : deletePictureOf(table, 0);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    // Row 9 may be outside the view, and the click needs a point that is visible. Column 1 is
    // clicked rather than the Delete button in column 2, so the click selects and does not delete.
    table->scrollTo(table->model()->index(clicked, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(clicked, 1)).center());
    QCOMPARE(RowButtons::selectedRow(table), clicked);
    // The click has to move the keyboard to the Delete of the same row. If it stayed where it was,
    // Space would act on another row than the highlighted one.
    QCOMPARE(QApplication::focusWidget(), deletePictureOf(table, clicked));

    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    QCOMPARE(table->rowCount(), 9);
    // Row r holds channel 21 + r at this point: row 4 is channel 25, row 9 channel 30. Channel 21
    // in row 0, where the keyboard was before the click, must survive.
    QVERIFY2(!table->contains(21 + clicked), "the clicked row's channel stays");
    QVERIFY(table->contains(21));
    // The focus moves only once the rows have settled after the deletion, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), deletePictureOf(table, highlightedAfter));
    QCOMPARE(RowButtons::selectedRow(table), highlightedAfter);
    dialog()->cancelSlot();
    qApp->setStyleSheet(QString());
}

// The two rows differ in what lies under the second click: the button just pressed, or the button
// of the channel that has moved up.
void TestGroupPages::doubleClickOnDeleteRemovesOneChannel_data()
{
    QTest::addColumn<bool>("settleBetween");
    QTest::newRow("both clicks before the table answers") << false;
    QTest::newRow("the next row under the second click") << true;
}

void TestGroupPages::doubleClickOnDeleteRemovesOneChannel()
{
    QFETCH(bool, settleBetween);
    ChannelTableManageWidget *table = tenChannels(m_site.get(), view());
    QVERIFY(table);
    QWidget *picture = deletePictureOf(table, 4);
    RowButtons::doubleClickAt(picture, picture->rect().center(), settleBetween);
    QCOMPARE(table->rowCount(), 9);
    // Row 4 holds channel 25. Once that is gone, 26 takes its place under the mouse, so it is the
    // channel a second deletion would hit.
    QVERIFY(!table->contains(25));
    QVERIFY(table->contains(26));
    dialog()->cancelSlot();
    qApp->setStyleSheet(QString());
}

void TestGroupPages::escapeClosesTheDialog_data()
{
    QTest::addColumn<int>("place");
    QTest::newRow("from the name box") << 0;
    QTest::newRow("from a channel's Delete") << 1;
    QTest::newRow("from the device tree") << 2;
}

// Escape is Cancel wherever the keyboard is in the dialog: it closes, nothing
// is stored, and the next Add opens empty.
void TestGroupPages::escapeClosesTheDialog()
{
    QFETCH(int, place);
    ChannelTableManageWidget *table = tenChannels(m_site.get(), view());
    QVERIFY(table);
    QSignalSpy added(dialog(), &GroupSetWidget::addGroupSignal);
    // The three starting points handle keys differently: a text box, a button inside a table cell
    // and a tree. Escape must get past each of them to the dialog.
    QWidget *start = place == 0   ? static_cast<QWidget *>(dialog()->nameEdit())
                     : place == 1 ? deletePictureOf(table, 3)
                                  : static_cast<QWidget *>(dialog()->deviceTree());
    QApplication::setActiveWindow(dialog());
    start->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasFocus());
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Escape));
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(added.count(), 0);
    QCOMPARE(table->rowCount(), 0);
    qApp->setStyleSheet(QString());
}

// The device and the channel that named group 5 name no group afterwards, so
// a later group 5 inherits nothing; dismissing the question deletes nothing.
void TestGroupPages::deletingAGroupFreesItsMembers()
{
    // The references are set twice, in the store by SQL and in the model through the bridge,
    // because the deletion has to clear both.
    ResourceSite::exec("Source.db", "update DeviceTable set myGroup=5 where deviceId=1");
    ResourceSite::exec("Source.db", "update ChannelTable set myGroup=5 where channelId=1");
    DEVICE device;
    m_site->bridge()->getDevice(&device, 1);
    device.myGroup = 5;
    m_site->bridge()->modifyDevice(1, device);
    CHANNEL channel;
    m_site->bridge()->getChannel(&channel, 1);
    channel.myGroup = 5;
    m_site->bridge()->modifyChannel(1, channel);
    QSignalSpy deleted(m_site->bridge(), &CCommon::signalDeleteGroup);
    QSignalSpy selected(view(), &GroupView::selectGroupItem);

    {
        // Answers the question without choosing a button. The block ends its life before the
        // answerer for "Yes" is created, so the two do not compete for a box.
        BoxAnswerer dismiss{QString()};
        view()->delGroup();
        QCOMPARE(dismiss.texts, QStringList{"Delete group \"Lobby\", really?"});
    }
    QCOMPARE(treeNames(view()->tree()).size(), 2);
    QCOMPARE(deleted.size(), 0);

    BoxAnswerer yes(QStringLiteral("Yes"));
    view()->delGroup();
    QCOMPARE(treeNames(view()->tree()), QStringList{"Dock"});
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().first().toInt(), 5);
    // "Dock" moves up to be the first group and is selected, and the table shows it right away.
    QCOMPARE(selected.last().first().toInt(), 6);
    QCOMPARE(m_page->resources()->table()->shownGroup(), 6);
    QCOMPARE(ResourceSite::select("Source.db", "select myGroup from DeviceTable where deviceId=1"),
             (QList<QVariantList>{{0}}));
    QCOMPARE(ResourceSite::select("Source.db", "select myGroup from ChannelTable where channelId=1"),
             (QList<QVariantList>{{0}}));
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable where myGroup=5"), 0);
    // Read again from the bridge, since the local copies still hold the 5 written above.
    m_site->bridge()->getDevice(&device, 1);
    QCOMPARE(device.myGroup, 0);
    m_site->bridge()->getChannel(&channel, 1);
    QCOMPARE(channel.myGroup, 0);

    // Deletes the last group, with the same answerer still saying yes. With no group left, the
    // page reports -1 as selected and the table is empty.
    view()->delGroup();
    QVERIFY(treeNames(view()->tree()).isEmpty());
    QCOMPARE(selected.last().first().toInt(), -1);
    QCOMPARE(m_page->resources()->table()->rowCount(), 0);
}

// Press on one group, drag onto another, release, Delete, Yes: the group
// pressed (the one the table shows) is named and deleted, the other keeps its
// channels.
void TestGroupPages::dragInTheTreeKeepsThePressedGroup()
{
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    GroupManageTree *tree = view()->tree();
    // Both points are taken before the first event, so the path stays the same even if the tree
    // reacts to the press.
    const QPoint dock = tree->visualItemRect(tree->topLevelItem(1)).center();
    const QPoint lobby = tree->visualItemRect(tree->topLevelItem(0)).center();
    sendTreeMouse(tree, QEvent::MouseButtonPress, dock, Qt::LeftButton, Qt::LeftButton);
    // Four equal steps from "Dock" to "Lobby": a quarter, a half, three quarters and the full
    // distance. A single jump would not resemble a drag and would not pass over the area in
    // between.
    for (int step = 1; step <= 4; ++step)
        sendTreeMouse(tree, QEvent::MouseMove, dock + (lobby - dock) * step / 4, Qt::NoButton, Qt::LeftButton);
    sendTreeMouse(tree, QEvent::MouseButtonRelease, lobby, Qt::LeftButton, Qt::NoButton);
    QTRY_COMPARE(m_page->resources()->table()->shownGroup(), 6);

    BoxAnswerer yes(QStringLiteral("Yes"));
    // Clicks the page's real button, so the test covers which group the page itself takes for the
    // selected one.
    QTest::mouseClick(view()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(yes.texts, QStringList{"Delete group \"Dock\", really?"});
    QTRY_COMPARE(treeNames(tree), QStringList{"Lobby"});
    QCOMPARE(ResourceSite::select("Source.db", "select name from GroupTable"), (QList<QVariantList>{{"Lobby"}}));
    // Only the binding of channel 11 went with "Dock"; both channels of "Lobby" are still bound.
    QCOMPARE(ResourceSite::select("Source.db", "select channelId from ChanBindGroupTable order by chanBindId"),
             (QList<QVariantList>{{1}, {2}}));
}

// A decoder's outputs are no cameras: the dialog does not offer them.
void TestGroupPages::groupDialogListsEncodersOnly()
{
    DEVICE decoder = BridgeFixture::device(3, kSimDevices[2]);
    decoder.name = QStringLiteral("NVD-0404");
    // With four inputs the device cannot be missing from the tree for lack of channels, so its
    // kind must be what keeps it out.
    decoder.vedioInNum = 4;
    m_site->seedDevice(decoder, 31, 0);
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog()->isVisible());
    QCOMPARE(treeNames(dialog()->deviceTree()), (QStringList{"Hall", "Gate"}));
}

void TestGroupPages::blankNameIsRefused()
{
    BoxAnswerer boxes;
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog()->isVisible());
    dialog()->nameEdit()->setFocus();
    // The box opens with a proposed name. Selecting it lets the typed spaces replace it instead of
    // being added to it.
    dialog()->nameEdit()->selectAll();
    QTest::keyClicks(dialog()->nameEdit(), QStringLiteral("   "));
    // Makes sure the spaces really are in the box; otherwise the message below could come from an
    // empty text, which okChecks covers already.
    QCOMPARE(dialog()->nameEdit()->text(), QStringLiteral("   "));
    // Fills the table, so that the name is the only thing left to refuse.
    dialog()->channelTable()->dropData(dragOf(TreeItemKey::channel(1, 3)).get());
    QTest::mouseClick(dialog()->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"The group name is empty!"});
    QVERIFY(dialog()->isVisible());
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 2);
}

// "Hall" has a device after it, "Gate" none: both show the same closed arrow.
void TestGroupPages::everyDeviceShowsItsArrow()
{
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    QTreeWidget *tree = dialog()->deviceTree();
    QCOMPARE(treeNames(tree), (QStringList{"Hall", "Gate"}));
    // Both pictures are taken while the items are closed. They are compared pixel by pixel, so a
    // line drawn towards the next device would make them differ.
    const QImage hall = branchOf(tree, tree->topLevelItem(0));
    const QImage gate = branchOf(tree, tree->topLevelItem(1));
    // Two null images compare equal, so a failed grab would otherwise pass.
    QVERIFY(!hall.isNull());
    QCOMPARE(hall, gate);
    // Opened, it shows the other arrow.
    tree->topLevelItem(0)->setExpanded(true);
    QVERIFY(branchOf(tree, tree->topLevelItem(0)) != gate);
}

// The dialogs have no parent; without a window manager they would open in the
// screen's top left corner.
void TestGroupPages::dialogsOpenInTheMiddleOfTheScreen()
{
    QTest::mouseClick(view()->addButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog()->isVisible());
    AddGroupWidget *add = view()->addGroupDialog();
    add->show();
    // The first dialog was opened through the page, the second is shown directly, so centring has
    // to work for both ways of opening.
    for (QWidget *window : {static_cast<QWidget *>(dialog()), static_cast<QWidget *>(add)}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->screen()->availableGeometry();
        QVERIFY(window->pos() != area.topLeft());
        // The frame is compared, title bar included. One pixel of tolerance allows for the
        // rounding of a centre that falls between two pixels.
        QVERIFY(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(window->frameGeometry().center().y() - area.center().y()) <= 1);
    }
    add->hide();
}

void TestGroupPages::addGroupDialog()
{
    BoxAnswerer boxes;
    AddGroupWidget *add = view()->addGroupDialog();
    add->nameEdit()->setText("Lobby");
    // "Lobby" is seeded and therefore taken. Both refusals return false, and the list below also
    // fixes the order of their messages.
    QVERIFY(!add->saveGroupNameSlot());
    add->nameEdit()->clear();
    QVERIFY(!add->saveGroupNameSlot());
    QCOMPARE(boxes.texts,
             (QStringList{"Group name already exists,please reset!", "Group name can not be empty!"}));
    add->nameEdit()->setText("Porch");
    QVERIFY(add->saveGroupNameSlot());
    QCOMPARE(ResourceSite::select("Source.db", "select groupId, myGroup from GroupTable where name='Porch'"),
             (QList<QVariantList>{{7, 0}}));
    // Unlike the dialog with the channel table, this one accepts a group without channels.
    QVERIFY(m_site->bridge()->isGroupEmpty(7));
}

// Nothing on the page triggers these; they are the classes' own operations.
void TestGroupPages::treeMoves()
{
    GroupManageTree *tree = view()->tree();
    QSignalSpy success(tree, &GroupManageTree::moveLeftChannelSuccess);
    tree->setCurrentItem(tree->topLevelItem(1));  // "Dock"
    // This slot takes the bare channel id as text, while moveRightSignal below carries the full
    // tree key. The channel goes to the current group, here "Dock", in the store and in the model.
    tree->moveLeftSignalSlot(QStringLiteral("3"));
    QCOMPARE(success.size(), 1);
    QCOMPARE(tree->topLevelItem(1)->childCount(), 1);
    QCOMPARE(ResourceSite::select("Source.db", "select myGroup from ChannelTable where channelId=3"),
             (QList<QVariantList>{{6}}));
    CHANNEL channel;
    m_site->bridge()->getChannel(&channel, 3);
    QCOMPARE(channel.myGroup, 6);

    // The channel item is current: taking it out puts it back into group 1.
    QSignalSpy right(tree, &GroupManageTree::moveRightSignal);
    tree->removeCurrentChannel();
    QCOMPARE(right.size(), 1);
    QCOMPARE(right.first().first().toString(), TreeItemKey::channel(1, 3));
    QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
    // With the channel item gone, its group becomes current again, so the next call still has a
    // group to add to.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(ResourceSite::select("Source.db", "select myGroup from ChannelTable where channelId=3"),
             (QList<QVariantList>{{1}}));

    tree->addChannelToCurrentGroup(4);
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Hall-4"));
    QCOMPARE(ResourceSite::select("Source.db", "select myGroup from ChannelTable where channelId=4"),
             (QList<QVariantList>{{6}}));
}

void TestGroupPages::tableMoves()
{
    GroupManageTable *table = m_page->resources()->table();
    table->showGroup(6);
    QCOMPARE(table->rowCount(), 1);
    // A group key adds no row; only the channel key below does.
    table->moveRightSignalSlot(TreeItemKey::group(0, 5));
    QCOMPARE(table->rowCount(), 1);
    table->moveRightSignalSlot(TreeItemKey::channel(1, 3));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Hall-3"));
    // Adding a row leaves the current channel alone: it is still 11, from the first row.
    QCOMPARE(table->currentChannelId(), 11);

    QSignalSpy left(table, &GroupManageTable::moveLeftSignal);
    // Moving left takes two steps. The table only announces the channel id here; a row goes when
    // moveLeftChannelSuccessSlot confirms the move.
    table->moveLeftSelectedChannel();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().first().toString(), QStringLiteral("11"));
    // The last row goes: row 0 is selected and its channel current.
    table->moveLeftChannelSuccessSlot(3);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentChannelId(), 11);
    table->moveLeftChannelSuccessSlot(11);
    QCOMPARE(table->rowCount(), 0);
    // The result is 0 even for an empty table, so it does not tell whether there is a channel. The
    // current channel id of -1 does.
    QCOMPARE(m_page->resources()->selectFirstChannel(), 0);
    QCOMPARE(m_page->resources()->currentChannelId(), -1);
}

void TestGroupPages::channelListedTwiceLeavesAtOnce()
{
    GroupManageTable *table = m_page->resources()->table();
    table->showGroup(6);
    table->moveRightSignalSlot(TreeItemKey::channel(1, 3));
    table->moveRightSignalSlot(TreeItemKey::channel(1, 3));
    // This table accepts the same channel twice, unlike the one in the dialog: 1 row plus 2 makes
    // 3. One confirmation must therefore remove both rows, and the remaining one is number 1.
    QCOMPARE(table->rowCount(), 3);

    table->moveLeftChannelSuccessSlot(3);

    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentChannelId(), 11);
    QVERIFY(table->item(0, 2)->text() != QStringLiteral("Hall-3"));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
}

// Enough groups and channels that both lists scroll: their scroll bars are
// the thin ones of the other lists, the group names keep a fixed width, and
// neither widget draws a frame.
void TestGroupPages::treeAndTableLook()
{
    // Adds 30 groups to the 2 from init(). The 30 further bindings alternate between channels 1
    // and 2, so group 5 has 32 rows; both lists are then far taller than the page's 400 pixels.
    for (int group = 10; group < 40; ++group)
        m_site->seedGroup(group, QStringLiteral("Group %1").arg(group));
    for (int bind = 10; bind < 40; ++bind)
        m_site->seedBinding(bind, bind % 2 ? 1 : 2, 5);
    GroupManageTree *tree = view()->tree();
    GroupManageTable *table = m_page->resources()->table();
    // Both lists are filled again explicitly, so the checks do not depend on when the page would
    // follow the new groups and bindings.
    tree->refill();
    table->showGroup(5);
    m_page->resize(900, 400);
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QTRY_VERIFY(tree->verticalScrollBar()->isVisible());
    QTRY_VERIFY(table->verticalScrollBar()->isVisible());

    // The thin bar of the other lists is 10 pixels wide (the platform's own, 14).
    for (QAbstractScrollArea *list : {static_cast<QAbstractScrollArea *>(tree),
                                      static_cast<QAbstractScrollArea *>(table)}) {
        QScrollBar *bar = list->verticalScrollBar();
        QCOMPARE(bar->width(), 10);
        QCOMPARE(list->frameShape(), QFrame::NoFrame);
        // The frameless flag is set although both widgets sit inside the page, so it must not have
        // turned them into windows of their own.
        QVERIFY(list->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!list->isWindow());
    }

    QCOMPARE(tree->header()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(tree->header()->sectionSize(0), 130);
    // However wide the tree, the names keep their width.
    tree->resize(400, tree->height());
    QCOMPARE(tree->header()->sectionSize(0), 130);
    // QRect::right() is the last pixel inside the rectangle: a column 130 wide that starts at p
    // ends at p + 129.
    QCOMPARE(tree->visualItemRect(tree->topLevelItem(0)).right() - tree->header()->sectionPosition(0), 129);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGroupPages)
#include "tst_group_pages.moc"
