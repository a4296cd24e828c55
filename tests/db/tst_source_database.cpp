/*
 * Checks SourceDatabase, which stores devices, channels, groups and the bindings that place
 * channels in groups. The cascade tests connect the store, create its tables, fill them with two
 * devices and two groups, run a delete and compare row counts. The counts are read through Reader,
 * a second SharedConnection holder of the name connect_1, so it sees the same connection as the
 * store. The last tests cover that sharing: the named connection lasts until its final holder lets
 * go.
 */
#include "db/SharedConnection.h"
#include "db/SourceDatabase.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
// Returns -1 when the query fails or has no row, so an error never looks like an empty table.
// Copying a QSqlDatabase is cheap, as copies refer to the same connection.
int count(QSqlDatabase database, const QString &sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

DEVICE device(int deviceId)
{
    DEVICE record;
    record.deviceId = deviceId;
    record.name = QStringLiteral("device %1").arg(deviceId);
    record.manufactory = 1;
    record.vedioChannelNum = 4;
    return record;
}

// Numbers are derived from channelId: channel 11 gets chanBindId 111 and waynum 1. A groupId of 0
// stands for a channel in no group.
CHANNEL channel(int channelId, int deviceId, int groupId)
{
    CHANNEL record;
    record.channelId = channelId;
    record.chanBindId = channelId + 100;
    record.waynum = channelId % 10;
    record.myDevice = deviceId;
    record.myGroup = groupId;
    record.name = QStringLiteral("channel %1").arg(channelId);
    return record;
}

GROUP group(int groupId, int parent)
{
    GROUP record;
    record.groupId = groupId;
    record.myGroup = parent;
    record.name = QStringLiteral("group %1").arg(groupId);
    return record;
}

// Devices 1 and 2 with two channels each, groups 5 and 6 (6 inside 5); the
// channels of device 1 are placed in group 5, those of device 2 in group 6.
void fill(SourceDatabase &store)
{
    // QVERIFY returns only from the function it is in; a failure here marks the test as failed,
    // but the calling test carries on with partly filled tables.
    QVERIFY(store.addGroup(group(5, 0)));
    QVERIFY(store.addGroup(group(6, 5)));
    for (int deviceId : {1, 2}) {
        QVERIFY(store.addDevice(device(deviceId)));
        // Device 1 gets channels 11 and 12, device 2 gets 21 and 22. Each needs two inserts, one
        // for the channel itself and one for its place in a group.
        for (int channelId : {deviceId * 10 + 1, deviceId * 10 + 2}) {
            const CHANNEL record = channel(channelId, deviceId, deviceId == 1 ? 5 : 6);
            QVERIFY(store.addChannel(record));
            QVERIFY(store.addChanBindGroup(record));
        }
    }
}

// Reads through a second holder of the shared name, as the bridge does.
struct Reader
{
    // The name must be the one the store uses, or the two would not share a connection and its
    // user count.
    Reader() : connection(QStringLiteral("connect_1"), QStringLiteral("Source.db")) { connection.acquire(); }
    int rows(const QString &sql) { return count(connection.database(), sql); }
    SharedConnection connection;
};
} // namespace

class SourceDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void deleteDeviceCascades();
    void deleteGroupRemovesOnlyItsBindings();
    void deleteChannelByDeviceKeepsDevice();
    void interruptedCascadeKeepsOldRows_data();
    void interruptedCascadeKeepsOldRows();
    void chanBindGroupOnlyForGroupedChannel();
    void modifyDeviceKeepsMakerAndChannelCount();
    void modifyGroupRenumbers();
    void connectionStates();
    void disconnectKeepsOtherHolderUsable();
};

void SourceDatabaseTest::deleteDeviceCascades()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    fill(store);
    QVERIFY(store.deleteDevice(1));

    // Four channels and four bindings went in, two of each per device, so two of each must remain;
    // both groups stay.
    Reader reader;
    QCOMPARE(reader.rows("SELECT count(*) FROM DeviceTable WHERE deviceId=1"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable WHERE myDevice=1"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myDevice=1"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM DeviceTable"), 1);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable"), 2);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable"), 2);
    QCOMPARE(reader.rows("SELECT count(*) FROM GroupTable"), 2);

    // No device row left: the channels and bindings of that number still go.
    QVERIFY(store.addChannel(channel(31, 3, 5)));
    QVERIFY(store.addChanBindGroup(channel(31, 3, 5)));
    QVERIFY(store.deleteDevice(3));
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable WHERE myDevice=3"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myDevice=3"), 0);
    store.disconnectSqlite();
}

void SourceDatabaseTest::deleteGroupRemovesOnlyItsBindings()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    fill(store);
    QVERIFY(store.deleteGroup(5));

    Reader reader;
    QCOMPARE(reader.rows("SELECT count(*) FROM GroupTable WHERE groupId=5"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myGroup=5"), 0);
    // Its sub-group, its channels and the other group's bindings stay.
    QCOMPARE(reader.rows("SELECT count(*) FROM GroupTable WHERE groupId=6 AND myGroup=5"), 1);
    // The channel rows still name group 5 after it is gone, so code reading ChannelTable can meet
    // a group number that has no GroupTable row.
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable WHERE myGroup=5"), 2);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myGroup=6"), 2);
}

void SourceDatabaseTest::deleteChannelByDeviceKeepsDevice()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    fill(store);
    QVERIFY(store.deleteChannelByDevice(2));

    Reader reader;
    QCOMPARE(reader.rows("SELECT count(*) FROM DeviceTable WHERE deviceId=2"), 1);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable WHERE myDevice=2"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myDevice=2"), 0);
    QCOMPARE(reader.rows("SELECT count(*) FROM ChannelTable"), 2);
}

void SourceDatabaseTest::interruptedCascadeKeepsOldRows_data()
{
    // The second column names the table whose deletes abort, so for deleteDevice the failure
    // strikes at two different points of the cascade.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failingTable");
    QTest::newRow("device, failing at its bindings") << "deleteDevice" << "ChanBindGroupTable";
    QTest::newRow("device, failing at its channels") << "deleteDevice" << "ChannelTable";
    QTest::newRow("group, failing at its bindings") << "deleteGroup" << "ChanBindGroupTable";
    QTest::newRow("channels, failing at their bindings") << "deleteChannelByDevice" << "ChanBindGroupTable";
}

void SourceDatabaseTest::interruptedCascadeKeepsOldRows()
{
    QFETCH(QString, operation);
    QFETCH(QString, failingTable);
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    fill(store);

    Reader reader;
    // The trigger is created on the shared connection, after fill, and fires only on deletes, so
    // the set-up is not disturbed.
    QSqlQuery trigger(reader.connection.database());
    QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'interrupted'); END")
                             .arg(failingTable)));
    const char *tables[] = {"DeviceTable", "ChannelTable", "ChanBindGroupTable", "GroupTable"};
    // With the filled tables this holds 2, 4, 4, 2 in the order of the names above. The same four
    // counts afterwards show that nothing removed before the abort stayed removed.
    QVector<int> before;
    for (const char *table : tables)
        before << reader.rows(QStringLiteral("SELECT count(*) FROM %1").arg(table));

    bool stored = true;
    if (operation == "deleteDevice")
        stored = store.deleteDevice(1);
    else if (operation == "deleteGroup")
        stored = store.deleteGroup(5);
    else
        stored = store.deleteChannelByDevice(1);
    QVERIFY(!stored);

    QVector<int> after;
    for (const char *table : tables)
        after << reader.rows(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    QCOMPARE(after, before);
}

void SourceDatabaseTest::chanBindGroupOnlyForGroupedChannel()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    // A channel with group 0 is accepted but writes no binding: true here means nothing went
    // wrong, not that a row exists.
    QVERIFY(store.addChanBindGroup(channel(11, 1, 0)));
    Reader reader;
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable"), 0);
    QVERIFY(store.addChanBindGroup(channel(11, 1, 5)));
    QCOMPARE(reader.rows("SELECT count(*) FROM ChanBindGroupTable WHERE myGroup=5 AND chanBindId=111 AND channelId=11"), 1);
}

void SourceDatabaseTest::modifyDeviceKeepsMakerAndChannelCount()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    QVERIFY(store.addDevice(device(1)));
    // Only part of this record may be written: name and port are taken over, while deviceId,
    // manufactory and vedioChannelNum must stay 1, 1 and 4 instead of 9, 3 and 32.
    DEVICE changed = device(9);
    changed.name = QStringLiteral("renamed");
    changed.manufactory = 3;
    changed.vedioChannelNum = 32;
    changed.port = 37777;
    QVERIFY(store.modifyDevice(1, changed));

    Reader reader;
    QSqlQuery query(reader.connection.database());
    QVERIFY(query.exec("SELECT deviceId, name, manufactory, vedioChannelNum, port FROM DeviceTable"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toString(), QStringLiteral("renamed"));
    QCOMPARE(query.value(2).toInt(), 1);
    QCOMPARE(query.value(3).toInt(), 4);
    QCOMPARE(query.value(4).toInt(), 37777);
}

void SourceDatabaseTest::modifyGroupRenumbers()
{
    TestDataFolder folder;
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    QVERIFY(store.addGroup(group(7, 0)));
    QVERIFY(store.modifyGroup(7, group(9, 0)));
    // Group 7 became 9 in the call before, so nothing matches; the call still returns true. Had it
    // hit the row, the number read below would be 11.
    QVERIFY(store.modifyGroup(7, group(11, 0)));
    Reader reader;
    QCOMPARE(reader.rows("SELECT groupId FROM GroupTable"), 9);
}

void SourceDatabaseTest::connectionStates()
{
    TestDataFolder folder;
    SourceDatabase store;
    // Before connecting, writes, deletes and table creation report failure.
    QVERIFY(!store.addDevice(device(1)));
    QVERIFY(!store.deleteDevice(1));
    QVERIFY(!store.createTable());

    QVERIFY(store.connectSqlite());
    // A second connect is refused with false, yet the first connection goes on working, as the
    // next two calls show.
    QVERIFY(!store.connectSqlite());
    QVERIFY(store.createTable());
    QVERIFY(store.addDevice(device(1)));
    store.disconnectSqlite();
    QVERIFY(!store.addDevice(device(2)));
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("connect_1")));
}

void SourceDatabaseTest::disconnectKeepsOtherHolderUsable()
{
    TestDataFolder folder;
    // The reader comes first and outlives the store, so the store only joins as second user of a
    // connection that is already held.
    Reader bridge;
    {
        SourceDatabase store;
        QVERIFY(store.connectSqlite());
        QCOMPARE(SharedConnection::users(QStringLiteral("connect_1")), 2);
        QVERIFY(store.createTable());
        QVERIFY(store.addDevice(device(4)));
        store.disconnectSqlite();
    }
    // The store's disconnect left the other holder's handle open and working.
    QCOMPARE(SharedConnection::users(QStringLiteral("connect_1")), 1);
    QVERIFY(bridge.connection.database().isOpen());
    QCOMPARE(bridge.rows("SELECT deviceId FROM DeviceTable"), 4);

    // The last holder's release brings the count to 0 and removes the connection from Qt's list.
    bridge.connection.release();
    QCOMPARE(SharedConnection::users(QStringLiteral("connect_1")), 0);
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("connect_1")));
}

QTEST_GUILESS_MAIN(SourceDatabaseTest)
#include "tst_source_database.moc"
