// The client as main runs it, with a simulated network in real time: the
// operator opens Resource Management, whose first showing searches the
// network; ticks the devices found and adds them, which brings them online
// with their channels; adds one more through the device dialog; deletes one.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "resource/AddDevicePage.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceManage.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/Encoder.h"
#include "resource/GroupManage.h"
#include "resource/GroupManageTree.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceManege.h"
#include "shell/MainWindow.h"
#include "videogrid/DeviceTree.h"
#include "widgets/CheckBox.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCheckBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

// Sets up the simulated network for two tests of Resource Management. Only .10 and .20 have a
// discover entry, so a search lists two devices, while .30 has to be typed in or stored
// beforehand. One test makes a group by dragging tree items and reads it back in a second session;
// the other adds, deletes and finds devices again. The helpers identify tree items by their
// TreeItemKey text, not by their labels. Much of the client's work ends in the event loop, so the
// tests poll for results before taking the next step.
void configureSite()
{
    const QByteArray site = R"({"seed": 7, "clock": {"mode": "realtime"}, "devices": [
 {"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385", "serial": "SIM-NVR-0001",
  "typeText": "NVR-4", "channels": 4, "online": true, "discover": {"pass": 1, "mac": "00:11:22:00:00:10"}},
 {"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "zelka", "serial": "SIM-IPC-0020",
  "typeText": "IPC", "channels": 1, "online": true, "discover": {"pass": 2, "mac": "00:11:22:00:00:20"}},
 {"address": "192.168.1.30", "port": 8000, "user": "admin", "password": "907385", "serial": "SIM-IPC-0030",
  "typeText": "IPC", "channels": 2, "online": true}]})";
    QCOMPARE(VellixSim_configure(site.constData()), 0);
}

// Asks CCommon and not a widget, so it shows what the client holds whether or not a view has been
// rebuilt. The delete test expects 0 for a removed device.
int channelCount(int deviceId)
{
    QList<CHANNEL> channels;
    CCommon::Instance()->getChannelsOfDevice(channels, deviceId);
    return channels.size();
}

// The channel items of a device in a tree.
QList<QTreeWidgetItem *> channelItemsOf(QTreeWidget *tree, int deviceId)
{
    QList<QTreeWidgetItem *> items;
    // The iterator walks items at all depths, so channels are found below whatever parent they
    // hang from, expanded or not.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, TreeItemKey::Role).toString();
        // Device items carry a device number too, so the kind is tested as well. The key of
        // TreeItemKey::channel(2, 22), for example, matches deviceId 2.
        if (TreeItemKey::kind(key) == TreeItemKey::Channel && TreeItemKey::firstNumber(key) == deviceId)
            items.append(*it);
    }
    return items;
}

// The device's channels listed, each with the online channel icon.
bool listedOnline(QTreeWidget *tree, int deviceId, int channels)
{
    const QList<QTreeWidgetItem *> items = channelItemsOf(tree, deviceId);
    // QIcon has no equality operator; copies of one icon share a cache key, so equal keys mean the
    // same icon. The exact size check is needed as well, since all_of is true for an empty list.
    const qint64 online = CCommon::Instance()->deviceTrees().icon(DeviceTrees::ChannelIcon).cacheKey();
    return items.size() == channels
           && std::all_of(items.cbegin(), items.cend(),
                          [online](const QTreeWidgetItem *item) { return item->icon(0).cacheKey() == online; });
}

// Gives null when monitor 1 is not a RealMonitorWidget, so callers check the result before using
// the tree.
DeviceTree *monitorOneTree(MainWindow *window)
{
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    return monitor ? monitor->livePage()->videoPanel()->deviceTree() : nullptr;
}

// Ticks the found row of that address by its box, as the operator does.
bool tickFound(OnlineDeviceTable *found, const QString &address)
{
    for (int row = 0; row < found->rowCount(); ++row) {
        if (found->item(row, 1)->text() != address)
            continue;
        // The cell holds a wrapper widget, and the click has to land on the QCheckBox inside it.
        auto *box = qobject_cast<CheckBox *>(found->cellWidget(row, 0));
        QCheckBox *inner = box ? box->findChild<QCheckBox *>() : nullptr;
        if (!inner)
            return false;
        // A click toggles: a row that was already ticked would be cleared, and the function would
        // return false.
        QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, inner->rect().center());
        return inner->isChecked();
    }
    return false;
}

// Drags the tree's item of that key onto the target with the mouse: pressed,
// moved with the button held. The offscreen platform ends a drag at once, so
// what the tree's drag carries is then let go over the target's middle.
bool dragTreeItemTo(QTreeWidget *tree, const QString &key, QAbstractScrollArea *target)
{
    QTreeWidgetItem *item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !item; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() == key)
            item = *it;
    }
    if (!item)
        return false;
    // visualItemRect is only of use for an item laid out in the view. Scrolling to it also opens
    // collapsed parents, so the press below lands on the item.
    tree->scrollToItem(item);
    const QPoint start = tree->visualItemRect(item).center();
    // Drags are children of the tree, and one from an earlier call may still be there. Only a
    // count above this one proves that the present gesture started a drag.
    const int dragsBefore = tree->findChildren<QDrag *>().size();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The moves go to (10, 3), (20, 6) and (30, 9) from the press. The first is already 13 pixels
    // away in Manhattan length, beyond Qt's default drag distance of 10.
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = start + QPoint(10 * step, 3 * step);
        // Built by hand so that the event states the left button as held; an item view starts no
        // drag without it.
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 9));
    const QList<QDrag *> drags = tree->findChildren<QDrag *>();
    if (drags.size() <= dragsBefore || !drags.last()->mimeData())
        return false;
    // The newest child is the drag just made. It still owns the mime data that the three events
    // below point to.
    QDrag *drag = drags.last();
    QWidget *onto = target->viewport();
    const QPoint at = onto->rect().center();
    // A scroll area takes drops through its viewport, and Qt sends moves and a drop only to a
    // widget that accepted the enter. The same order is kept here, with a refused enter ending the
    // attempt.
    QDragEnterEvent enter(at, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent over(at, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &over);
    QDropEvent dropped(at, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &dropped);
    return dropped.isAccepted();
}

} // namespace

// Qt Test runs both slots on one object in one process, so each test has to take down its session
// and the shared singletons before the next begins.
class ResourceEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void addSearchedAndTypedDevicesThenDeleteOne();
    void groupMadeInTheDialogSurvivesARestart();

private:
    // Plain private methods and not slots, as Qt Test would otherwise try to run them as tests.
    MainWindow *startClient(ClientSession &session);
    void stopClient(ClientSession &session);
};

// A failed login gives null, which the caller must check before going on.
MainWindow *ResourceEndToEndTest::startClient(ClientSession &session)
{
    return logInAsAdmin(session) ? session.mainWindow() : nullptr;
}

void ResourceEndToEndTest::stopClient(ClientSession &session)
{
    // The teardown pause is replaced by one that returns at once, so closing costs the test no
    // waiting time.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    // The stores go only after the session that uses them is down. Releasing them also makes the
    // next session in this process begin with new ones, as after a real restart.
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

// Both sessions work on the same data folder, which lives until the function returns. What the
// second one finds can therefore only have come through the stored data.
void ResourceEndToEndTest::groupMadeInTheDialogSurvivesARestart()
{
    TestDataFolder folder;
    seedDataFolder();
    configureSite();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("resource-groups-end-to-end").toUtf8());
    initWidgetResources();
    {
        // The scope ends the test's own connection before a client opens the database.
        SourceDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        const char *names[2] = {"Hall", "Yard"};
        for (int d = 1; d <= 2; ++d) {
            // Device 1 is .10 with 4 channels and device 2 is .30 with 2, the same numbers as in
            // the simulated site.
            DEVICE device = addedDevice(d, QString::fromLatin1(names[d - 1]),
                                        QStringLiteral("192.168.1.%1").arg(d == 1 ? 10 : 30));
            device.vedioInNum = d == 1 ? 4 : 2;
            QVERIFY(store.addDevice(device));
            for (int n = 1; n <= device.vedioInNum; ++n) {
                CHANNEL channel;
                // Ids come out as 11 to 14 for Hall and 21 and 22 for Yard. So 22 is Yard's second
                // channel, the one dragged and renamed below.
                channel.channelId = d * 10 + n;
                channel.waynum = n;
                channel.myDevice = d;
                channel.name = device.name + QLatin1Char('-') + QString::number(n);
                channel.style = QStringLiteral("1");
                QVERIFY(store.addChannel(channel));
            }
        }
        store.disconnectSqlite();
    }

    {
        ClientSession session;
        MainWindow *window = startClient(session);
        QVERIFY(window);
        window->showResourceManage();
        auto *resources = window->findChild<ResourceManege *>();
        QVERIFY(resources);
        resources->showGroupManage();
        auto *groups = qobject_cast<GroupManage *>(resources->groupPage());
        QVERIFY(groups);
        groups->groupView()->addButton()->click();
        GroupSetWidget *dialog = groups->groupView()->groupDialog();
        QTRY_VERIFY(dialog->isVisible());
        dialog->nameEdit()->setText(QStringLiteral("Entrance"));
        // The first drag carries a whole device, the second a single channel of the other device.
        for (const QString &key : {TreeItemKey::device(0, 1), TreeItemKey::channel(2, 22)})
            QVERIFY2(dragTreeItemTo(dialog->deviceTree(), key, dialog->channelTable()), qPrintable(key));
        // Four channels from device 1 plus channel 22 make five rows.
        QCOMPARE(dialog->channelTable()->rowCount(), 5);
        // Row 4 is the last one, added by the second drag. The new text must reach the channel
        // itself, since the second session reads it from channel 22.
        dialog->channelTable()->item(4, 1)->setText(QStringLiteral("Back gate"));
        dialog->findChild<QPushButton *>("okButton")->click();
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_VERIFY(groups->groupView()->tree()->findItems(QStringLiteral("Entrance"), Qt::MatchExactly).size() == 1);
        stopClient(session);
    }

    {
        ClientSession session;
        MainWindow *window = startClient(session);
        QVERIFY(window);
        GROUP group;
        // Asked of CCommon before any page is opened, so the group is not something a widget put
        // there.
        QVERIFY(CCommon::Instance()->getGroupByName(&group, QStringLiteral("Entrance")));
        QList<CHANNEL> bound;
        CCommon::Instance()->getChannelsOfGroup(bound, group.groupId);
        QCOMPARE(bound.size(), 5);
        CHANNEL renamed;
        QVERIFY(CCommon::Instance()->getChannel(&renamed, 22));
        QCOMPARE(renamed.name, QStringLiteral("Back gate"));

        window->showResourceManage();
        auto *resources = window->findChild<ResourceManege *>();
        QVERIFY(resources);
        resources->showGroupManage();
        auto *groups = qobject_cast<GroupManage *>(resources->groupPage());
        GroupManageTree *tree = groups->groupView()->tree();
        const QList<QTreeWidgetItem *> items = tree->findItems(QStringLiteral("Entrance"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        tree->setCurrentItem(items.first());
        {
            // Must exist before delGroup is called, because the question comes up during that
            // call. The scope keeps it from answering later boxes.
            BoxAnswerer yes(QStringLiteral("Yes"));
            groups->groupView()->delGroup();
        }
        QVERIFY(tree->findItems(QStringLiteral("Entrance"), Qt::MatchExactly).isEmpty());
        // Gone from the tree is not enough; the lookup must fail too.
        QVERIFY(!CCommon::Instance()->getGroupByName(&group, QStringLiteral("Entrance")));
        stopClient(session);
    }
    QVERIFY(!CCommon::hasInstance());
}

void ResourceEndToEndTest::addSearchedAndTypedDevicesThenDeleteOne()
{
    TestDataFolder folder;
    seedDataFolder();
    configureSite();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("resource-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window);
    window->showResourceManage();
    auto *resources = window->findChild<ResourceManege *>();
    QVERIFY(resources);
    QTRY_VERIFY(resources->isVisible());
    Encoder *encoders = resources->deviceManage()->encoderPage();
    OnlineDeviceTable *found = encoders->onlineDevices()->table();
    // The first showing searched the network by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!found->isSearching() && found->rowCount() == 2, 20000);

    // The buttons come back on through the event loop after the search ended.
    QTRY_VERIFY(encoders->onlineDevices()->addSelectedButton()->isEnabled());
    // Ticks both found rows by a direct call; the mouse path through a single box is used later,
    // in tickFound.
    found->selectAllItem(0, true);
    encoders->onlineDevices()->addSelectedButton()->click();
    ManageDeviceTable *managed = encoders->managedDevices()->table();
    QTRY_COMPARE_WITH_TIMEOUT(managed->rowCount(), 2, 10000);
    // A managed row appears before the device's channels are known, so the two are awaited
    // separately. The new store hands out ids 1 and 2, and the counts 4 and 1 match .10 and .20.
    QTRY_VERIFY_WITH_TIMEOUT(channelCount(1) == 4 && channelCount(2) == 1, 20000);
    // The row is looked up by device id, so the check does not depend on the table's order. Column
    // 7 holds the state text.
    QTRY_COMPARE_WITH_TIMEOUT(managed->item(managed->rowOfDevice(1), 7)->text(), QStringLiteral("Online"), 10000);
    // Monitor 1's tree lists their channels, online, without a restart, when the
    // operator turns to it (a tree out of view is rebuilt as it is shown).
    QTRY_VERIFY(monitorOneTree(window));
    // Kept for the whole test, so the later checks also show that this same tree follows each
    // change.
    DeviceTree *liveTree = monitorOneTree(window);
    window->showReal1();
    QTRY_VERIFY_WITH_TIMEOUT(listedOnline(liveTree, 1, 4) && listedOnline(liveTree, 2, 1), 10000);
    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());

    HasManageDeviceWidget *panel = encoders->managedDevices();
    panel->findChild<QPushButton *>("addDeviceButton")->click();
    AddDevicePage *dialog = panel->devicePage();
    QTRY_VERIFY(dialog->isVisible());
    dialog->findChild<QLineEdit *>("nameEdit")->setText(QStringLiteral("Porch"));
    dialog->findChild<QLineEdit *>("addressEdit")->setText(QStringLiteral("192.168.1.30"));
    dialog->findChild<QLineEdit *>("passwordEdit")->setText(QStringLiteral("907385"));
    dialog->findChild<QPushButton *>("saveButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    DEVICE porch;
    // Looked up by name because the id given to the new device is not assumed; later checks use
    // porch.deviceId.
    QVERIFY(CCommon::Instance()->getDeviceByName(&porch, QStringLiteral("Porch")));
    // Checked without waiting: once the dialog has closed, both channels must be there, unlike
    // those of the searched devices above.
    QCOMPARE(channelCount(porch.deviceId), 2);
    CHANNEL second;
    QVERIFY(CCommon::Instance()->getChannelByWaynum(&second, porch.deviceId, 2));
    // Channel names are built from the device name and the channel's number, here Porch and 2.
    QCOMPARE(second.name, QStringLiteral("Porch-2"));
    QTRY_COMPARE_WITH_TIMEOUT(managed->rowCount(), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(managed->item(managed->rowOfDevice(porch.deviceId), 7)->text(), QStringLiteral("Online"),
                              10000);
    window->showReal1();
    QTRY_VERIFY_WITH_TIMEOUT(listedOnline(liveTree, porch.deviceId, 2), 10000);
    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());

    {
        // Answers the question deleteDeviceSlot raises, so it has to be in place before the call.
        BoxAnswerer yes(QStringLiteral("Yes"));
        panel->deleteDeviceSlot(2);
    }
    // Three rows less device 2 leaves device 1 and Porch.
    QTRY_COMPARE(managed->rowCount(), 2);
    DEVICE gone;
    QVERIFY(!CCommon::Instance()->getDevice(&gone, 2));
    QCOMPARE(channelCount(2), 0);
    window->showReal1();
    // The tree was out of view during the deletion, so it is shown first and given time to
    // rebuild.
    QTRY_VERIFY(channelItemsOf(liveTree, 2).isEmpty());
    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());

    // Found again by a new search and added back: its channel comes with its first login.
    QTest::mouseClick(encoders->onlineDevices()->refreshButton(), Qt::LeftButton);
    // The start is awaited before the end. Otherwise the next check could pass at once on the
    // finished state of the first search.
    QTRY_VERIFY(found->isSearching());
    QTRY_VERIFY_WITH_TIMEOUT(!found->isSearching() && encoders->onlineDevices()->addSelectedButton()->isEnabled(),
                             20000);
    // Chosen by address, since the search may list other devices too and its row order is not
    // relied on.
    QVERIFY(tickFound(found, QStringLiteral("192.168.1.20")));
    QTest::mouseClick(encoders->onlineDevices()->addSelectedButton(), Qt::LeftButton);
    DEVICE back;
    // The device is found by address and port, because after the deletion it need not get id 2
    // again.
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceByAddress(&back, QStringLiteral("192.168.1.20"), 8000), 10000);
    window->showReal1();
    // Allows 20 seconds, as the channel is listed only after the device has logged in.
    QTRY_VERIFY_WITH_TIMEOUT(listedOnline(liveTree, back.deviceId, 1), 20000);
    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(managed->item(managed->rowOfDevice(back.deviceId), 7)->text(), QStringLiteral("Online"),
                              10000);

    // The pause is dropped before tearDown, which would otherwise use it. CCommon must be gone
    // after tearDown, and the two stores are released last.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(ResourceEndToEndTest)
#include "tst_resource_end_to_end.moc"
