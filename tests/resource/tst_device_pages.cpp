// The device management page against the simulated site: login and offline
// notices on both pages, the first login completing a device once, ticks and
// refills, the editing guards, and deletion across the three stores.

#include "resource/AddDevicePage.h"
#include "resource/DeviceManage.h"
#include "resource/DeviceManageLeftWidget.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource_fixture.h"
#include "widgets/SwitchCtrlBar.h"
#include "widgets/YHeaderView.h"

#include "Vellix.h"
#include "VellixSim.h"

#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Never logged in yet unless it has inputs.
DEVICE siteDevice(int deviceId, const QString &name, int site, int inputs = 0)
{
    // The site index picks the simulated device whose address is used. In these tests indexes 0
    // and 1 land in the encoder table and 2 in the decoder table. Several devices may share one
    // index when a test needs rows but no separate connections.
    DEVICE device = BridgeFixture::device(deviceId, kSimDevices[site]);
    device.name = name;
    device.vedioInNum = inputs;
    return device;
}

QString cell(ManageDeviceTable *table, int deviceId, int column)
{
    // rowOfDevice gives -1 for a device the table does not list, so the row is tested before an
    // item is asked for. A missing row or item reads as an empty text, which makes the caller's
    // comparison fail instead of crashing the test.
    const int row = table->rowOfDevice(deviceId);
    return row < 0 || !table->item(row, column) ? QString() : table->item(row, column)->text();
}

// The box sits in the middle of the row's first cell: where the operator clicks.
void tick(ManageDeviceTable *table, int row)
{
    // An item view receives its mouse events through the viewport, and visualRect is in viewport
    // coordinates, so the click has to go there and not to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

} // namespace

// Drives the real page widgets on top of a simulated site with its own database files. A test
// usually seeds devices and groups, calls build() so the page fills from them, acts through
// buttons, slots or logins, and then compares the places that must agree: the stored rows, the
// bridge's model, the table cells, the emitted signals and the requests sent. Network answers
// arrive when the simulator is settled, so a check placed before that still sees the old state.
// Site and page are made anew for each test.
class TestDevicePages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheEncoderPage();
    void firstLoginCompletesTheDevice_data();
    void firstLoginCompletesTheDevice();
    void firstLoginsOfOneStepStoredTogether_data();
    void firstLoginsOfOneStepStoredTogether();
    void noticesReachTheTableOfTheDevice();
    void ticksGoWithARefill();
    void foldedSearchUnfoldsOnReset();
    void guards_data();
    void guards();
    void deletionCascade();
    void deletingManyWritesOnce();
    void failingDeletionChangesNothing();
    void deleteQuestionNamesTheDevices_data();
    void deleteQuestionNamesTheDevices();
    void deletedWithItsDoorOnTellsTheOperator_data();
    void deletedWithItsDoorOnTellsTheOperator();
    void addDialogOpensInTheMiddleOfTheScreen();

private:
    void build();
    void requestLogin(int deviceId);
    void login(int deviceId);
    ManageDeviceTable *encoderTable() const { return m_page->encoderPage()->managedDevices()->table(); }
    ManageDeviceTable *decoderTable() const { return m_page->decoderPage()->managedDevices()->table(); }
    HasManageDeviceWidget *encoderPanel() const { return m_page->encoderPage()->managedDevices(); }

    // The page is declared after the site, so it would be destroyed first even without cleanup(),
    // which keeps the same order.
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<DeviceManage> m_page;
};

void TestDevicePages::init()
{
    // A new site for each test function and each data row, so ids, groups and triggers of one run
    // do not reach the next.
    m_site.reset(new ResourceSite);
}

void TestDevicePages::cleanup()
{
    // The page listens to the bridge that belongs to the site, so it has to go while the site
    // still exists.
    m_page.reset();
    m_site.reset();
}

void TestDevicePages::build()
{
    // Called after seeding in the tests that read the table straight away: they expect the seeded
    // rows right after this, without waiting for a refill.
    m_page.reset(new DeviceManage);
    m_page->show();
}

void TestDevicePages::login(int deviceId)
{
    // Request and answer in one go: once this returns, the simulator has delivered the reply.
    // Tests that want several replies handled together use requestLogin() and settle once.
    requestLogin(deviceId);
    m_site->simulator().settle();
}

void TestDevicePages::requestLogin(int deviceId)
{
    // The login data comes from the bridge's copy of the device, not from the test's own, so a
    // change the model has taken up is used at the next login.
    DEVICE device;
    m_site->bridge()->getDevice(&device, deviceId);
    // Style and adding mode are kept as text, while the login call takes them as numbers through
    // pointers; toInt gives 0 for a text that is not a number.
    int style = device.style.toInt();
    int mode = device.addingMode.toInt();
    int port = device.port;
    int manufacturer = device.manufactory;
    m_site->bridge()->loginDevice(QString::number(deviceId), &style, &mode, &port, device.ip, device.user,
                                  device.passwd, &manufacturer, 0);
}

void TestDevicePages::opensOnTheEncoderPage()
{
    build();
    QVERIFY(m_page->encoderPage()->isVisible());
    QVERIFY(!m_page->decoderPage()->isVisible());
    QCOMPARE(m_site->bridge()->devicePage, 1);
    m_page->leftBar()->decoderButton()->click();
    QVERIFY(m_page->decoderPage()->isVisible());
    // The value does not follow the page shown: it is still 1 with the decoder page open and
    // becomes 2 when the encoder page returns. It names the page just left, 1 for encoders and 2
    // for decoders.
    QCOMPARE(m_site->bridge()->devicePage, 1);
    m_page->leftBar()->encoderButton()->click();
    QVERIFY(m_page->encoderPage()->isVisible());
    QCOMPARE(m_site->bridge()->devicePage, 2);
}

void TestDevicePages::firstLoginCompletesTheDevice_data()
{
    QTest::addColumn<int>("group");
    QTest::newRow("grouped") << 5;
    // Group 0 means the device belongs to no group.
    QTest::newRow("ungrouped") << 0;
}

void TestDevicePages::firstLoginCompletesTheDevice()
{
    QFETCH(int, group);
    // An unrelated group, there to show that completing a device neither adds nor removes groups:
    // the count below stays at 2 with "Hall" and at 1 without it.
    m_site->seedGroup(7, "Other");
    if (group)
        m_site->seedGroup(group, "Hall");
    // The device has no inputs, so it starts without channel rows. The second argument is the id
    // its first seeded channel would get.
    m_site->seedDevice(siteDevice(1, "Hall", 0), 1, group);
    build();
    // Column 4 shows the number of inputs, and column 7, read further down, the online status.
    QCOMPARE(cell(encoderTable(), 1, 4), QStringLiteral("0"));
    // The spy starts after the page is built, so it counts what the login causes and nothing from
    // the filling.
    QSignalSpy changed(m_site->bridge(), &CCommon::signalChangedDevice);
    login(1);

    // The simulated recorder reports four inputs. Each becomes a channel named after the device
    // with its number appended, "Hall-1" to "Hall-4", and takes over the device's group.
    const QList<QVariantList> channels = ResourceSite::select(
        "Source.db", "select channelId, name, myGroup from ChannelTable where myDevice=1 order by waynum");
    QCOMPARE(channels, (QList<QVariantList>{{1, "Hall-1", group}, {2, "Hall-2", group}, {3, "Hall-3", group},
                                            {4, "Hall-4", group}}));
    // Bindings exist for grouped channels alone: four with group 5, none with group 0.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable"), group ? 4 : 0);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), group ? 2 : 1);
    QCOMPARE(ResourceSite::select("Source.db", "select vedioInNum, seqNum, myGroup from DeviceTable"),
             (QList<QVariantList>{{4, "SIM-NVR-0001", group}}));
    QCOMPARE(cell(encoderTable(), 1, 4), QStringLiteral("4"));
    QCOMPARE(cell(encoderTable(), 1, 7), QStringLiteral("Online"));
    // One notice for the whole device, not one per channel.
    QCOMPARE(changed.size(), 1);
    // The model in memory must hold the same four channels as the file, or the pages would show
    // something else until the next start.
    QList<CHANNEL> modelChannels;
    m_site->bridge()->getChannelsOfDevice(modelChannels, 1);
    QCOMPARE(modelChannels.size(), 4);

    // A later login changes nothing stored.
    login(1);
    // The device already has its inputs, so a second login must add no rows and send no further
    // change notice.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable"), 4);
    QCOMPARE(changed.size(), 1);
    // The highest id is still 4, so the repeated login has not used up channel ids either.
    QCOMPARE(m_site->bridge()->getMaxChannelId(), 4);
}

void TestDevicePages::firstLoginsOfOneStepStoredTogether_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("all stored") << 0;
    QTest::newRow("one write fails") << 2;
}

// Replies handled in one pump step are stored together: every channel and
// binding gets its own id, and one device's failing write keeps only that
// device from being completed.
void TestDevicePages::firstLoginsOfOneStepStoredTogether()
{
    QFETCH(int, failing);
    m_site->seedGroup(5, "Hall");
    // Devices 1 and 3 share group 5 and device 2 has none; device 3 is the one on the decoder
    // page. Their requests go out together below.
    m_site->seedDevice(siteDevice(1, "Hall", 0), 1, 5);
    m_site->seedDevice(siteDevice(2, "Gate", 1), 1, 0);
    m_site->seedDevice(siteDevice(3, "Wall", 2), 1, 5);
    if (failing) {
        // The trigger refuses channel rows of one device. In SQLite, ABORT undoes the failing
        // statement but leaves the surrounding transaction open, so keeping the other devices'
        // rows while dropping this one's is up to the storing code.
        QVERIFY(ResourceSite::exec("Source.db", QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ChannelTable"
                                                               " WHEN NEW.myDevice=%1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                    .arg(failing)));
    }
    build();
    QSignalSpy changed(m_site->bridge(), &CCommon::signalChangedDevice);
    for (int id = 1; id <= 3; ++id)
        requestLogin(id);
    // Settling once after the three requests is what brings the replies together. Calling login()
    // in the loop would handle them one by one and miss the case of ids being handed out to
    // several devices before anything is stored.
    m_site->simulator().settle();

    QList<int> completed;
    for (int id = 1; id <= 3; ++id) {
        if (id != failing)
            completed << id;
    }
    // One change notice per completed device: three when everything is stored, two when device 2
    // fails.
    QCOMPARE(changed.size(), completed.size());
    const QList<QVariantList> stored = ResourceSite::select(
        "Source.db", "select channelId, myDevice, waynum, name, myGroup from ChannelTable order by channelId");
    // The model is gathered device by device with the same five columns as the query, then sorted
    // by channel id to match its order. Equality shows that memory and file gave each channel the
    // same id.
    QList<QVariantList> model;
    for (int id = 1; id <= 3; ++id) {
        QList<CHANNEL> channels;
        m_site->bridge()->getChannelsOfDevice(channels, id);
        for (const CHANNEL &c : channels)
            model.append({c.channelId, c.myDevice, c.waynum, c.name, c.myGroup});
    }
    std::sort(model.begin(), model.end(), [](const QVariantList &a, const QVariantList &b) { return a[0].toInt() < b[0].toInt(); });
    QCOMPARE(model, stored);
    // Four channels for each completed device: 12 rows, or 8 when one write fails.
    QCOMPARE(stored.size(), 4 * completed.size());
    QCOMPARE(ResourceSite::count("Source.db", "select count(distinct channelId) from ChannelTable"), stored.size());
    const QList<QVariantList> bindings =
        ResourceSite::select("Source.db", "select distinct chanBindId from ChanBindGroupTable where myGroup=5");
    // Devices 1 and 3 are the ones in group 5, so 4 + 4 = 8 distinct binding ids are expected in
    // both data rows; the failing device 2 is ungrouped and contributes none.
    QCOMPARE(bindings.size(), 4 * int(completed.contains(1)) + 4 * int(completed.contains(3)));
    for (int id = 1; id <= 3; ++id) {
        DEVICE device;
        QVERIFY(m_site->bridge()->getDevice(&device, id));
        // The failed device keeps 0 inputs in the model. That is what lets a later login complete
        // it.
        QCOMPARE(device.vedioInNum, id == failing ? 0 : 4);
        // The status is independent of the storing: the login itself succeeded, so the failed
        // device shows as online too.
        QCOMPARE(cell(id == 3 ? decoderTable() : encoderTable(), id, 7), QStringLiteral("Online"));
    }
    if (!failing)
        return;
    // Completed at its next login once its write goes through.
    QVERIFY(ResourceSite::exec("Source.db", "DROP TRIGGER refuse"));
    // The retry brings the total to 3 × 4 = 12 distinct ids, so the late channels do not collide
    // with those stored in the meantime.
    login(failing);
    QCOMPARE(ResourceSite::count("Source.db", QStringLiteral("select count(*) from ChannelTable where myDevice=%1").arg(failing)), 4);
    QCOMPARE(ResourceSite::count("Source.db", "select count(distinct channelId) from ChannelTable"), 12);
}

// The left bar chose the decoder page last; the encoder table still follows
// its devices.
void TestDevicePages::noticesReachTheTableOfTheDevice()
{
    m_site->seedDevice(siteDevice(1, "Hall", 0), 1, 0);
    m_site->seedDevice(siteDevice(3, "Wall", 2), 10, 0);
    build();
    // From here the decoder page is in front while both devices log in, so a notice sent to the
    // visible table alone would miss device 1.
    m_page->leftBar()->decoderButton()->click();
    login(1);
    login(3);
    QCOMPARE(cell(encoderTable(), 1, 7), QStringLiteral("Online"));
    QCOMPARE(cell(decoderTable(), 3, 7), QStringLiteral("Online"));
    // A notice must not add a row to the other page's table: the decoder is unknown there, hence
    // -1.
    QCOMPARE(encoderTable()->rowOfDevice(3), -1);

    // Forces the login result -9998. The expected "Wrong passwd" with a small p is the wording of
    // the login reply; a refill would write "Wrong Passwd". The cell therefore shows that the
    // notice itself reached the row.
    VellixSim_override(CMD_LOGIN, -9998, 0, 1);
    login(3);
    QCOMPARE(cell(decoderTable(), 3, 7), QStringLiteral("Offline/Wrong passwd"));

    // The recorder drops out on its own. Settling lets the client notice, and the text is plain
    // "Offline" because no login code gives a reason.
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    m_site->simulator().settle();
    QCOMPARE(cell(encoderTable(), 1, 7), QStringLiteral("Offline"));
}

void TestDevicePages::ticksGoWithARefill()
{
    for (int id = 1; id <= 3; ++id)
        m_site->seedDevice(siteDevice(id, QStringLiteral("Cam %1").arg(id), 0), id * 10, 0);
    build();
    ManageDeviceTable *table = encoderTable();
    QCOMPARE(table->rowCount(), 3);
    tick(table, 0);
    // The header box sums up the rows: partly checked while some rows are ticked, checked once the
    // last of the three is, and partly checked again when one is taken back.
    QCOMPARE(table->checkHeader()->checkState(0), int(Qt::PartiallyChecked));
    tick(table, 1);
    tick(table, 2);
    QCOMPARE(table->checkHeader()->checkState(0), int(Qt::Checked));
    QCOMPARE(table->selectedIds(), (QList<int>{1, 2, 3}));
    tick(table, 1);
    QCOMPARE(table->checkHeader()->checkState(0), int(Qt::PartiallyChecked));

    // Changes reported together refill once; no tick survives it.
    emit m_site->bridge()->deviceTableChanged();
    emit m_site->bridge()->deviceTableChanged();
    // The refill does not happen inside the emit but later from the event loop, so this waits for
    // it. Once the selection is empty, the checks after it can read the table directly.
    QTRY_COMPARE(table->selectedCount(), 0);
    QCOMPARE(table->rowCount(), 3);
    // The header box has to be cleared together with the rows, or it would claim a selection that
    // no longer exists.
    QCOMPARE(table->checkHeader()->checkState(0), int(Qt::Unchecked));
    QVERIFY(!table->isTicked(0));
}

void TestDevicePages::foldedSearchUnfoldsOnReset()
{
    build();
    Encoder *page = m_page->encoderPage();
    // Folds, unfolds and folds again, so the reset starts from a bar that has already been used
    // both ways. Visibility is polled because folding need not be finished when the click returns.
    QTest::mouseClick(page->switchBar(), Qt::LeftButton);
    QTRY_VERIFY(!page->onlineDevices()->isVisible());
    QTest::mouseClick(page->switchBar(), Qt::LeftButton);
    QTRY_VERIFY(page->onlineDevices()->isVisible());
    QTest::mouseClick(page->switchBar(), Qt::LeftButton);
    QTRY_VERIFY(!page->onlineDevices()->isVisible());
    m_page->resetPages();
    // Checked without waiting: resetPages() must have the search visible again by the time it
    // returns, and the bar's pressed state has to go back with it.
    QVERIFY(page->onlineDevices()->isVisible());
    QVERIFY(!page->switchBar()->isDown());
}

void TestDevicePages::guards_data()
{
    QTest::addColumn<bool>("planView");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");
    const char *actions[3] = {"Del Device", "row Delete", "Modify"};
    for (int action = 0; action < 3; ++action) {
        // Two kinds of open plan times three actions gives six rows. The action number is what
        // guards() uses to choose the slot to call.
        QTest::addRow("view plan, %s", actions[action]) << true << action << "Please close the Planview first!";
        QTest::addRow("alarm plan, %s", actions[action]) << false << action << "Please close the Planevent first!";
    }
}

void TestDevicePages::guards()
{
    QFETCH(bool, planView);
    QFETCH(int, action);
    QFETCH(QString, message);
    m_site->seedDevice(siteDevice(1, "Hall", 0), 1, 0);
    build();
    // One editing flag is set at a time, which ties each message to its own plan.
    if (planView)
        m_site->bridge()->setPlanViewEditing(true);
    else
        m_site->bridge()->setPlanEditing(true);
    // The answerer would say Yes to any question. If a guard let a deletion through, the device
    // would really go and the last check would fail.
    BoxAnswerer boxes(QStringLiteral("Yes"));
    if (action == 0)
        encoderPanel()->deleteSelectDeviceSlot();
    else if (action == 1)
        encoderPanel()->deleteDeviceSlot(1);
    else
        encoderPanel()->modifyTableSlot(1);
    // Exactly one box: the refusal, with no delete question before or after it.
    QCOMPARE(boxes.texts, QStringList{message});
    // For "Modify" this is the telling check: the device dialog must stay closed.
    QVERIFY(!encoderPanel()->devicePage()->isVisible());
    DEVICE device;
    QVERIFY(m_site->bridge()->getDevice(&device, 1));
}

// Device 2 goes: its rows in all three files, its view-plan windows and
// presets, its own group; the operator's group "Lobby", which still holds a
// channel of device 3, stays.
void TestDevicePages::deletionCascade()
{
    m_site->seedGroup(5, "Hall");
    m_site->seedGroup(6, "Lobby");
    m_site->seedDevice(siteDevice(1, "Hall", 0, 2), 1, 5);
    // Two inputs starting at channel id 10 give device 2 the channels 10 and 11 in group 6. Device
    // 3 gets 20 and 21 the same way, without a group.
    m_site->seedDevice(siteDevice(2, "Lobby", 1, 2), 10, 6);
    m_site->seedDevice(siteDevice(3, "Yard", 0, 2), 20, 0);
    // Binding 100 puts channel 20 of device 3 into group 6. This is what keeps the group alive
    // when channels 10 and 11 leave it.
    m_site->seedBinding(100, 20, 6);
    // Device 1 gets a window and a preset as well, so the checks can tell removing device 2's rows
    // from emptying the tables.
    m_site->seedViewPlanBinding(2, 1);
    m_site->seedViewPlanBinding(1, 1);
    m_site->seedPreset(2, 1);
    m_site->seedPreset(1, 2);
    build();
    // Both spies start after the build and before the deletion, so they count what the deletion
    // announces.
    QSignalSpy deletedDevices(m_site->bridge(), &CCommon::signalDeleteDevice);
    QSignalSpy deletedGroups(m_site->bridge(), &CCommon::signalDeleteGroup);
    BoxAnswerer boxes(QStringLiteral("Yes"));
    encoderPanel()->deleteDeviceSlot(2);
    QCOMPARE(boxes.texts, QStringList{"Delete the device \"Lobby\"?"});

    QCOMPARE(ResourceSite::select("Source.db", "select deviceId from DeviceTable order by deviceId"),
             (QList<QVariantList>{{1}, {3}}));
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable where myDevice=2"), 0);
    // Group 6 was the deleted device's group, yet it survives because a channel is still bound to
    // it. The query after this one finds just channel 20 there.
    QCOMPARE(ResourceSite::select("Source.db", "select groupId from GroupTable order by groupId"),
             (QList<QVariantList>{{5}, {6}}));
    QCOMPARE(ResourceSite::select("Source.db", "select channelId from ChanBindGroupTable where myGroup=6"),
             (QList<QVariantList>{{20}}));
    // View plans and presets live in database files of their own, so the deletion has to reach
    // beyond Source.db.
    QCOMPARE(ResourceSite::select("PlanView.db", "select deviceId from ChannelBindTable"),
             (QList<QVariantList>{{1}}));
    QCOMPARE(ResourceSite::select("PresetPoint.db", "select myDevice from PresetPointTable"),
             (QList<QVariantList>{{1}}));
    // Listeners learn of the deletion through one signal that carries the device id. No group
    // signal may follow, since no group went.
    QCOMPARE(deletedDevices.size(), 1);
    QCOMPARE(deletedDevices.first().first().toInt(), 2);
    QCOMPARE(deletedGroups.size(), 0);
    // The bridge's model must forget the device too while still knowing the group that stayed.
    DEVICE device;
    QVERIFY(!m_site->bridge()->getDevice(&device, 2));
    GROUP group;
    QVERIFY(m_site->bridge()->getGroup(&group, 6));
    QCOMPARE(encoderTable()->rowOfDevice(2), -1);
    QCOMPARE(encoderTable()->rowCount(), 2);
    // One logout goes out for the deleted device; its id travels as text in "t2".
    const QList<QJsonObject> logouts = BridgeFixture::requests(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().value("t2").toString(), QStringLiteral("2"));
}

void TestDevicePages::deletingManyWritesOnce()
{
    m_site->seedGroup(5, "Hall");
    m_site->seedDevice(siteDevice(1, "Hall", 0, 2), 1, 5);
    m_site->seedDevice(siteDevice(2, "Lobby", 1, 2), 10, 0);
    m_site->seedDevice(siteDevice(3, "Yard", 0, 2), 20, 0);
    build();
    ManageDeviceTable *table = encoderTable();
    // Rows 0 and 1 hold devices 1 and 2, as the names in the question confirm.
    tick(table, 0);
    tick(table, 1);
    QSignalSpy deletedGroups(m_site->bridge(), &CCommon::signalDeleteGroup);
    BoxAnswerer boxes(QStringLiteral("Yes"));
    encoderPanel()->deleteSelectDeviceSlot();
    QCOMPARE(boxes.texts, QStringList{"Delete the 2 selected devices: \"Hall\", \"Lobby\"?"});
    QCOMPARE(ResourceSite::select("Source.db", "select deviceId from DeviceTable"), (QList<QVariantList>{{3}}));
    // Group 5 held nothing but device 1's channels, so it goes with them and is announced once.
    // Compare deletionCascade(), where a foreign channel keeps the group.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 0);
    QCOMPARE(deletedGroups.size(), 1);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->selectedCount(), 0);

    // The ticks went with the deleted rows, so a second press finds no selection. The list is
    // emptied first so that it holds just the new message.
    boxes.texts.clear();
    encoderPanel()->deleteSelectDeviceSlot();
    QCOMPARE(boxes.texts, QStringList{"No device is selected,please select again !"});
}

void TestDevicePages::failingDeletionChangesNothing()
{
    m_site->seedGroup(5, "Hall");
    // The group matters here: the trigger below fires when a binding is deleted, and an ungrouped
    // device would have none to delete.
    m_site->seedDevice(siteDevice(1, "Hall", 0, 2), 1, 5);
    QVERIFY(ResourceSite::exec("Source.db", "CREATE TRIGGER keep BEFORE DELETE ON ChanBindGroupTable"
                                            " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    build();
    QSignalSpy deletedDevices(m_site->bridge(), &CCommon::signalDeleteDevice);
    BoxAnswerer boxes(QStringLiteral("Yes"));
    encoderPanel()->deleteDeviceSlot(1);
    // The operator first confirms and is then told of the failure, so a failing store does not
    // pass in silence.
    QCOMPARE(boxes.texts, (QStringList{"Delete the device \"Hall\"?", "The device could not be deleted!"}));
    // One refused delete must leave every table as it was. Rows already removed before the
    // bindings were reached have to come back, which takes one transaction around the whole
    // deletion.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 1);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable"), 2);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 1);
    // No signal and, below, no logout: the session and the listeners are touched after the stores
    // have accepted the deletion, so a failed one leaves the device working.
    QCOMPARE(deletedDevices.size(), 0);
    DEVICE device;
    QVERIFY(m_site->bridge()->getDevice(&device, 1));
    QCOMPARE(encoderTable()->rowCount(), 1);
    QCOMPARE(BridgeFixture::requests(CMD_LOGOUT).size(), 0);
}

void TestDevicePages::deleteQuestionNamesTheDevices_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("question");
    QTest::newRow("one") << 1 << "Delete the selected device: \"Hall\"?";
    QTest::newRow("two") << 2 << "Delete the 2 selected devices: \"Hall\", \"Lobby\"?";
    QTest::newRow("three") << 3 << "Delete the 3 selected devices: \"Hall\", \"Lobby\", \"Yard\"?";
    // At most three names are spelled out and the rest is counted: four ticks give 3 names and 1
    // more, six give 3 names and 3 more.
    QTest::newRow("four") << 4 << "Delete the 4 selected devices: \"Hall\", \"Lobby\", \"Yard\" and 1 more?";
    QTest::newRow("six") << 6 << "Delete the 6 selected devices: \"Hall\", \"Lobby\", \"Yard\" and 3 more?";
}

// The operator ticks rows and presses Delete: the question names what goes
// (a few names, then how many more) in the English forms of its counts; No
// keeps every device.
void TestDevicePages::deleteQuestionNamesTheDevices()
{
    QFETCH(int, ticked);
    QFETCH(QString, question);
    QTranslator plurals;
    // Singular and plural wording comes from the translation file. The environment variable must
    // point to the data folder that holds it, otherwise the test stops here.
    QVERIFY(plurals.load(qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language/talvex_en.qm")));
    QCoreApplication::installTranslator(&plurals);
    // A failing check returns from the function at once, so the removal is tied to the scope.
    // Declared after the translator, the guard runs while that object still exists.
    const auto restore = qScopeGuard([&plurals] { QCoreApplication::removeTranslator(&plurals); });
    const char *const names[] = {"Hall", "Lobby", "Yard", "Gate", "Dock", "Shed"};
    // The sites alternate between 0 and 1, so the six devices are listed in the encoder table.
    for (int id = 1; id <= 6; ++id)
        m_site->seedDevice(siteDevice(id, QString::fromLatin1(names[id - 1]), id % 2), id * 10, 0);
    build();
    ManageDeviceTable *table = encoderTable();
    QCOMPARE(table->rowCount(), 6);
    // Rows are looked up by device id, so the ticks do not depend on the order the table shows.
    for (int id = 1; id <= ticked; ++id)
        tick(table, table->rowOfDevice(id));
    BoxAnswerer boxes(QStringLiteral("No"));
    // Goes through the real button, found by its object name; renaming it breaks this lookup.
    QTest::mouseClick(encoderPanel()->findChild<QPushButton *>(QStringLiteral("delDeviceButton")), Qt::LeftButton);
    QTRY_COMPARE(boxes.texts, QStringList{question});
    // The answer was No, so the six devices must still be stored.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 6);
}

// The device dialog has no parent; without a window manager it would open in
// the screen's top left corner.
void TestDevicePages::deletedWithItsDoorOnTellsTheOperator_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("linkDead"); // dead, the client not knowing yet
    QTest::newRow("online: switched off first") << true << false;
    QTest::newRow("offline: beyond reach") << false << false;
    // Online stays true here because that is what the client still believes; the dead link is set
    // separately.
    QTest::newRow("link dead unnoticed") << true << true;
}

// A device deleted while a door this client opened there is on: online it is
// switched off before its session goes; offline the off can never reach it
// any more. Nothing the device says proves it heard the off (over a link dead
// unnoticed it is taken but not heard, and the library may answer the logout
// by itself), and nothing reaches it after: the operator hears so each time.
void TestDevicePages::deletedWithItsDoorOnTellsTheOperator()
{
    QFETCH(bool, online);
    QFETCH(bool, linkDead);
    m_site->seedDevice(siteDevice(1, "Hall", 0, 2), 1, 0);
    // The login comes first because switching the door needs a session. The off that must follow
    // the deletion depends on this client having switched the output on.
    login(1);
    QCOMPARE(m_site->bridge()->setAlarmOutput(1, 1, QStringLiteral("1")), 0);
    if (!online) {
        // Settling after going offline lets the client learn of it, so at the deletion it knows
        // that no off can be sent.
        VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
        m_site->simulator().settle();
    }
    if (linkDead) {
        // In contrast to the offline case nothing is settled here, so the client goes into the
        // deletion believing the link works.
        QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1), 0);
        VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, 1);
    }
    build();
    BoxAnswerer boxes(QStringLiteral("Yes"));
    encoderPanel()->deleteDeviceSlot(1);
    if (linkDead) {
        m_site->simulator().advance(3000);
        m_site->simulator().settle();
    }
    QStringList expected{"Delete the device \"Hall\"?"};
    // The same warning is expected in all three rows, even when the off was sent, as no answer
    // shows that the device obeyed.
    expected << "The door output of \"Hall\" may still be on: this client cannot make sure the device heard it "
                "switched off, and can no longer reach it. Check the door at the device. Should the device be added "
                "again, it is switched off at its login.";
    QTRY_COMPARE(boxes.texts, expected);
    const QList<QJsonObject> switches = BridgeFixture::requests(CMD_ALARM_OUTPUT);
    // Online there are two requests, the on and the off sent during deletion, so the last p2 is 0.
    // Offline the first on remains the only one, and p2 is still 1.
    QCOMPARE(switches.size(), online ? 2 : 1);
    QCOMPARE(switches.last().value("p2").toInt(), online ? 0 : 1);
    // The same recorder (its serial number tells) added again gets its off.
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1);
    // Added again under another name at the same address, without the test touching the door
    // output this time.
    m_site->seedDevice(siteDevice(1, "Hall again", 0, 2), 1, 0);
    login(1);
    // The earlier list is a copy taken before the login, so exactly one new request is expected,
    // and its p2 of 0 means off.
    QCOMPARE(BridgeFixture::requests(CMD_ALARM_OUTPUT).size(), switches.size() + 1);
    QCOMPARE(BridgeFixture::requests(CMD_ALARM_OUTPUT).last().value("p2").toInt(), 0);
}

void TestDevicePages::addDialogOpensInTheMiddleOfTheScreen()
{
    build();
    QTest::mouseClick(encoderPanel()->findChild<QPushButton *>(QStringLiteral("addDeviceButton")), Qt::LeftButton);
    AddDevicePage *dialog = encoderPanel()->devicePage();
    QTRY_VERIFY(dialog->isVisible());
    // Position and frame are meaningful once the window is really on screen, so the test waits for
    // that before it measures.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRect area = dialog->screen()->availableGeometry();
    QVERIFY(dialog->pos() != area.topLeft());
    // The frame is measured, title bar and borders included. Centres are whole pixels, so rounding
    // may shift them by one when sizes are odd or even.
    QVERIFY(qAbs(dialog->frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(dialog->frameGeometry().center().y() - area.center().y()) <= 1);
}

// Supplies a main function with the application object the widgets need. The include after it
// brings in the generated code for the class declared in this source file.
QTEST_MAIN(TestDevicePages)
#include "tst_device_pages.moc"
