// The in-memory installation: lists, lookups, numbering, modification and the
// loading of "Source.db".

#include "TestDataFolder.h"
#include "core/DeviceModel.h"
#include "core/SourceTableLoader.h"
#include "db/SqliteFile.h"

#include <QSqlQuery>
#include <QtTest>

// Every slot builds its own DeviceModel, so no test relies on entries left by another. Lookups
// such as getDevice return a bool and fill an out parameter, and the checks cover both the hit and
// the miss. The two database tests go in separate steps: SourceTableLoader fills plain lists, and
// the model changes only when a list is handed to one of its replace methods.
class TestCCommonModel : public QObject
{
    Q_OBJECT

private slots:
    void numberingStartsAfterLargest();
    void deviceLookups();
    void channelAndBindingLookups();
    void removals();
    void modifyDeviceKeepsManufacturerAndStatus();
    void entriesOutliveRemovalWhileHeld();
    void decoderListAndNorekCount();
    void loadFromSourceFile();
    void failedLoadKeepsOldList();
};

// Style "1" is the default here; the decoder test overwrites it with "2". The manufactory field is
// left as DEVICE sets it, so a test that depends on it has to assign it.
static DEVICE makeDevice(int deviceId, const QString &name, const QString &ip = "10.1.1.1", int port = 37777)
{
    DEVICE device;
    device.deviceId = deviceId;
    device.name = name;
    device.ip = ip;
    device.port = port;
    device.style = "1";
    return device;
}

// One CHANNEL type serves both lists. With group and bindId left at 0 it is a plain channel;
// makeChannel(12, 7, 1, 4, 9) is channel 12 of device 7, waynum 1, bound to group 4 under binding
// 9.
static CHANNEL makeChannel(int channelId, int deviceId, int waynum, int group = 0, int bindId = 0)
{
    CHANNEL channel;
    channel.channelId = channelId;
    channel.myDevice = deviceId;
    channel.waynum = waynum;
    channel.myGroup = group;
    channel.chanBindId = bindId;
    channel.name = QStringLiteral("ch%1").arg(channelId);
    return channel;
}

void TestCCommonModel::numberingStartsAfterLargest()
{
    DeviceModel model;
    // Empty lists must answer 0, so that taking the largest id plus one yields 1 for the first
    // entry.
    QCOMPARE(model.getMaxDeviceId(), 0);
    QCOMPARE(model.getMaxChannelId(), 0);
    QCOMPARE(model.getMaxGroupId(), 0);
    QCOMPARE(model.getMaxChanBindId(), 0);
    // The larger id goes in first: a getter that returned the last entry's id would give 3 and
    // fail the check for 7.
    model.addDevice(makeDevice(7, "a"));
    model.addDevice(makeDevice(3, "b"));
    model.addChannel(makeChannel(12, 7, 1));
    // The binding repeats channel 12 but has its own number, 9. The four maxima are expected to
    // stay independent of each other: 7, 12, 5 and 9.
    model.addChanBindGroup(makeChannel(12, 7, 1, 4, 9));
    GROUP group;
    group.groupId = 5;
    model.addGroup(group);
    QCOMPARE(model.getMaxDeviceId(), 7);
    QCOMPARE(model.getMaxChannelId(), 12);
    QCOMPARE(model.getMaxGroupId(), 5);
    QCOMPARE(model.getMaxChanBindId(), 9);
}

void TestCCommonModel::deviceLookups()
{
    DeviceModel model;
    DEVICE zero = makeDevice(0, "zero");
    model.addDevice(zero);
    model.addDevice(makeDevice(2, "NVR", "10.0.0.2", 8000));
    DEVICE out;
    // The device with id 0 was added above, yet asking for id 0 must miss.
    QVERIFY(!model.getDevice(&out, 0));
    QVERIFY(model.getDevice(&out, 2));
    QCOMPARE(out.name, QStringLiteral("NVR"));
    QVERIFY(model.getDeviceByNameNoCase(&out, "nvr"));
    QVERIFY(!model.getDeviceByName(&out, "nvr"));
    // Port 0 is no wildcard: the address matches, but the stored port is 8000.
    QVERIFY(!model.getDeviceByAddress(&out, "10.0.0.2", 0));
    QVERIFY(model.getDeviceByAddress(&out, "10.0.0.2", 8000));
    QVERIFY(!model.getDeviceByAddress(&out, "10.0.0.2", 8001));
    QCOMPARE(model.getDeviceIdByIp("10.0.0.2"), 2);
    QCOMPARE(model.getDeviceIdByIp("10.9.9.9"), -1);
    QCOMPARE(model.getDeviceName(2), QStringLiteral("NVR"));
    QCOMPARE(model.getDeviceName(9), QString());
    // A new entry starts logged out.
    QCOMPARE(model.getDeviceStatus(2), 0);
    // An unknown device reads as 0 too, so this value alone does not tell a logged-out device from
    // a missing one; setDeviceStatus does, by returning false.
    QCOMPARE(model.getDeviceStatus(9), 0);
    QVERIFY(model.setDeviceStatus(2, 1));
    QVERIFY(!model.setDeviceStatus(9, 1));
    QCOMPARE(model.getDeviceStatus(2), 1);
}

void TestCCommonModel::channelAndBindingLookups()
{
    DeviceModel model;
    model.addChannel(makeChannel(1, 5, 1));
    model.addChannel(makeChannel(2, 5, 2));
    model.addChannel(makeChannel(3, 6, 1));
    model.addChanBindGroup(makeChannel(2, 5, 2, 4, 11));

    CHANNEL out;
    // A marker value: getChannel has to leave chanBindId alone, so 42 must survive the call.
    // Assigning the whole entry to the out parameter would break this.
    out.chanBindId = 42;
    QVERIFY(model.getChannel(&out, 2));
    QCOMPARE(out.waynum, 2);
    QCOMPARE(out.chanBindId, 42);
    // Waynum 1 exists on device 5 as channel 1 and on device 6 as channel 3, so the device must be
    // part of the match.
    QVERIFY(model.getChannelByWaynum(&out, 6, 1));
    QCOMPARE(out.channelId, 3);
    QCOMPARE(model.getChannelWaynum(3), 1);
    QCOMPARE(model.getChannelWaynum(99), -1);
    QCOMPARE(model.getChannelId(5, 2), 2);
    QCOMPARE(model.getChannelId(5, 9), -1);

    QList<CHANNEL> ofDevice;
    model.getChannelsOfDevice(ofDevice, 5);
    QCOMPARE(ofDevice.size(), 2);
    // Channel 2 is bound under 11, but entries taken from the channel list carry no binding
    // number. The group query below reads the bindings and does return 11.
    QCOMPARE(ofDevice[1].chanBindId, 0);
    QList<CHANNEL> ofGroup;
    model.getChannelsOfGroup(ofGroup, 4);
    QCOMPARE(ofGroup.size(), 1);
    QCOMPARE(ofGroup[0].chanBindId, 11);
    QVERIFY(!model.isGroupEmpty(4));
    // A group that no binding names counts as empty; it need not exist in the group list.
    QVERIFY(model.isGroupEmpty(5));
}

void TestCCommonModel::removals()
{
    DeviceModel model;
    model.addChanBindGroup(makeChannel(7, 1, 1, 3, 1));
    model.addChanBindGroup(makeChannel(7, 1, 1, 3, 2));
    model.addChanBindGroup(makeChannel(7, 1, 1, 4, 3));
    model.addChanBindGroup(makeChannel(8, 1, 2, 3, 4));
    // Channel and group must both match, and all matches go: bindings 1 and 2 are removed, 3 stays
    // because it is in group 4, and 4 stays because it is channel 8.
    model.removeChanBindGroup(7, 3);
    QList<CHANNEL> left;
    model.getChannelsOfGroup(left, 3);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].channelId, 8);
    QVERIFY(!model.isGroupEmpty(4));
    // The two bindings left, 3 and 4, sit in different groups but share device 1, so this one call
    // empties both groups.
    model.removeChanBindGroupOfDevice(1);
    QVERIFY(model.isGroupEmpty(3) && model.isGroupEmpty(4));

    GROUP a, b;
    a.groupId = 1;
    a.name = "lobby";
    b.groupId = 2;
    b.name = "lobby";
    model.addGroup(a);
    model.addGroup(b);
    // Names may repeat, and only the first match is removed: group 1 goes, group 2 still answers
    // to "lobby".
    model.removeGroupByName("lobby");
    GROUP out;
    QVERIFY(!model.getGroup(&out, 1));
    QVERIFY(model.getGroupByName(&out, "lobby"));
    QCOMPARE(out.groupId, 2);

    model.addDevice(makeDevice(1, "x"));
    // The model accepts a second device with the same id. removeDevice then takes the first one
    // only, which leaves "y" to answer for id 1.
    model.addDevice(makeDevice(1, "y"));
    model.addChannel(makeChannel(1, 1, 1));
    model.addChannel(makeChannel(2, 1, 2));
    model.removeDevice(1);
    DEVICE device;
    QVERIFY(model.getDevice(&device, 1));
    QCOMPARE(device.name, QStringLiteral("y"));
    // Channels stay until they are removed on their own.
    QCOMPARE(model.channels().size(), 2);
    model.removeChannelsOfDevice(1);
    QCOMPARE(model.channels().size(), 0);
}

void TestCCommonModel::modifyDeviceKeepsManufacturerAndStatus()
{
    DeviceModel model;
    DEVICE device = makeDevice(4, "old");
    device.manufactory = 2;
    model.addDevice(device);
    model.setDeviceStatus(4, 1);
    DEVICE changed = makeDevice(6, "new");
    // The replacement differs in id, name and manufactory, so the checks can tell which fields are
    // taken over (id 6, "new") and which are kept (manufactory 2, status 1).
    changed.manufactory = 3;
    // The first argument finds the entry by its old id, while the new id comes from the value;
    // afterwards 4 is unknown and 6 is found.
    QVERIFY(model.modifyDevice(4, changed));
    DEVICE out;
    QVERIFY(!model.getDevice(&out, 4));
    QVERIFY(model.getDevice(&out, 6));
    QCOMPARE(out.name, QStringLiteral("new"));
    QCOMPARE(out.manufactory, 2);
    QCOMPARE(model.getDeviceStatus(6), 1);
    QVERIFY(!model.modifyDevice(99, changed));
}

void TestCCommonModel::entriesOutliveRemovalWhileHeld()
{
    DeviceModel model;
    model.addDevice(makeDevice(1, "held"));
    // The snapshot holds a reference on each entry, so whoever takes one must release each entry
    // when done with it.
    QList<C_Device *> held = model.devices().snapshot();
    QCOMPARE(held.size(), 1);
    model.removeDevice(1);
    QCOMPARE(model.devices().size(), 0);
    // Still valid: the snapshot's reference keeps it.
    QCOMPARE(held.first()->name, QStringLiteral("held"));
    // Release returns the references left. 0 means this was the last one and the object is
    // destroyed, so the pointer must not be used after this line.
    QCOMPARE(held.first()->Release(), 0);
}

void TestCCommonModel::decoderListAndNorekCount()
{
    DeviceModel model;
    DEVICE encoder = makeDevice(1, "enc");
    // The expected count of 2 comes from channels 1 and 2, which belong to this device; channel 3
    // belongs to the decoder and is left out.
    encoder.manufactory = 3;
    DEVICE decoder = makeDevice(2, "dec");
    decoder.style = "2";
    model.addDevice(encoder);
    model.addDevice(decoder);
    model.addChannel(makeChannel(1, 1, 1));
    model.addChannel(makeChannel(2, 1, 2));
    model.addChannel(makeChannel(3, 2, 1));
    QList<DEVICE> decoders;
    model.getDecoderList(decoders);
    QCOMPARE(decoders.size(), 1);
    QCOMPARE(decoders.first().deviceId, 2);
    QCOMPARE(model.getNorekChannelCount(), 2);
}

// A failing QVERIFY returns from this helper only. The test is marked as failed, but its caller
// carries on with whatever tables exist by then.
static void createSourceTables(QSqlDatabase database)
{
    QSqlQuery query(database);
    QVERIFY(query.exec("CREATE TABLE IF NOT EXISTS GroupTable (id INTEGER PRIMARY KEY autoincrement, groupId "
                       "INTEGER,name varchar(20), myGroup INTEGER, demo varchar(20))"));
    QVERIFY(query.exec(
        "CREATE TABLE IF NOT EXISTS DeviceTable (id INTEGER PRIMARY KEY, deviceId INTEGER, name varchar(20), ip "
        "varchar(20), port INTEGER, user varchar(20),passwd varchar(20), myGroup INTEGER, seqNum varchar(20), "
        "manufactory INTEGER, addingMode varchar(20),style varchar(10),vedioInNum INTEGER, vedioOutNum INTEGER, "
        "alarmInNum INTEGER, alarmOutNum INTEGER, intelligentCodeNum INTEGER, vedioChannelNum INTEGER,demo "
        "varchar(50),deviceType INTEGER)"));
    QVERIFY(query.exec("CREATE TABLE IF NOT EXISTS ChannelTable (id INTEGER PRIMARY KEY , channelId "
                       "INTEGER,waynum INTEGER, name varchar(20), myDevice INTEGER, style varchar(20), demo "
                       "varchar(50),myGroup INTEGER)"));
    QVERIFY(query.exec("CREATE TABLE IF NOT EXISTS ChanBindGroupTable (id INTEGER PRIMARY KEY , chanBindId "
                       "INTEGER,channelId INTEGER, myGroup INTEGER, waynum INTEGER, name varchar(20),myDevice "
                       "INTEGER, style varchar(20))"));
    // Values follow the column order, with NULL letting SQLite assign the row id. The password
    // holds a comma to show that it comes through as one field.
    QVERIFY(query.exec("INSERT INTO DeviceTable VALUES (NULL, 3, 'NVR', '10.0.0.3', 8000, 'admin', 'p,w', 1, "
                       "'SN1', 2, '1', '1', 4, 0, 4, 2, 0, 4, 'demo', 7)"));
    // The columns not named here stay NULL, which sets up the default checks on the second device.
    QVERIFY(query.exec("INSERT INTO DeviceTable (deviceId, name) VALUES (5, 'bare')"));
    QVERIFY(query.exec("INSERT INTO ChannelTable VALUES (NULL, 10, 1, 'NVR-1', 3, '1', 'd', 2)"));
    QVERIFY(query.exec("INSERT INTO GroupTable VALUES (NULL, 2, 'lobby', 0, 'g')"));
    // The order differs from ChannelTable: chanBindId 6 comes before channelId 10, and myDevice 3
    // is next to last. The checks on these three values would catch mixed-up columns.
    QVERIFY(query.exec("INSERT INTO ChanBindGroupTable VALUES (NULL, 6, 10, 2, 1, 'NVR-1', 3, '1')"));
}

void TestCCommonModel::loadFromSourceFile()
{
    TestDataFolder folder;
    {
        QSqlDatabase database = SqliteFile::open("model_test", "Source.db");
        createSourceTables(database);
        QList<C_Device *> devices;
        QVERIFY(SourceTableLoader::loadDevices(database, devices));
        // The size is checked before any indexing: a failed QCOMPARE leaves the test, so both
        // entries exist further down.
        QCOMPARE(devices.size(), 2);
        const C_Device &nvr = *devices[0];
        QCOMPARE(nvr.deviceId, 3);
        QCOMPARE(nvr.name, QStringLiteral("NVR"));
        QCOMPARE(nvr.ip, QStringLiteral("10.0.0.3"));
        QCOMPARE(nvr.port, 8000);
        QCOMPARE(nvr.passwd, QStringLiteral("p,w"));
        QCOMPARE(nvr.seqNum, QStringLiteral("SN1"));
        QCOMPARE(nvr.manufactory, 2);
        QCOMPARE(nvr.addingMode, QStringLiteral("1"));
        QCOMPARE(nvr.alarmOutNum, 2);
        QCOMPARE(nvr.vedioChannelNum, 4);
        QCOMPARE(nvr.demo, QStringLiteral("demo"));
        QCOMPARE(nvr.deviceType, 7);
        QCOMPARE(nvr.status, 0);
        // NULL columns read as 0 and empty texts.
        QCOMPARE(devices[1]->port, 0);
        QCOMPARE(devices[1]->ip, QString());
        QCOMPARE(devices[1]->deviceType, 0);

        QList<C_Channel *> channels, bindings;
        QList<C_Group *> groups;
        QVERIFY(SourceTableLoader::loadChannels(database, channels));
        QVERIFY(SourceTableLoader::loadGroups(database, groups));
        QVERIFY(SourceTableLoader::loadBindings(database, bindings));
        QCOMPARE(channels.size(), 1);
        QCOMPARE(channels[0]->myGroup, 2);
        QCOMPARE(channels[0]->demo, QStringLiteral("d"));
        QCOMPARE(groups[0]->name, QStringLiteral("lobby"));
        QCOMPARE(bindings[0]->chanBindId, 6);
        QCOMPARE(bindings[0]->channelId, 10);
        QCOMPARE(bindings[0]->myDevice, 3);

        DeviceModel model;
        model.replaceDevices(devices);
        model.replaceChannels(channels);
        model.replaceGroups(groups);
        model.replaceBindings(bindings);
        // The largest id, 5, comes from the row with NULL columns, so that row has to reach the
        // model as well.
        QCOMPARE(model.getMaxDeviceId(), 5);
        QCOMPARE(model.getChannelId(3, 1), 10);
        database.close();
    }
    // The inner block has destroyed the QSqlDatabase handle by now. Qt warns that a connection is
    // still in use if it is removed while a handle to it exists.
    QSqlDatabase::removeDatabase("model_test");
}

void TestCCommonModel::failedLoadKeepsOldList()
{
    TestDataFolder folder;
    {
        // No tables are created on this connection, so the query for the groups has nothing to
        // read and must fail.
        QSqlDatabase database = SqliteFile::open("model_empty", "Empty.db");
        DeviceModel model;
        GROUP kept;
        kept.groupId = 8;
        model.addGroup(kept);
        QList<C_Group *> groups;
        // A failed load returns false and leaves the list empty without touching the model. As
        // replaceGroups is not called, group 8 is still there.
        QVERIFY(!SourceTableLoader::loadGroups(database, groups));
        QVERIFY(groups.isEmpty());
        QCOMPARE(model.getMaxGroupId(), 8);
        database.close();
    }
    QSqlDatabase::removeDatabase("model_empty");
}

QTEST_MAIN(TestCCommonModel)
#include "tst_ccommon_model.moc"
