// The device tree: play requests from a double click and the menu, which
// mouse moves start a drag, which notices refresh the state icons, and how the
// search filter lives through rebuilds and list switches.

#include "live_fixture.h"

#include "core/CCommon.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "live/RealVideoWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/ViewWidget.h"
#include "widgets/SearchButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// A tree that notes the key of a drag instead of carrying it out. The base class still decides
// when a drag starts, which is what the tests check, and no real drag loop is entered that would
// wait for the mouse.
class RecordingDeviceTree : public DeviceTree
{
public:
    using DeviceTree::DeviceTree;
    QStringList drags;

protected:
    void dragItem(const QString &key, const QPixmap &) override { drags << key; }
};

// Group 1 "Site" holds the fixture's four channels of device 1; device 42 has
// channel 7 (its third) but no group.
void addSite(CCommon *bridge)
{
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    bridge->addGroup(group);
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        // The bridge's own record is read first, so that the rest of the channel stays as it was
        // when the group and a binding id, 1 to 4, are set.
        bridge->getChannel(&channel, 100 + waynum);
        channel.myGroup = 1;
        channel.chanBindId = waynum;
        bridge->addChanBindGroup(channel);
    }
    DEVICE device;
    device.deviceId = 42;
    device.name = QStringLiteral("Depot");
    bridge->addDevice(device);
    CHANNEL channel;
    // The channel id and waynum differ on purpose, 7 and 3, so a test that mixes them up fails.
    channel.channelId = 7;
    channel.waynum = 3;
    channel.myDevice = 42;
    channel.name = QStringLiteral("Depot 3");
    bridge->addChannel(channel);
}

// Finds a channel by the key stored in the item, not by its text. Only the channel number is
// compared, so the first match in tree order wins whatever its device; null when there is none.
// Rebuilding the tree replaces the items, so look them up again afterwards.
QTreeWidgetItem *channelItem(QTreeWidget *tree, int channelId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, TreeItemKey::Role).toString();
        if (TreeItemKey::kind(key) == TreeItemKey::Channel && TreeItemKey::secondNumber(key) == channelId)
            return *it;
    }
    return nullptr;
}

QStringList visibleChannels(QTreeWidget *tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // isHidden tells only whether the item itself was hidden, as the search filter does. A
        // channel under a collapsed group still counts as visible here.
        if ((*it)->type() == DeviceTrees::ChannelItemType && !(*it)->isHidden())
            names << (*it)->text(0);
    }
    return names;
}

void sendMouse(QTreeWidget *tree, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // Item views take their mouse input through the viewport, so the event is sent there and pos
    // is in viewport coordinates. sendEvent returns after the handling, so callers can check the
    // result at once.
    QMouseEvent event(type, pos, tree->viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &event);
}

void deliver(int type, int result, int channel = 1, int subType = 0)
{
    auto *notice = new DEVICENOTICE;
    // A reference is held across the emit, so a slot that takes and gives back its own cannot free
    // the notice while others still read it.
    notice->AddRef();
    notice->deviceId = QStringLiteral("1");
    notice->type = type;
    notice->result = result;
    notice->channel = channel;
    notice->subType = subType;
    emit CCommon::Instance()->signalDeviceNotice(notice);
    notice->Release();
}

// A negative profile removes the setting, which lets a test tell "nothing stored" from a stored 0.
// The shared GlobalDataCenter is released first, so that it does not outlive the change, and sync
// writes the file before the next reader opens it.
void writePlayProfile(int profile)
{
    GlobalDataCenter::release();
    QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
    if (profile < 0)
        config.remove(QStringLiteral("system/playprofile"));
    else
        config.setValue(QStringLiteral("system/playprofile"), profile);
    config.sync();
}

}  // namespace

// Each test runs on its own site and client, built in init and torn down in cleanup. Most tests
// use a bare tree from makeTree; those about searching and showing build a whole RealVideoWidget,
// because the search box and the list switch belong to that panel.
class TestDeviceTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keyAndPlayData_data();
    void keyAndPlayData();
    void doubleClickRequest_data();
    void doubleClickRequest();
    void groupDoubleClickPlaysNothing();
    void subStreamMenu();
    void noMenu_data();
    void noMenu();
    void dragStart_data();
    void dragStart();
    void jitterInDoubleClickStillPlays();
    void pressReportsANewChannelOnce();
    void noticeIcons_data();
    void noticeIcons();
    void loginStormFiltersOncePerTurn();
    void rebuildDuringSearchIsFilteredAgain();
    void hiddenTreeRebuildsWhenShown();
    void searchIsCaseSensitive();
    void emptyKeyIsRefused();
    void typedTextEndingInSearchIsKept();
    void listSwitchKeepsTheFilter();
    void playingChannelBecomesCurrent();

private:
    RecordingDeviceTree &makeTree();
    QPoint centreOf(QTreeWidgetItem *item);

    // Declared before the tree, so that even without cleanup the tree would be destroyed first.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RecordingDeviceTree> m_tree;
};

void TestDeviceTree::init()
{
    m_live = std::make_unique<LiveFixture>();
    addSite(m_live->bridge());
    // Every test starts without a stored profile; those that need one write it before they build
    // the tree.
    writePlayProfile(-1);
}

void TestDeviceTree::cleanup()
{
    // The tree is dropped while the bridge it was built from still exists.
    m_tree.reset();
    m_live.reset();
}

// Call it after the profile is written and the site is added, so the tree is built from both. The
// items are expanded because those under a collapsed parent have no rectangle, and centreOf would
// then give no usable point.
RecordingDeviceTree &TestDeviceTree::makeTree()
{
    m_tree = std::make_unique<RecordingDeviceTree>();
    m_tree->resize(200, 400);
    m_tree->expandAll();
    m_tree->show();
    return *m_tree;
}

QPoint TestDeviceTree::centreOf(QTreeWidgetItem *item)
{
    return m_tree->visualItemRect(item).center();
}

void TestDeviceTree::keyAndPlayData_data()
{
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<int>("channelId");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("playDevice");
    QTest::addColumn<int>("playChannel");
    QTest::addColumn<int>("playWaynum");
    // The key is six digits of device, six of channel and one for the kind: 000042, 000007 and 2
    // for a channel.
    QTest::newRow("device 42, channel 7") << 42 << 7 << "0000420000072" << "42" << 7 << 3;
    // The device number is taken from the key alone, so it survives, while the channel and waynum
    // fall back to 0.
    QTest::newRow("channel the model lacks") << 42 << 99 << "0000420000992" << "42" << 0 << 0;
}

void TestDeviceTree::keyAndPlayData()
{
    QFETCH(int, deviceId);
    QFETCH(int, channelId);
    QFETCH(QString, key);
    QCOMPARE(TreeItemKey::channel(deviceId, channelId), key);
    QCOMPARE(key.size(), 13);
    const PLAYDATA play = DeviceTree::playDataFor(key, 1, 5);
    QTEST(play.deviceId, "playDevice");
    QTEST(play.channelId, "playChannel");
    QTEST(play.waynum, "playWaynum");
    // The stream and window are the 1 and 5 passed in above, and hwnd stays 0 because no window is
    // chosen yet.
    QCOMPARE(play.stream, 1);
    QCOMPARE(play.wndIndex, 5);
    QCOMPARE(play.hwnd, 0);
}

void TestDeviceTree::doubleClickRequest_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("window");
    // Without a stored profile the stream is 0, and without a reported window the request goes to
    // window 1.
    QTest::newRow("no profile, no window reported") << -1 << 0 << 0 << 1;
    QTest::newRow("quality, window 3") << 0 << 3 << 0 << 3;
    QTest::newRow("fluent, window 2") << 1 << 2 << 1 << 2;
}

void TestDeviceTree::doubleClickRequest()
{
    QFETCH(int, profile);
    QFETCH(int, selected);
    writePlayProfile(profile);
    RecordingDeviceTree &tree = makeTree();
    // A 0 in the table means that no window is reported, which leaves the tree on its own default.
    if (selected)
        tree.wasSelectedSlot(selected);
    QSignalSpy plays(&tree, &DeviceTree::play);
    // The signal is emitted directly, so this checks the request alone;
    // jitterInDoubleClickStillPlays covers the way there from real mouse events.
    emit tree.itemDoubleClicked(channelItem(&tree, 102), 1);
    QCOMPARE(plays.size(), 1);
    const auto play = plays.first().first().value<PLAYDATA>();
    QCOMPARE(play.deviceId, QStringLiteral("1"));
    QCOMPARE(play.channelId, 102);
    QCOMPARE(play.waynum, 2);
    QTEST(play.stream, "stream");
    QTEST(play.wndIndex, "window");
    QTEST(tree.selectedWindow(), "window");
}

void TestDeviceTree::groupDoubleClickPlaysNothing()
{
    RecordingDeviceTree &tree = makeTree();
    QSignalSpy plays(&tree, &DeviceTree::play);
    QVERIFY(tree.topLevelItemCount() > 0);
    emit tree.itemDoubleClicked(tree.topLevelItem(0), 0);
    QCOMPARE(plays.size(), 0);
}

void TestDeviceTree::subStreamMenu()
{
    // Profile 0 asks for stream 0, so the stream 1 expected below can only come from the menu
    // entry.
    writePlayProfile(0);
    RecordingDeviceTree &tree = makeTree();
    QSignalSpy plays(&tree, &DeviceTree::rightKeyPlay);
    tree.customContextMenuRequestedSlot(centreOf(channelItem(&tree, 103)));
    // The menu is polled for, as it may open on a later turn of the event loop.
    QTRY_VERIFY(tree.contextMenu()->isVisible());
    tree.contextMenu()->actions().first()->trigger();
    tree.contextMenu()->hide();
    QCOMPARE(plays.size(), 1);
    const auto play = plays.first().first().value<PLAYDATA>();
    QCOMPARE(play.deviceId, QStringLiteral("1"));
    QCOMPARE(play.channelId, 103);
    QCOMPARE(play.waynum, 3);
    QCOMPARE(play.stream, 1);
    QCOMPARE(play.wndIndex, 1);
}

void TestDeviceTree::noMenu_data()
{
    QTest::addColumn<int>("treeType");
    QTest::addColumn<QString>("where");
    QTest::newRow("group") << 1 << "group";
    QTest::newRow("empty space") << 1 << "empty";
    QTest::newRow("view-plan editor") << 5 << "channel";
}

void TestDeviceTree::noMenu()
{
    QFETCH(int, treeType);
    QFETCH(QString, where);
    RecordingDeviceTree &tree = makeTree();
    tree.setTreeType(treeType);
    // Five pixels from the bottom left corner, below the last row of this short tree, so no item
    // lies under the pointer.
    QPoint pos(5, tree.viewport()->height() - 5);
    if (where == QLatin1String("group"))
        pos = centreOf(tree.topLevelItem(0));
    else if (where == QLatin1String("channel"))
        pos = centreOf(channelItem(&tree, 101));
    tree.customContextMenuRequestedSlot(pos);
    // Gives a menu that was put off to a later turn the chance to open; without it the check below
    // could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!tree.contextMenu()->isVisible());
}

void TestDeviceTree::dragStart_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("drags");
    // The 20 pixels lie beyond Qt's default start distance of 10 and the 1 pixel below well inside
    // it.
    QTest::newRow("left past the distance") << false << int(Qt::LeftButton) << 20 << true;
    QTest::newRow("left, 1-px jitter") << false << int(Qt::LeftButton) << 1 << false;
    QTest::newRow("right button") << false << int(Qt::RightButton) << 20 << false;
    QTest::newRow("left and right") << false << int(Qt::LeftButton | Qt::RightButton) << 20 << false;
    QTest::newRow("group, left") << true << int(Qt::LeftButton) << 20 << true;
}

void TestDeviceTree::dragStart()
{
    QFETCH(bool, group);
    QFETCH(int, buttons);
    QFETCH(int, distance);
    QFETCH(bool, drags);
    RecordingDeviceTree &tree = makeTree();
    QTreeWidgetItem *item = group ? tree.topLevelItem(0) : channelItem(&tree, 102);
    const QPoint start = centreOf(item);
    const auto pressed = Qt::MouseButtons(buttons);
    // A press event names one button but carries the state of all. For the row with both buttons
    // the left one is named as pressed while the state also holds the right, and that must stop
    // the drag.
    const Qt::MouseButton button = pressed & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
    sendMouse(&tree, QEvent::MouseButtonPress, start, button, pressed);
    sendMouse(&tree, QEvent::MouseMove, start + QPoint(distance, 0), Qt::NoButton, pressed);
    QCOMPARE(tree.drags.size(), drags ? 1 : 0);
    if (!drags)
        return;
    const QString key = tree.drags.first();
    QCOMPARE(key, item->data(0, TreeItemKey::Role).toString());
    QCOMPARE(key.size(), 13);
    // The last digit of the key is the kind: 0 for a group, 2 for a channel.
    QCOMPARE(key.endsWith(QLatin1Char('0')), group);
    // The drag used up the press: a further move starts nothing.
    sendMouse(&tree, QEvent::MouseMove, start + QPoint(distance + 10, 0), Qt::NoButton, pressed);
    QCOMPARE(tree.drags.size(), 1);
}

void TestDeviceTree::jitterInDoubleClickStillPlays()
{
    RecordingDeviceTree &tree = makeTree();
    QSignalSpy plays(&tree, &DeviceTree::play);
    const QPoint at = centreOf(channelItem(&tree, 104));
    sendMouse(&tree, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&tree, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The second press arrives as a plain press and the pointer slips by one pixel before the
    // double click. If that slip started a drag, the play request would be lost.
    sendMouse(&tree, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&tree, QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(&tree, QEvent::MouseButtonDblClick, at + QPoint(1, 0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&tree, QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    QVERIFY(tree.drags.isEmpty());
    // Exactly one request: neither of the two single presses may play by itself.
    QCOMPARE(plays.size(), 1);
    QCOMPARE(plays.first().first().value<PLAYDATA>().channelId, 104);
}

void TestDeviceTree::pressReportsANewChannelOnce()
{
    RecordingDeviceTree &tree = makeTree();
    QSignalSpy selected(&tree, &DeviceTree::selectChannel);
    // Four presses give two reports: the repeated 101 and the group are passed over, while 101 and
    // 102 are each reported once.
    tree.setId(channelItem(&tree, 101), 0);
    tree.setId(channelItem(&tree, 101), 0);
    tree.setId(tree.topLevelItem(0), 0);
    tree.setId(channelItem(&tree, 102), 0);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.at(0).first().toString(), TreeItemKey::channel(1, 101));
    QCOMPARE(selected.at(1).first().toString(), TreeItemKey::channel(1, 102));
}

void TestDeviceTree::noticeIcons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("subType");
    QTest::addColumn<bool>("deviceOnline");
    QTest::addColumn<int>("expected"); // a DeviceTrees::Icon, or -1 for untouched
    QTest::newRow("401 online") << 401 << 1 << 0 << true << int(DeviceTrees::ChannelIcon);
    QTest::newRow("401 failed") << 401 << 0 << 0 << false << int(DeviceTrees::ChannelOfflineIcon);
    QTest::newRow("402 information") << 402 << 1 << 0 << true << int(DeviceTrees::ChannelIcon);
    // For these six types only result 1 refreshes the icon; result 0 must leave it as it was. Type
    // 401 above differs, as its failure refreshes too.
    for (int type : {201, 203, 206, 207, 701, 702}) {
        QTest::addRow("%d result 1", type) << type << 1 << 0 << true << int(DeviceTrees::ChannelIcon);
        QTest::addRow("%d result 0", type) << type << 0 << 0 << true << -1;
    }
    // Alarm 801 refreshes only with subtype 233 and a result other than 0 among those tried here.
    // The device is offline in these rows, so a refresh shows as the offline icon.
    QTest::newRow("801/233 result 1") << 801 << 1 << 233 << false << int(DeviceTrees::ChannelOfflineIcon);
    QTest::newRow("801/233 result 2") << 801 << 2 << 233 << false << int(DeviceTrees::ChannelOfflineIcon);
    QTest::newRow("801/233 result 0") << 801 << 0 << 233 << false << -1;
    QTest::newRow("801 other alarm") << 801 << 1 << 2 << false << -1;
    QTest::newRow("503 playback reply") << 503 << 1 << 0 << true << -1;
}

void TestDeviceTree::noticeIcons()
{
    QFETCH(int, type);
    QFETCH(int, result);
    QFETCH(int, subType);
    QFETCH(bool, deviceOnline);
    QFETCH(int, expected);
    RecordingDeviceTree &tree = makeTree();
    DeviceTrees &trees = m_live->bridge()->deviceTrees();
    // A mark no refresh ever writes: whatever replaces it came from the notice.
    const QIcon sentinel = trees.icon(DeviceTrees::RecorderIcon);
    QTreeWidgetItem *item = channelItem(&tree, 101);
    item->setIcon(0, sentinel);
    if (!deviceOnline) {
        // The state changes first and the simulator is left to finish, so the refresh caused by
        // the notice finds the device offline.
        VellixSim_setOnline("192.168.1.10", 8000, 0);
        VellixSim_waitIdle(5000);
    }
    deliver(type, result, 1, subType);
    // QIcon has no comparison operator, but copies of one icon share a cache key, so equal keys
    // mean the same icon is shown.
    const qint64 shown = item->icon(0).cacheKey();
    if (expected < 0)
        QCOMPARE(shown, sentinel.cacheKey());
    else
        QCOMPARE(shown, trees.icon(DeviceTrees::Icon(expected)).cacheKey());
}

void TestDeviceTree::loginStormFiltersOncePerTurn()
{
    RecordingDeviceTree &tree = makeTree();
    tree.setSearchText(true, QStringLiteral("channel 2"));
    // Filters once right away, so that the test starts from a filtered tree; the text set on the
    // line above is what a later refilter goes by.
    m_live->bridge()->filterTree(&tree, QStringLiteral("channel 2"));
    // The items a refilter would hide again, made visible by hand.
    channelItem(&tree, 101)->setHidden(false);
    // The emits follow each other without a turn of the event loop, so a filter run that was put
    // off cannot happen inside this loop.
    for (int i = 0; i < 1000; ++i)
        deliver(401, 1);
    // Nothing walked the tree while the storm ran ...
    QVERIFY(!channelItem(&tree, 101)->isHidden());
    // ... and one turn of the event loop filters it.
    QTRY_VERIFY(channelItem(&tree, 101)->isHidden());
    QCOMPARE(visibleChannels(&tree), QStringList{QStringLiteral("channel 2")});
}

void TestDeviceTree::rebuildDuringSearchIsFilteredAgain()
{
    RealVideoWidget panel;
    panel.show();
    DeviceTree *tree = panel.deviceTree();
    panel.deviceSearchBox()->setText(QStringLiteral("channel 3"));
    panel.searchSlot(true);
    QCOMPARE(visibleChannels(tree), QStringList{QStringLiteral("channel 3")});
    // After the rebuild only this address is compared; the item behind it may be deleted and must
    // not be used.
    QTreeWidgetItem *before = channelItem(tree, 103);
    // Several changes in a row, as one update of the model may announce them; the search must
    // still hold once the rebuild is done.
    for (int i = 0; i < 5; ++i)
        emit m_live->bridge()->deviceTableChanged();
    QTRY_VERIFY(channelItem(tree, 103) != before);
    QCOMPARE(visibleChannels(tree), QStringList{QStringLiteral("channel 3")});
    QVERIFY(tree->isSearchActive());
}

void TestDeviceTree::hiddenTreeRebuildsWhenShown()
{
    // A monitor's panel behind another page, as the client stacks them.
    QStackedWidget areas;
    // Both pages are handed to the stack, which becomes their parent and deletes them when the
    // test ends.
    auto *other = new QWidget;
    auto *panel = new RealVideoWidget;
    areas.addWidget(other);
    areas.addWidget(panel);
    areas.setCurrentWidget(other);
    areas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&areas));
    DeviceTree *tree = panel->deviceTree();
    QTreeWidgetItem *before = channelItem(tree, 101);
    QVERIFY(before);

    // The model changes while the panel is not looked at: nothing is rebuilt ...
    for (int i = 0; i < 5; ++i)
        emit m_live->bridge()->deviceTableChanged();
    // Several turns, so that a rebuild which is queued, or which queues a further step, would have
    // run by the time of the check.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(channelItem(tree, 101), before);
    QVERIFY(tree->isStale());

    // ... and the tree is rebuilt the moment its panel is shown.
    areas.setCurrentWidget(panel);
    // Looked up with no turn of the event loop in between, so the rebuild has to happen within the
    // switch itself and not shortly after it.
    QTreeWidgetItem *shown = channelItem(tree, 101);
    QVERIFY(shown && shown != before);
    QVERIFY(!tree->isStale());

    // Shown, it follows the next change by itself.
    emit m_live->bridge()->deviceTableChanged();
    QTRY_VERIFY(channelItem(tree, 101) != shown);
    QVERIFY(channelItem(tree, 101));
}

void TestDeviceTree::searchIsCaseSensitive()
{
    RealVideoWidget panel;
    panel.deviceSearchBox()->setText(QStringLiteral("Channel"));
    panel.searchSlot(true);
    // The names begin with a small "channel", so the capital letter matches none of them.
    QVERIFY(visibleChannels(panel.deviceTree()).isEmpty());
    panel.searchSlot(false);
    // Ending the search brings back the four channels of the site. Channel 7 has no group and is
    // not among them.
    QCOMPARE(visibleChannels(panel.deviceTree()).size(), 4);
    QVERIFY(panel.deviceSearchBox()->text().isEmpty());
    QVERIFY(!panel.deviceTree()->isSearchActive());
}

void TestDeviceTree::emptyKeyIsRefused()
{
    RealVideoWidget panel;
    QStringList messages;
    panel.setMessageSink([&](const QString &title, const QString &text) { messages << title + ": " + text; });
    SearchButton *button = panel.deviceSearchButton();
    button->click();
    // Polled because the message may come after the click returns. The whole list is compared, so
    // a second message would fail the test as well.
    QTRY_COMPARE(messages, QStringList{QStringLiteral("Alarm: The key can't be NULL!")});
    QVERIFY(!button->searchMode());
    QVERIFY(!panel.deviceTree()->isSearchActive());
    QCOMPARE(visibleChannels(panel.deviceTree()).size(), 4);
    // The next click searches again instead of returning.
    panel.deviceSearchBox()->setText(QStringLiteral("channel 1"));
    button->click();
    QTRY_VERIFY(panel.deviceTree()->isSearchActive());
    QCOMPARE(visibleChannels(panel.deviceTree()), QStringList{QStringLiteral("channel 1")});
}

void TestDeviceTree::typedTextEndingInSearchIsKept()
{
    RealVideoWidget panel;
    QLineEdit *box = panel.deviceSearchBox();
    QCOMPARE(box->placeholderText(), QStringLiteral("Search"));
    QVERIFY(box->text().isEmpty());
    // The typed text ends in the very word shown as placeholder; it must be kept whole and not be
    // taken for the hint.
    box->setText(QStringLiteral("Gate Search"));
    QCOMPARE(box->text(), QStringLiteral("Gate Search"));
}

void TestDeviceTree::listSwitchKeepsTheFilter()
{
    RealVideoWidget panel;
    // The panel has to be shown, since isVisible is false for any child of a hidden window.
    panel.show();
    panel.deviceSearchBox()->setText(QStringLiteral("channel 4"));
    panel.searchSlot(true);
    panel.showView();
    QCOMPARE(panel.shownList(), int(RealVideoWidget::ViewList));
    QVERIFY(panel.viewList()->isVisible());
    QVERIFY(!panel.deviceTree()->isVisible());
    panel.showDeviceTree();
    QCOMPARE(panel.shownList(), int(RealVideoWidget::DeviceList));
    QVERIFY(panel.deviceTree()->isVisible());
    // The filter still applies after the way back, with no new search started.
    QCOMPARE(visibleChannels(panel.deviceTree()), QStringList{QStringLiteral("channel 4")});
    QCOMPARE(panel.deviceSearchBox()->text(), QStringLiteral("channel 4"));
}

void TestDeviceTree::playingChannelBecomesCurrent()
{
    RecordingDeviceTree &tree = makeTree();
    emit tree.isPlayingMsg(103);
    QTRY_COMPARE(tree.currentItem(), channelItem(&tree, 103));
    // Channel 0 stands for nothing playing and clears the current item.
    emit tree.isPlayingMsg(0);
    QTRY_VERIFY(!tree.currentItem());
}

// The tests show widgets and so need the application object that this macro creates; the guiless
// variant would not do.
QTEST_MAIN(TestDeviceTree)
#include "tst_device_tree.moc"
