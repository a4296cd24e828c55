// Saving from the device dialog onto a fixture Source.db: the new device with
// its group, channels and bindings; the duplicate refusals; the "NVR" rule;
// modifications that keep the device id and its channels; and a store that
// fails midway, leaving file, model and dialog as they were.

#include "resource/AddDevicePage.h"
#include "resource_fixture.h"

#include "Vellix.h"
#include "VellixSim.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Saves are checked in three places that must agree: the rows in Source.db and PlanView.db, the
// bridge's model, and the dialog with its signals. A test seeds devices and groups, opens the
// dialog for adding or modifying, edits the form and saves. When the device has to be asked first,
// the commit waits for the reply, so settle() comes before the comparisons. Seeded devices carry
// serial numbers such as "SN-1", which tells a kept value from the "SIM-NVR-0001" that the site
// reports. The request log shows which logins, logouts and output switches a save caused.
DEVICE storedDevice(int deviceId, const QString &name, const SimDevice &site, int inputs)
{
    DEVICE device = BridgeFixture::device(deviceId, site);
    device.name = name;
    device.vedioInNum = inputs;
    device.seqNum = QStringLiteral("SN-%1").arg(deviceId);
    return device;
}

// Channel rows of the device as (channelId, name, myGroup), by number.
QList<QVariantList> channelRows(int deviceId)
{
    // Ordered by number and not by id, so one list comparison checks that each number kept its id,
    // name and group.
    return ResourceSite::select("Source.db",
                                QStringLiteral("select channelId, name, myGroup from ChannelTable where myDevice=%1"
                                               " order by waynum")
                                    .arg(deviceId));
}

// The two differ in the address alone, which is enough for the duplicate check to take them as two
// devices.
const SimDevice kUnreachable = {"10.0.0.1", 8000, "admin", "1", 1};
const SimDevice kUnreachable2 = {"10.0.0.2", 8000, "admin", "1", 1};

} // namespace

// Every test works on its own data folder and dialog. The tests choose between adding and
// modifying themselves, as most of them have to seed the stores before the dialog is opened.
class TestAddDeviceSave : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newDeviceWithItsChannels_data();
    void newDeviceWithItsChannels();
    void duplicates_data();
    void duplicates();
    void nvrInAnyCase_data();
    void nvrInAnyCase();
    void passwordChangeWhileOfflineKeepsChannels();
    void sameAddressModifyKeepsChannelIds();
    void renameKeepsTheOperatorsChannelNames();
    void addressChangeKeepsTheDevice();
    void addressChangeWithItsDoorOnOfflineTellsTheOperator();
    void addressChangeOfAMovedDeviceKeepsItsOff();
    void failingStoreChangesNothing();
    void alarmOutputsShowWhatWasSaid_data();
    void alarmOutputsShowWhatWasSaid();

private:
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<AddDevicePage> m_page;
};

void TestAddDeviceSave::init()
{
    m_site.reset(new ResourceSite);
    // Left closed here: openForModifying() loads a stored device, so seeding has to come first.
    m_page.reset(new AddDevicePage);
}

void TestAddDeviceSave::cleanup()
{
    // The dialog goes while the bridge it works on still exists.
    m_page.reset();
    m_site.reset();
}

void TestAddDeviceSave::newDeviceWithItsChannels_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::newRow("grouped") << true;
    QTest::newRow("ungrouped") << false;
}

// Largest group 7, largest channel 120: "Hall" (4 inputs) gets group 8 and
// channels 121..124.
void TestAddDeviceSave::newDeviceWithItsChannels()
{
    QFETCH(bool, grouped);
    m_site->seedGroup(7, "Other");
    // The seeded device takes id 1, so the new one must become 2. Its address differs from the new
    // device's, which keeps the duplicate check out of this test.
    m_site->seedDevice(storedDevice(1, "Gate", kUnreachable, 1), 120, 7);
    openForAdding(*m_page);
    fillForm(*m_page, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
    // Checked, the save creates a group named after the device and binds its channels to it.
    // Unchecked, the device and its channels get group 0 and neither a group nor a binding is
    // written.
    m_page->findChild<QCheckBox *>("groupByDevice")->setChecked(grouped);
    QSignalSpy added(m_page.get(), &AddDevicePage::signalAddDevice);
    m_page->saveSlot();
    // The form was not queried before, so the save asks the device itself. The four channels
    // follow from the input count in that reply, and the commit happens in here.
    m_site->simulator().settle();

    QCOMPARE(added.size(), 1);
    // The signal carries the device as saved, with the id and the group that the save assigned,
    // not just what was typed.
    const DEVICE device = added.first().first().value<DEVICE>();
    QCOMPARE(device.deviceId, 2);
    QCOMPARE(device.myGroup, grouped ? 8 : 0);
    QVERIFY(!m_page->isVisible());
    const int group = grouped ? 8 : 0;
    QCOMPARE(channelRows(2), (QList<QVariantList>{{121, "Hall-1", group}, {122, "Hall-2", group},
                                                  {123, "Hall-3", group}, {124, "Hall-4", group}}));
    QCOMPARE(ResourceSite::select("Source.db", "select groupId from GroupTable where name='Hall'"),
             grouped ? QList<QVariantList>{{8}} : QList<QVariantList>{});
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable where myDevice=2"),
             grouped ? 4 : 0);
    QCOMPARE(ResourceSite::select("Source.db", "select seqNum, vedioInNum from DeviceTable where deviceId=2"),
             (QList<QVariantList>{{"SIM-NVR-0001", 4}}));
    // The file was checked above; the model must hold the same. Channel 124 is the last one
    // created, so finding it shows that the run went to its end.
    CHANNEL channel;
    QVERIFY(m_site->bridge()->getChannel(&channel, 124));
    QCOMPARE(channel.name, QStringLiteral("Hall-4"));
    QList<CHANNEL> bound;
    // In the ungrouped row group 8 was never created, and asking for its channels gives an empty
    // list.
    m_site->bridge()->getChannelsOfGroup(bound, 8);
    QCOMPARE(bound.size(), grouped ? 4 : 0);
    // Group 0 stands for "no group": the ungrouped channels, although stored with myGroup 0, don't
    // count as its members.
    QCOMPARE(m_site->bridge()->isGroupEmpty(0), true);
}

void TestAddDeviceSave::duplicates_data()
{
    QTest::addColumn<bool>("modifying");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString sameName = "The device name already exists,\n please input again !";
    const QString sameAddress = "The device has been added,\n please input again !";
    QTest::newRow("add, name taken") << false << "Gate" << "10.0.0.9" << sameName;
    QTest::newRow("add, name in another case") << false << "GATE" << "10.0.0.9" << QString();
    QTest::newRow("add, address taken") << false << "Porch" << "10.0.0.2" << sameAddress;
    QTest::newRow("modify, name of another") << true << "Yard" << "10.0.0.1" << sameName;
    QTest::newRow("modify, address of another") << true << "Gate" << "10.0.0.2" << sameAddress;
    QTest::newRow("modify, own name and address") << true << "Gate" << "10.0.0.1" << QString();
}

void TestAddDeviceSave::duplicates()
{
    QFETCH(bool, modifying);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, message);
    m_site->seedDevice(storedDevice(1, "Gate", kUnreachable, 1), 1, 0);
    m_site->seedDevice(storedDevice(2, "Yard", kUnreachable2, 1), 2, 0);
    BoxAnswerer boxes;
    if (modifying)
        openForModifying(*m_page, 1);
    else
        openForAdding(*m_page);
    // Port 8000 is also the port of both seeded devices, so a taken address is taken together with
    // its port.
    fillForm(*m_page, name, address, 8000, "1");
    // From here on the log holds only what the save sends.
    BridgeFixture::clearLog();
    m_page->saveSlot();
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        // The duplicate check has to come before any request. Waiting until the simulator is idle
        // makes the empty log meaningful, as a request still on its way would otherwise be missed.
        VellixSim_waitIdle(5000);
        QCOMPARE(BridgeFixture::requestLog().size(), 0);
        QVERIFY(m_page->isVisible());
        QCOMPARE(formEdit(*m_page, "nameEdit")->text(), name);
        QCOMPARE(formEdit(*m_page, "addressEdit")->text(), address);
    }
    // An accepted row has a query running, which must end before cleanup() removes the dialog and
    // the site.
    m_site->simulator().settle();
}

void TestAddDeviceSave::nvrInAnyCase_data()
{
    QTest::addColumn<bool>("modifying");
    QTest::addColumn<QString>("name");
    QTest::newRow("add nvr") << false << "nvr";
    QTest::newRow("add nVr") << false << "nVr";
    QTest::newRow("modify to NVR") << true << "NVR";
    QTest::newRow("modify to Nvr") << true << "Nvr";
}

void TestAddDeviceSave::nvrInAnyCase()
{
    // A device saved under this name, in whatever case, becomes the one getNvrDeviceId() returns,
    // while the name itself is kept as typed: "nVr" stays "nVr".
    QFETCH(bool, modifying);
    QFETCH(QString, name);
    m_site->seedDevice(storedDevice(1, "Gate", kSimDevices[0], 4), 1, 0);
    if (modifying) {
        openForModifying(*m_page, 1);
        formEdit(*m_page, "nameEdit")->setText(name);
    } else {
        openForAdding(*m_page);
        // Adding uses the site's second device, because the first one's address belongs to "Gate"
        // and would be refused as a duplicate.
        fillForm(*m_page, name, kSimDevices[1].address, kSimDevices[1].port, kSimDevices[1].password);
    }
    m_page->saveSlot();
    m_site->simulator().settle();
    QCOMPARE(m_site->bridge()->getNvrDeviceId(), modifying ? 1 : 2);
    QCOMPARE(m_site->bridge()->getDeviceName(modifying ? 1 : 2), name);
}

// The device does not answer: its channels, their bindings and the view
// plans that show them stay; only the password changes.
void TestAddDeviceSave::passwordChangeWhileOfflineKeepsChannels()
{
    // The group has the device's name, and the four channels 10 to 13 are bound to it. Group,
    // bindings and view plan each have to outlive the save.
    m_site->seedGroup(5, "Hall");
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[0], 4), 10, 5);
    m_site->seedViewPlanBinding(1, 2);
    openForModifying(*m_page, 1);
    formEdit(*m_page, "passwordEdit")->setText("changed");
    // -9997 is a device that did not answer in time. It says nothing about the inputs, so the save
    // must not take it as a count of 0, which would drop all the channels.
    VellixSim_override(CMD_LOGIN, -9997, 0, 1);
    QSignalSpy changed(m_page.get(), &AddDevicePage::signalChangedDevice);
    m_page->saveSlot();
    m_site->simulator().settle();

    // Not logged in, the device has no session to ask: the query logs in
    // under the next free id, and that login goes again.
    const QList<QJsonObject> logins = BridgeFixture::requests(CMD_LOGIN);
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.first().value("t3").toString(), QStringLiteral("2"));
    QVERIFY(BridgeFixture::requests(CMD_GET_DEVICE_INFO).isEmpty());
    QCOMPARE(BridgeFixture::requests(CMD_LOGOUT).size(), 1);
    QCOMPARE(BridgeFixture::requests(CMD_LOGOUT).first().value("t2").toString(), QStringLiteral("2"));
    // A query without an answer doesn't hold the save up: the dialog closes and the change is
    // announced once.
    QVERIFY(!m_page->isVisible());
    QCOMPARE(changed.size(), 1);
    // The ids matter, not only the number of rows: group bindings refer to channels by id, so
    // channels deleted and created again would lose them.
    QCOMPARE(channelRows(1), (QList<QVariantList>{{10, "Hall-1", 5}, {11, "Hall-2", 5}, {12, "Hall-3", 5},
                                                  {13, "Hall-4", 5}}));
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable where myGroup=5"), 4);
    QCOMPARE(ResourceSite::count("PlanView.db", "select count(*) from ChannelBindTable where deviceId=1"), 1);
    // The new password is stored beside the old count and serial number; the failed query must not
    // blank them.
    QCOMPARE(ResourceSite::select("Source.db", "select passwd, vedioInNum, seqNum from DeviceTable where deviceId=1"),
             (QList<QVariantList>{{"changed", 4, "SN-1"}}));
    DEVICE device;
    QVERIFY(m_site->bridge()->getDevice(&device, 1));
    QCOMPARE(device.passwd, QStringLiteral("changed"));
    QCOMPARE(device.vedioInNum, 4);
    QList<CHANNEL> bound;
    m_site->bridge()->getChannelsOfGroup(bound, 5);
    QCOMPARE(bound.size(), 4);
    // The login loop tries the new password.
    QCOMPARE(m_site->bridge()->getDeviceStatus(1), 0);
}

// A rename with a good query: channel ids stay, names follow, the operator's
// own grouping of a channel stays, numbers above the reported count go, and
// the device's own group is renamed with it.
void TestAddDeviceSave::sameAddressModifyKeepsChannelIds()
{
    // Group 5 has the device's name and counts as its own, so a rename reaches it. Group 6 is the
    // operator's and keeps its name.
    m_site->seedGroup(5, "Hall");
    m_site->seedGroup(6, "Custom");
    // Six inputs give channels 10 to 15. The site reports four, so numbers 5 and 6, which are
    // channels 14 and 15, have to go.
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[0], 6), 10, 5);
    // Channel 12 was placed into the operator's group.
    ResourceSite::exec("Source.db", "update ChannelTable set myGroup=6 where channelId=12");
    // exec() writes to the file alone, so the model's channel is changed as well; both must agree
    // before the save.
    CHANNEL moved;
    m_site->bridge()->getChannel(&moved, 12);
    moved.myGroup = 6;
    m_site->bridge()->modifyChannel(12, moved);
    // A binding row holds a copy of the channel's name, so the rename has to reach this one too,
    // although it lies in a group that isn't the device's.
    m_site->seedBinding(50, 12, 6);
    m_site->seedViewPlanBinding(1, 2);

    openForModifying(*m_page, 1);
    formEdit(*m_page, "nameEdit")->setText("Hall East");
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("4"));
    // The query before has already brought the counts for this login, so the save commits at once
    // and the dialog is closed without another settle().
    m_page->saveSlot();
    QVERIFY(!m_page->isVisible());

    // Channel 12 is number 3: it takes the new device name but stays in group 6, while the others
    // stay in group 5.
    QCOMPARE(channelRows(1), (QList<QVariantList>{{10, "Hall East-1", 5}, {11, "Hall East-2", 5},
                                                  {12, "Hall East-3", 6}, {13, "Hall East-4", 5}}));
    QCOMPARE(ResourceSite::select("Source.db", "select name from GroupTable where groupId=5"),
             (QList<QVariantList>{{"Hall East"}}));
    // Still two groups: the device's group was renamed, not replaced by a new one beside it.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 2);
    QCOMPARE(ResourceSite::select("Source.db", "select name from ChanBindGroupTable where myGroup=6"),
             (QList<QVariantList>{{"Hall East-3"}}));
    // The bindings of the removed channels must go with them, or the group would point at channels
    // that don't exist.
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChanBindGroupTable where channelId in (14, 15)"),
             0);
    // The view plan shows number 2, which is within the reported four, so its binding stays.
    QCOMPARE(ResourceSite::count("PlanView.db", "select count(*) from ChannelBindTable where deviceId=1"), 1);
    DEVICE device;
    QVERIFY(m_site->bridge()->getDevice(&device, 1));
    QCOMPARE(device.myGroup, 5);
    QCOMPARE(device.vedioInNum, 4);
    CHANNEL channel;
    // The same outcome in the model: 14 is gone, 12 is renamed and still in the operator's group.
    QVERIFY(!m_site->bridge()->getChannel(&channel, 14));
    QVERIFY(m_site->bridge()->getChannel(&channel, 12));
    QCOMPARE(channel.myGroup, 6);
    QCOMPARE(channel.name, QStringLiteral("Hall East-3"));
    GROUP group;
    QVERIFY(m_site->bridge()->getGroup(&group, 5));
    QCOMPARE(group.name, QStringLiteral("Hall East"));
}

// The operator named channel 11 "Front door"; renaming the device in the
// dialog renames the channels that still carry the generated name only.
void TestAddDeviceSave::renameKeepsTheOperatorsChannelNames()
{
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[0], 4), 10, 0);
    // Channel 11 is number 2, whose generated name would be "Hall-2". The name is changed in the
    // file here and in the model below.
    QVERIFY(ResourceSite::exec("Source.db", "update ChannelTable set name='Front door' where channelId=11"));
    CHANNEL named;
    m_site->bridge()->getChannel(&named, 11);
    named.name = QStringLiteral("Front door");
    m_site->bridge()->modifyChannel(11, named);

    openForModifying(*m_page, 1);
    QLineEdit *name = formEdit(*m_page, "nameEdit");
    // Typed and clicked as an operator would, so the save button's connection is exercised and not
    // only the slot.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Hall East"));
    QTest::mouseClick(m_page->findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    m_site->simulator().settle();
    QVERIFY(!m_page->isVisible());

    // The kept name doesn't shift the numbering: channel 12 is still number 3 and becomes "Hall
    // East-3".
    QCOMPARE(channelRows(1), (QList<QVariantList>{{10, "Hall East-1", 0}, {11, "Front door", 0},
                                                  {12, "Hall East-3", 0}, {13, "Hall East-4", 0}}));
    CHANNEL channel;
    QVERIFY(m_site->bridge()->getChannel(&channel, 11));
    QCOMPARE(channel.name, QStringLiteral("Front door"));
    QVERIFY(m_site->bridge()->getChannel(&channel, 12));
    QCOMPARE(channel.name, QStringLiteral("Hall East-3"));
}

void TestAddDeviceSave::addressChangeKeepsTheDevice()
{
    // A changed address keeps the device's id, group and channels, but not its view plan bindings,
    // unlike a changed name or password.
    m_site->seedGroup(5, "Hall");
    // Seeded at the site's second device and moved to the first below, so both the old and the new
    // address belong to a device of the site.
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[1], 4), 10, 5);
    m_site->seedViewPlanBinding(1, 2);
    openForModifying(*m_page, 1);
    formEdit(*m_page, "addressEdit")->setText(kSimDevices[0].address);
    formEdit(*m_page, "passwordEdit")->setText(kSimDevices[0].password);
    m_page->saveSlot();
    m_site->simulator().settle();

    // The new address was asked under a login of its own (the next free id),
    // logged out once it answered; then the device's session at the old one.
    const QList<QJsonObject> logouts = BridgeFixture::requests(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 2);
    QCOMPARE(logouts.first().value("t2").toString(), QStringLiteral("2"));
    QCOMPARE(logouts.first().value("t1").toString(), QString::fromLatin1(kSimDevices[0].address));
    QCOMPARE(logouts.last().value("p1").toInt(), 1);  // the device style
    QCOMPARE(logouts.last().value("t1").toString(), QString::fromLatin1(kSimDevices[1].address));
    QCOMPARE(logouts.last().value("t2").toString(), QStringLiteral("1"));
    // One row with the old id: the device was changed in place, not removed and added again.
    QCOMPARE(ResourceSite::select("Source.db", "select deviceId, ip from DeviceTable"),
             (QList<QVariantList>{{1, kSimDevices[0].address}}));
    QCOMPARE(channelRows(1), (QList<QVariantList>{{10, "Hall-1", 5}, {11, "Hall-2", 5}, {12, "Hall-3", 5},
                                                  {13, "Hall-4", 5}}));
    // The binding seeded above is gone after the move.
    QCOMPARE(ResourceSite::count("PlanView.db", "select count(*) from ChannelBindTable where deviceId=1"), 0);
    QCOMPARE(m_site->bridge()->getDeviceStatus(1), 0);
}

// The device form's address now reaches another device, while the door this
// client opened at the old one, offline, is owed its off: the one now at this
// id is not sent that off, and at its login the operator is told that the old
// door may be open.
void TestAddDeviceSave::addressChangeWithItsDoorOnOfflineTellsTheOperator()
{
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[1], 4), 10, 0);
    // The output is switched through the device's session, so the login has to come first.
    QVERIFY(m_site->simulator().logIn());
    QCOMPARE(m_site->bridge()->setAlarmOutput(1, 1, QStringLiteral("1")), 0);
    // The device goes offline with its output still on, so the off can't be delivered to it.
    VellixSim_setOnline(kSimDevices[1].address, kSimDevices[1].port, 0);
    m_site->simulator().settle();
    BoxAnswerer boxes;
    openForModifying(*m_page, 1);
    formEdit(*m_page, "addressEdit")->setText(kSimDevices[0].address);
    formEdit(*m_page, "passwordEdit")->setText(kSimDevices[0].password);
    m_page->saveSlot();
    m_site->simulator().settle();
    // The save itself says nothing; the message belongs to the next login, when another device
    // turns out to be at the address.
    QVERIFY(boxes.texts.isEmpty());

    // Device Manage shows it in the box deletions show.
    QSignalSpy leftOn(m_site->bridge(), &CCommon::signalOutputsLeftOn);
    // The spy has to be in place before this login, as the signal is emitted during it.
    QVERIFY(m_site->simulator().logIn());
    QCOMPARE(leftOn, (QList<QVariantList>{{QStringLiteral("Hall")}}));
    const QList<QJsonObject> switches = BridgeFixture::requests(CMD_ALARM_OUTPUT);
    // The log was not cleared, so the single request is the switch-on from the start (p2 is 1). An
    // off sent to the new device would be a second one.
    QCOMPARE(switches.size(), 1);
    QCOMPARE(switches.first().value("p2").toInt(), 1);
}

// The recorder moved to another address while the door this client opened
// there is owed its off: the form's new address reaches it, and it hears the
// off there; nothing is told, as nothing is lost.
void TestAddDeviceSave::addressChangeOfAMovedDeviceKeepsItsOff()
{
    m_site->seedDevice(storedDevice(1, "Hall", kSimDevices[0], 4), 10, 0);
    QVERIFY(m_site->simulator().logIn());
    QCOMPARE(m_site->bridge()->setAlarmOutput(1, 1, QStringLiteral("1")), 0);
    const QString moved = QStringLiteral("192.168.1.99");
    QJsonArray devices = BridgeFixture::siteDevices();
    // at() and toObject() give copies, so the edited recorder has to be put back with replace()
    // before the whole site is configured again.
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert(QStringLiteral("address"), moved);
    devices.replace(0, recorder);
    QCOMPARE(VellixSim_configure(BridgeFixture::siteJson(devices).constData()), 0);
    m_site->simulator().settle();
    // Nothing answers at the old address any more, so the off fails with -1. That failure is what
    // leaves it owed.
    QCOMPARE(m_site->bridge()->setAlarmOutput(1, 0, QStringLiteral("1")), -1);
    BoxAnswerer boxes;
    openForModifying(*m_page, 1);
    formEdit(*m_page, "addressEdit")->setText(moved);
    m_page->saveSlot();
    m_site->simulator().settle();

    QVERIFY(m_site->simulator().logIn());
    // The simulator counts outputs from 0 and the requests from "1", so index 0 is the output
    // switched above; state 0 means off.
    QCOMPARE(VellixSim_outputState(moved.toLatin1().constData(), kSimDevices[0].port, 0), 0);
    const QList<QJsonObject> switches = BridgeFixture::requests(CMD_ALARM_OUTPUT);
    // The last switch request is the off made up for at the login, after the first one that had
    // opened the door.
    QCOMPARE(switches.last().value("p2").toInt(), 0);
    QCOMPARE(switches.last().value("t1").toString(), QStringLiteral("1"));
    QVERIFY(boxes.texts.isEmpty());
}

void TestAddDeviceSave::failingStoreChangesNothing()
{
    BoxAnswerer boxes;
    m_site->seedDevice(storedDevice(1, "Gate", kUnreachable, 1), 1, 0);
    // The device has four inputs, so the third channel is refused when part of the save is already
    // written. In SQLite, ABORT undoes only the failing statement and leaves the transaction open,
    // so the earlier rows disappear only if the save rolls the whole transaction back.
    QVERIFY(ResourceSite::exec("Source.db", "CREATE TRIGGER refuse BEFORE INSERT ON ChannelTable WHEN NEW.waynum = 3"
                                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    openForAdding(*m_page);
    fillForm(*m_page, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
    QSignalSpy added(m_page.get(), &AddDevicePage::signalAddDevice);
    m_page->saveSlot();
    m_site->simulator().settle();

    QCOMPARE(boxes.texts, QStringList{"The device could not be saved, nothing was changed!"});
    // No signal may announce a device that isn't stored.
    QCOMPARE(added.size(), 0);
    QVERIFY(m_page->isVisible());
    // The failed save is no longer waiting, so a later reply can't commit it, and the form keeps
    // its text for another try.
    QVERIFY(!m_page->hasPendingSave());
    QCOMPARE(formEdit(*m_page, "nameEdit")->text(), QStringLiteral("Hall"));
    QCOMPARE(formEdit(*m_page, "passwordEdit")->text(), QString::fromLatin1(kSimDevices[0].password));
    // Only the seeded device and its one channel remain, and no group was left behind for "Hall".
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 1);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from GroupTable"), 0);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable"), 1);
    DEVICE device;
    QVERIFY(!m_site->bridge()->getDeviceByName(&device, "Hall"));
    // The model's largest ids are the seeded ones again, so the failed save used up no channel or
    // group number.
    QCOMPARE(m_site->bridge()->getMaxChannelId(), 1);
    QCOMPARE(m_site->bridge()->getMaxGroupId(), 0);
}

void TestAddDeviceSave::alarmOutputsShowWhatWasSaid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // An editor left empty is stored as 0, a typed count as its number.
    QTest::newRow("left empty") << QString() << 0;
    QTest::newRow("typed 2") << QStringLiteral("2") << 2;
}

// The site's NVR answers its login with its inputs and no alarm outputs: the
// form says so before and after the device is saved, and shows a count the
// operator typed as typed.
void TestAddDeviceSave::alarmOutputsShowWhatWasSaid()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject nvr = devices.at(0).toObject();
    // The device really gets two outputs, so the empty editor below comes from a reply that leaves
    // them out and not from a device without any.
    nvr.insert(QStringLiteral("alarmInputs"), 4);
    nvr.insert(QStringLiteral("alarmOutputs"), 2);
    devices.replace(0, nvr);
    QCOMPARE(VellixSim_configure(BridgeFixture::siteJson(devices).constData()), 0);
    openForAdding(*m_page);
    fillForm(*m_page, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QLineEdit *outputs = formEdit(*m_page, "alarmOutEdit");
    QCOMPARE(formEdit(*m_page, "alarmInEdit")->text(), QStringLiteral("4"));
    // An unknown count stays an empty text with a placeholder. A "0" here would read as a device
    // that has no outputs.
    QCOMPARE(outputs->text(), QString());
    QCOMPARE(outputs->placeholderText(), QStringLiteral("Not reported by the device"));
    outputs->setText(typed);
    m_page->saveSlot();
    m_site->simulator().settle();
    QCOMPARE(ResourceSite::select("Source.db", "select alarmInNum, alarmOutNum from DeviceTable where deviceId=1"),
             (QList<QVariantList>{{4, stored}}));

    // Opened again, the stored 0 must turn back into the empty text with its placeholder, while a
    // stored 2 shows as "2". The dialog is the same one, so the outputs pointer is still valid.
    openForModifying(*m_page, 1);
    QCOMPARE(formEdit(*m_page, "alarmInEdit")->text(), QStringLiteral("4"));
    QCOMPARE(outputs->text(), typed);
    QCOMPARE(outputs->placeholderText(), QStringLiteral("Not reported by the device"));
}

QTEST_MAIN(TestAddDeviceSave)
#include "tst_add_device_save.moc"
