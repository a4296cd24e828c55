/*
 * Checks what SqlDeviceDatabase reads from a Source.db with known rows, and how it keeps maps and
 * the cameras placed on them. Before each test, and each data row of a test, init() writes a fresh
 * file through a separate connection; the store opens it at its first instance() call, and
 * cleanup() releases the store before the folder goes. The filter tests run in pairs: a _data slot
 * lists plain filters with the names expected in row order, and its partner copies each filter
 * into a store record and compares. Arrays filled by the store belong to the test, which hands
 * them back through freeBuffer().
 */
#include "db/SqlDeviceDatabase.h"

#include "TestDataFolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Source.db as the device store writes it.
const char *const kSourceTables[] = {
    "CREATE TABLE IF NOT EXISTS GroupTable (id INTEGER PRIMARY KEY autoincrement,     groupId INTEGER,name "
    "varchar(20), myGroup INTEGER, demo varchar(20))",
    "CREATE TABLE IF NOT EXISTS DeviceTable     (id INTEGER PRIMARY KEY, deviceId INTEGER, name varchar(20), ip "
    "varchar(20),    port INTEGER, user varchar(20),passwd varchar(20), myGroup INTEGER,     seqNum varchar(20), "
    "manufactory INTEGER, addingMode varchar(20),style varchar(10),vedioInNum INTEGER,     vedioOutNum INTEGER, "
    "alarmInNum INTEGER, alarmOutNum INTEGER, intelligentCodeNum INTEGER,    vedioChannelNum INTEGER,demo "
    "varchar(50),deviceType INTEGER)",
    "CREATE TABLE IF NOT EXISTS ChannelTable     (id INTEGER PRIMARY KEY , channelId INTEGER,waynum INTEGER, name "
    "varchar(20),    myDevice INTEGER, style varchar(20), demo varchar(50),myGroup INTEGER)",
    "CREATE TABLE IF NOT EXISTS ChanBindGroupTable     (id INTEGER PRIMARY KEY , chanBindId INTEGER,channelId "
    "INTEGER, myGroup INTEGER,    waynum INTEGER, name varchar(20),myDevice INTEGER, style varchar(20))",
};

// Longer than the 31 bytes a channel record keeps of its style. SQLite does not enforce
// varchar(20), so the file holds all 40 characters and the cut happens on reading.
const char kLongStyle[] = "0123456789012345678901234567890123456789"; // 40 characters

// Binds the values by position, one for each question mark; the CREATE statements pass none.
// Failure is logged with SQLite's message and returned, so that the caller's QVERIFY can stop the
// set-up.
bool exec(QSqlDatabase database, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(database);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A wrong number of values or a statement that could not be prepared also ends up here as a
    // failed exec(), so one check is enough.
    if (!query.exec()) {
        qWarning() << statement << query.lastError().text();
        return false;
    }
    return true;
}

// Written through a connection of its own, before the read store opens the file.
void writeSourceFixture(const QString &file)
{
    {
        // The handle lives in this inner block so that it is destroyed before removeDatabase()
        // below; Qt warns that a connection is still in use when a handle to it is left.
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        source.setDatabaseName(file);
        QVERIFY(source.open());
        // One commit covers all tables and rows; without the transaction SQLite would commit every
        // statement on its own.
        QVERIFY(source.transaction());
        for (const char *statement : kSourceTables)
            QVERIFY(exec(source, QLatin1String(statement)));
        // No id is given, so SQLite numbers the rows 1, 2, 3 in the order of the inserts. The
        // tests rely on this: changing the order changes the ids and the expected lists.
        const QString device = QStringLiteral(
            "INSERT INTO DeviceTable (deviceId, name, ip, port, user, passwd, myGroup, seqNum, manufactory, "
            "addingMode, style, vedioInNum, vedioOutNum, alarmInNum, alarmOutNum, intelligentCodeNum, "
            "vedioChannelNum, demo, deviceType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        QVERIFY(exec(source, device, {1, "Gate", "10.0.0.1", 37777, "admin", "secret", 2, "SN-1", 3, "common", "1",
                                      4, 1, 2, 1, 0, 4, "front", 7}));
        // Shares its port with Gate but not its group, while Yard shares the group but not the
        // port. Only a filter that applies both terms singles out Gate.
        QVERIFY(exec(source, device, {2, "Hall \"B\"", "10.0.0.2", 37777, "admin", "pw", 0, "SN-2", 1, "p2p", "1", 8,
                                      0, 0, 0, 0, 8, "", 0}));
        QVERIFY(exec(source, device, {3, "Yard", "10.0.0.3", 8000, "root", "pw", 2, "SN-3", 1, "common", "2", 0, 16,
                                      0, 0, 0, 0, "decoder", 0}));
        const QString channel = QStringLiteral(
            "INSERT INTO ChannelTable (channelId, waynum, name, myDevice, style, demo, myGroup) VALUES "
            "(?,?,?,?,?,?,?)");
        // Channel numbers (waynum) start again at 1 for each device, so a channel is found by
        // device and number together. Groups 0, 5 and 6 are spread over both devices.
        QVERIFY(exec(source, channel, {11, 1, "Gate-1", 1, "cam", "north", 0}));
        QVERIFY(exec(source, channel, {12, 2, "Gate-2", 1, kLongStyle, "south", 5}));
        QVERIFY(exec(source, channel, {13, 1, "Hall \"B\"-1", 2, "cam", "", 0}));
        // Same name, number and group as the second channel of device 1; only myDevice tells the
        // two apart.
        QVERIFY(exec(source, channel, {14, 2, "Gate-2", 2, "cam", "", 5}));
        QVERIFY(exec(source, channel, {15, 3, "Hall-3", 2, "cam", "", 6}));
        const QString group =
            QStringLiteral("INSERT INTO GroupTable (groupId, name, myGroup, demo) VALUES (?,?,?,?)");
        // The groupId differs from the row id: groups 2, 5 and 6 are rows 1, 2 and 3. The two
        // groups named Doors differ in their parent, 2 and 0.
        QVERIFY(exec(source, group, {2, "Site", 0, "top"}));
        QVERIFY(exec(source, group, {5, "Doors", 2, ""}));
        QVERIFY(exec(source, group, {6, "Doors", 0, "again"}));
        QVERIFY(source.commit());
        source.close();
    }
    // Frees the connection name, so the next init() can add a connection called "fixture" again.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// Works for any record type with a zero-terminated UTF-8 name. With a count of 0 the loop never
// touches the pointer, so a null array from an empty read is fine.
template <typename Record>
QStringList namesOf(const Record *rows, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString::fromUtf8(rows[i].name));
    return names;
}

// Search values for one data row. Here 0 and an empty text both mean that the field sets no
// condition, so an untouched filter finds every device. The pointers refer to string literals,
// which outlive the copies the test table makes.
struct DeviceFilter
{
    int id = 0;
    const char *name = "";
    const char *ip = "";
    int port = 0;
    int myGroup = 0;
};

// Unlike for devices, a myGroup of 0 is a real condition: it finds the channels in no group. It
// takes -1 to leave the group out, whereas a myDevice of 0 narrows nothing.
struct ChannelFilter
{
    int id = 0;
    const char *name = "";
    int myDevice = 0;
    int myGroup = 0;
};

// The parent in myGroup counts once a name is set: with "Doors", 0 and 2 each fit one group and -1
// fits both. Without another term it is ignored.
struct GroupFilter
{
    int id = 0;
    int groupId = 0;
    const char *name = "";
    int myGroup = 0;
};

} // namespace

// Lets the filters travel through QTest's data table, which stores values by meta type. The macro
// specializes a template of the global namespace, so it must stand outside the unnamed one.
Q_DECLARE_METATYPE(DeviceFilter)
Q_DECLARE_METATYPE(ChannelFilter)
Q_DECLARE_METATYPE(GroupFilter)

class DeviceReadDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, even
    // when a check fails, so maps added by one test are not seen by the next.
    void init();
    void cleanup();

    void getDeviceFilters_data();
    void getDeviceFilters();
    void getChanFilters_data();
    void getChanFilters();
    void getGroupFilters_data();
    void getGroupFilters();
    void recordsTakeTheirOwnColumns();
    void namesByNumber();
    void readRefusesFilledBuffer();
    void mapsAndHotZones();
    void placementsOnMaps();
    void deleteWithoutTermIsRefused();
    void releaseAndReopen();

private:
    // Held by pointer so that cleanup() can choose the moment the folder goes: after the store is
    // released.
    std::unique_ptr<TestDataFolder> m_folder;
};

// The folder has to exist first, as it supplies the path. No test may call instance() before the
// fixture is written, or the store would open a file without these rows.
void DeviceReadDatabaseTest::init()
{
    m_folder.reset(new TestDataFolder);
    writeSourceFixture(m_folder->filePath(QStringLiteral("Source.db")));
}

void DeviceReadDatabaseTest::cleanup()
{
    // Must come before the folder is dropped, since the store works on the file inside it. The
    // next instance() then opens the new folder's file.
    SqlDeviceDatabase::release();
    m_folder.reset();
}

void DeviceReadDatabaseTest::getDeviceFilters_data()
{
    QTest::addColumn<DeviceFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    DeviceFilter f;
    QTest::newRow("new filter: every device") << f << QStringList{"Gate", "Hall \"B\"", "Yard"};
    f = DeviceFilter();
    f.port = 37777;
    // Port 37777 fits Gate and Hall, group 2 fits Gate and Yard; only Gate meets both, which shows
    // that terms are joined with "and".
    f.myGroup = 2;
    QTest::newRow("port and group together") << f << QStringList{"Gate"};
    f = DeviceFilter();
    f.myGroup = 2;
    QTest::newRow("devices of a group") << f << QStringList{"Gate", "Yard"};
    f = DeviceFilter();
    f.name = "Hall \"B\"";
    QTest::newRow("name with double quotes matched literally") << f << QStringList{"Hall \"B\""};
    // Pasted between double quotes, this text would turn the condition into name="x" or "1"="1",
    // which holds for every row. Matched as a plain value it equals no name, hence the empty list.
    f.name = "x\" or \"1\"=\"1";
    QTest::newRow("quoted condition in a name matches nothing") << f << QStringList{};
    f = DeviceFilter();
    f.ip = "10.0.0.3";
    QTest::newRow("address") << f << QStringList{"Yard"};
    f = DeviceFilter();
    f.id = 2;
    QTest::newRow("row id") << f << QStringList{"Hall \"B\""};
}

void DeviceReadDatabaseTest::getDeviceFilters()
{
    QFETCH(DeviceFilter, filter);
    QFETCH(QStringList, expected);
    DeviceDBInfo record;
    // The five fields set here replace whatever a new record holds, so these rows test the
    // filter's values and not the record's own defaults.
    record.id = filter.id;
    copyFixedText(record.name, filter.name);
    copyFixedText(record.ip, filter.ip);
    record.port = filter.port;
    record.myGroup = filter.myGroup;
    DeviceDBInfo *rows = nullptr;
    // No read can yield -1, so a count of 0 after an empty result proves that the store wrote it.
    int count = -1;
    const int read = SqlDeviceDatabase::instance()->getDevice(record, &rows, count);
    QCOMPARE(read, expected.size());
    QCOMPARE(count, expected.size());
    QCOMPARE(namesOf(rows, count), expected);
    // An empty result leaves the pointer null: no array is handed out for zero rows.
    QCOMPARE(rows == nullptr, expected.isEmpty());
    SqlDeviceDatabase::freeBuffer(rows, count);
}

void DeviceReadDatabaseTest::getChanFilters_data()
{
    QTest::addColumn<ChannelFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    ChannelFilter f;
    QTest::newRow("new filter: channels in no group") << f << QStringList{"Gate-1", "Hall \"B\"-1"};
    // From here f is changed step by step and not always reset; the group stays -1 for the next
    // row too.
    f.myGroup = -1;
    QTest::newRow("group -1: every channel")
        << f << QStringList{"Gate-1", "Gate-2", "Hall \"B\"-1", "Gate-2", "Hall-3"};
    // With the group still -1, all three channels of device 2 fit, although they lie in groups 0,
    // 5 and 6.
    f.myDevice = 2;
    QTest::newRow("channels of a device") << f << QStringList{"Hall \"B\"-1", "Gate-2", "Hall-3"};
    f = ChannelFilter();
    f.myGroup = 5;
    QTest::newRow("channels of a group") << f << QStringList{"Gate-2", "Gate-2"};
    // Group 5 is kept from the row before, where it found a Gate-2 on each device; the device term
    // leaves one.
    f.myDevice = 1;
    QTest::newRow("channels of one device in one group") << f << QStringList{"Gate-2"};
    f = ChannelFilter();
    f.name = "Gate-2";
    // Needed because both Gate-2 channels are in group 5: with the default group 0 this name would
    // find nothing.
    f.myGroup = -1;
    QTest::newRow("name in any group") << f << QStringList{"Gate-2", "Gate-2"};
    f.name = "Hall \"B\"-1";
    QTest::newRow("name with double quotes") << f << QStringList{"Hall \"B\"-1"};
}

void DeviceReadDatabaseTest::getChanFilters()
{
    QFETCH(ChannelFilter, filter);
    QFETCH(QStringList, expected);
    ChanDBInfo record;
    record.id = filter.id;
    copyFixedText(record.name, filter.name);
    record.myDevice = filter.myDevice;
    record.myGroup = filter.myGroup;
    ChanDBInfo *rows = nullptr;
    int count = -1;
    // QCOMPARE evaluates the call once; it also fills rows and count, which the next check needs.
    QCOMPARE(SqlDeviceDatabase::instance()->getChan(record, &rows, count), expected.size());
    QCOMPARE(namesOf(rows, count), expected);
    SqlDeviceDatabase::freeBuffer(rows, count);
}

void DeviceReadDatabaseTest::getGroupFilters_data()
{
    QTest::addColumn<GroupFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    GroupFilter f;
    QTest::newRow("new filter: every group") << f << QStringList{"Site", "Doors", "Doors"};
    // Although group 5 has parent 2, all three groups are expected: a parent without a name sets
    // no condition.
    f.myGroup = 2;
    QTest::newRow("parent alone narrows nothing") << f << QStringList{"Site", "Doors", "Doors"};
    f = GroupFilter();
    f.groupId = 6;
    f.name = "Doors";
    QTest::newRow("number and name") << f << QStringList{"Doors"};
    f = GroupFilter();
    f.name = "Doors";
    // Parent 0 now takes part because a name is set, and it rules out group 5, whose parent is 2.
    // The next row turns this round: parent 2 rules out group 6.
    QTest::newRow("name, parent 0 after it") << f << QStringList{"Doors"};
    f.myGroup = 2;
    QTest::newRow("name and parent") << f << QStringList{"Doors"};
    f.myGroup = -1;
    QTest::newRow("name, any parent") << f << QStringList{"Doors", "Doors"};
}

void DeviceReadDatabaseTest::getGroupFilters()
{
    QFETCH(GroupFilter, filter);
    QFETCH(QStringList, expected);
    GroupDBInfo record;
    record.id = filter.id;
    record.groupId = filter.groupId;
    copyFixedText(record.name, filter.name);
    record.myGroup = filter.myGroup;
    GroupDBInfo *rows = nullptr;
    int count = -1;
    QCOMPARE(SqlDeviceDatabase::instance()->getGroup(record, &rows, count), expected.size());
    QCOMPARE(namesOf(rows, count), expected);
    SqlDeviceDatabase::freeBuffer(rows, count);
}

// Each filter is narrowed to exactly one row, whose fields are then compared with the values the
// fixture inserted, to catch a column read into the wrong field.
void DeviceReadDatabaseTest::recordsTakeTheirOwnColumns()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    ChanDBInfo channelFilter;
    channelFilter.myDevice = 1;
    channelFilter.myGroup = 5;
    ChanDBInfo *channels = nullptr;
    int count = 0;
    QCOMPARE(store->getChan(channelFilter, &channels, count), 1);
    // Refers into the array, so it may not be used after the freeBuffer() call below.
    const ChanDBInfo &channel = channels[0];
    // The record's id is the row id: this channel is the second one inserted, while its channelId
    // is 12.
    QCOMPARE(channel.id, 2);
    QCOMPARE(channel.waynum, 2);
    QCOMPARE(QByteArray(channel.name), QByteArray("Gate-2"));
    QCOMPARE(channel.myDevice, 1);
    QCOMPARE(channel.myGroup, 5);
    // A 40-character style keeps 31 bytes; the fields after it are intact.
    QCOMPARE(QByteArray(channel.style), QByteArray(kLongStyle).left(31));
    QCOMPARE(QByteArray(channel.demo), QByteArray("south"));
    SqlDeviceDatabase::freeBuffer(channels, count);

    DeviceDBInfo deviceFilter;
    deviceFilter.id = 1;
    DeviceDBInfo *devices = nullptr;
    QCOMPARE(store->getDevice(deviceFilter, &devices, count), 1);
    const DeviceDBInfo &device = devices[0];
    QCOMPARE(device.deviceId, 1);
    QCOMPARE(QByteArray(device.ip), QByteArray("10.0.0.1"));
    QCOMPARE(device.port, 37777);
    QCOMPARE(QByteArray(device.user), QByteArray("admin"));
    QCOMPARE(QByteArray(device.passwd), QByteArray("secret"));
    QCOMPARE(device.myGroup, 2);
    QCOMPARE(QByteArray(device.seqNum), QByteArray("SN-1"));
    QCOMPARE(device.manufactory, 3);
    QCOMPARE(QByteArray(device.addingMode), QByteArray("common"));
    QCOMPARE(QByteArray(device.style), QByteArray("1"));
    // Neighbouring counts in the fixture differ (4, 1, 2, 1, 0, 4), so reading one column too far
    // would fail here.
    QCOMPARE(device.vedioInNum, 4);
    QCOMPARE(device.vedioOutNum, 1);
    QCOMPARE(device.alarmInNum, 2);
    QCOMPARE(device.alarmOutNum, 1);
    QCOMPARE(device.intelligentCodeNum, 0);
    QCOMPARE(device.vedioChannelNum, 4);
    QCOMPARE(QByteArray(device.demo), QByteArray("front"));
    SqlDeviceDatabase::freeBuffer(devices, count);

    GroupDBInfo groupFilter;
    groupFilter.groupId = 5;
    // Group 5 has parent 2; with -1 no parent condition can exclude it, and groupId alone decides.
    groupFilter.myGroup = -1;
    GroupDBInfo *groups = nullptr;
    QCOMPARE(store->getGroup(groupFilter, &groups, count), 1);
    QCOMPARE(groups[0].id, 2);
    QCOMPARE(groups[0].myGroup, 2);
    QCOMPARE(QByteArray(groups[0].name), QByteArray("Doors"));
    SqlDeviceDatabase::freeBuffer(groups, count);
}

void DeviceReadDatabaseTest::namesByNumber()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    // Arguments are the device and its channel number: device 2, number 3 is Hall-3. Row 3 is
    // another channel, so a lookup by row id would fail.
    QCOMPARE(store->getChanName(2, 3), QStringLiteral("Hall-3"));
    // A number that is not stored gives an empty string, here and for device 42 below.
    QCOMPARE(store->getChanName(2, 9), QString());
    QCOMPARE(store->getDeviceName(2), QStringLiteral("Hall \"B\""));
    QCOMPARE(store->getDeviceName(42), QString());
}

// A pointer that is already set counts as an array still in use. The read returns 0 and changes
// neither pointer nor count, so the caller keeps what it held.
void DeviceReadDatabaseTest::readRefusesFilledBuffer()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    DeviceDBInfo filter;
    DeviceDBInfo held;
    // Points at a local object, which must never reach freeBuffer(); the test relies on the store
    // leaving it alone.
    DeviceDBInfo *rows = &held;
    int count = 7;
    // Has to be announced before the call that logs it; the test also fails if the warning does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("buffer is not null")));
    QCOMPARE(store->getDevice(filter, &rows, count), 0);
    QCOMPARE(rows, &held);
    QCOMPARE(count, 7);
    MapDBInfo mapFilter;
    MapDBInfo heldMap;
    MapDBInfo *maps = &heldMap;
    QCOMPARE(store->getMap(mapFilter, &maps, count), 0);
    QCOMPARE(maps, &heldMap);
    // Freeing null succeeds whatever the count says, so callers need no check after an empty read.
    // The cast gives the bare null a record type to select the call by.
    QVERIFY(SqlDeviceDatabase::freeBuffer(static_cast<ChanDBInfo *>(nullptr), 3));
}

// A map's parent is 0 for a main map and the id of another map for a hot zone on it; in a filter,
// -1 leaves the parent out. The test builds two main maps and two zones, then updates and deletes
// among them.
void DeviceReadDatabaseTest::mapsAndHotZones()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDBInfo site;
    copyFixedText(site.name, "Site \"plan\"");
    copyFixedText(site.url, "/maps/site.png");
    site.parent = 0;
    site.posx = 1.5;
    site.posy = -2.25;
    copyFixedText(site.mark, "ground floor");
    QVERIFY(store->addMap(site));
    // addMap() writes the new row's id back into the record, which the zones below need as their
    // parent.
    QCOMPARE(site.id, 1);
    MapDBInfo twice = site;
    QVERIFY(!store->addMap(twice));

    MapDBInfo zone;
    copyFixedText(zone.name, "Lobby");
    copyFixedText(zone.url, "/maps/lobby.png");
    zone.parent = site.id;
    QVERIFY(store->addMap(zone));
    MapDBInfo zone2 = zone;
    // The copy keeps the url and parent of Lobby; a different name is enough for it to be
    // accepted.
    copyFixedText(zone2.name, "Stairs");
    QVERIFY(store->addMap(zone2));
    MapDBInfo other;
    copyFixedText(other.name, "Depot");
    copyFixedText(other.url, "/maps/depot.png");
    other.parent = 0;
    QVERIFY(store->addMap(other));

    MapDBInfo all; // parent -1: every map
    MapDBInfo *maps = nullptr;
    int count = 0;
    QCOMPARE(store->getMap(all, &maps, count), 4);
    QCOMPARE(namesOf(maps, count), (QStringList{"Site \"plan\"", "Lobby", "Stairs", "Depot"}));
    QCOMPARE(maps[0].posx, 1.5);
    QCOMPARE(maps[0].posy, -2.25);
    QCOMPARE(QByteArray(maps[0].url), QByteArray("/maps/site.png"));
    QCOMPARE(QByteArray(maps[0].mark), QByteArray("ground floor"));
    SqlDeviceDatabase::freeBuffer(maps, count);

    MapDBInfo mainMaps;
    mainMaps.parent = 0;
    // Must be null again before each further read, because getMap() refuses a pointer that is
    // already set.
    maps = nullptr;
    QCOMPARE(store->getMap(mainMaps, &maps, count), 2);
    SqlDeviceDatabase::freeBuffer(maps, count);

    // The parent never changes on update.
    zone.parent = 0;
    zone.posx = 10;
    copyFixedText(zone.name, "Lobby east");
    QVERIFY(store->updateMap(zone));
    MapDBInfo byId;
    // Only the id narrows this read, since a new record's parent is -1. The stored parent must
    // still be the site's id although the update passed 0.
    byId.id = zone.id;
    maps = nullptr;
    QCOMPARE(store->getMap(byId, &maps, count), 1);
    QCOMPARE(QByteArray(maps[0].name), QByteArray("Lobby east"));
    QCOMPARE(maps[0].parent, site.id);
    QCOMPARE(maps[0].posx, 10.0);
    SqlDeviceDatabase::freeBuffer(maps, count);

    // Deleting by parent alone removes every hot zone of the map.
    MapDBInfo zonesOfSite;
    zonesOfSite.parent = site.id;
    QVERIFY(store->deleteMap(zonesOfSite));
    maps = nullptr;
    // Of four maps, Lobby east and Stairs had the site as parent and are gone; the site itself has
    // parent 0 and stays with Depot.
    QCOMPARE(store->getMap(all, &maps, count), 2);
    SqlDeviceDatabase::freeBuffer(maps, count);

    // A name with quotes deletes only that map.
    MapDBInfo byName;
    byName.parent = -1;
    copyFixedText(byName.name, "Site \"plan\"");
    QVERIFY(store->deleteMap(byName));
    maps = nullptr;
    QCOMPARE(store->getMap(all, &maps, count), 1);
    QCOMPARE(QByteArray(maps[0].name), QByteArray("Depot"));
    SqlDeviceDatabase::freeBuffer(maps, count);
}

// A placement is told apart by device, channel and map together: repeating all three is refused,
// changing one of them makes a new placement even under the same name.
void DeviceReadDatabaseTest::placementsOnMaps()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDevDBInfo camera;
    copyFixedText(camera.name, "Gate-1");
    camera.devid = 1;
    camera.chanid = 1;
    camera.mapid = 1;
    camera.posx = 0.25;
    camera.posy = 0.75;
    camera.angle = 90;
    QVERIFY(store->addMapDevice(camera));
    QCOMPARE(camera.id, 1);
    MapDevDBInfo sameName = camera;
    QVERIFY(!store->addMapDevice(sameName));
    // The same camera may stand on several maps, so changing the map alone makes the copy
    // acceptable.
    sameName.mapid = 2;
    QVERIFY(store->addMapDevice(sameName));
    // A channel of another device with the same name is a camera of its own.
    MapDevDBInfo namesake = camera;
    namesake.devid = 7;
    namesake.mapid = 3;
    QVERIFY(store->addMapDevice(namesake));
    namesake.devid = 1;
    namesake.chanid = 2;
    QVERIFY(store->addMapDevice(namesake));
    // Repeats device 1, channel 2 on map 3, added just before, and is refused.
    QVERIFY(!store->addMapDevice(namesake));
    MapDevDBInfo second;
    copyFixedText(second.name, "Hall-3");
    second.devid = 2;
    second.chanid = 3;
    second.mapid = 1;
    QVERIFY(store->addMapDevice(second));

    MapDevDBInfo *placed = nullptr;
    // Five adds succeeded: two on map 1, one on map 2 and two on map 3. A map of -1 reads them
    // all.
    QCOMPARE(store->getMapDevice(-1, &placed), 5);
    // getMapDevice() has no count parameter; its return value is the array's length, so the number
    // just compared is the one to free with.
    SqlDeviceDatabase::freeBuffer(placed, 5);
    placed = nullptr;
    QCOMPARE(store->getMapDevice(1, &placed), 2);
    QCOMPARE(placed[0].angle, 90.0);
    QCOMPARE(placed[0].posy, 0.75);
    QCOMPARE(placed[1].devid, 2);
    QCOMPARE(placed[1].chanid, 3);
    SqlDeviceDatabase::freeBuffer(placed, 2);

    // Found by device, channel and map: a camera not on that map changes nothing.
    MapDevDBInfo moved = camera;
    moved.posx = 5;
    moved.angle = 180;
    QVERIFY(store->updateMapDevice(moved));
    MapDevDBInfo elsewhere = camera;
    elsewhere.mapid = 9;
    elsewhere.posx = 99;
    // Reports success although no placement on map 9 exists: true does not mean that a row
    // changed.
    QVERIFY(store->updateMapDevice(elsewhere));
    placed = nullptr;
    QCOMPARE(store->getMapDevice(1, &placed), 2);
    // Holds the 5 from the first update, not 99, so the update for map 9 left this row alone.
    QCOMPARE(placed[0].posx, 5.0);
    QCOMPARE(placed[0].angle, 180.0);
    SqlDeviceDatabase::freeBuffer(placed, 2);

    MapDevDBInfo ofDevice;
    ofDevice.mapid = 1;
    // Device and map together pick Hall-3; the channel is left unset and does not narrow the
    // delete.
    ofDevice.devid = 2;
    QVERIFY(store->deleteMapDevice(ofDevice));
    placed = nullptr;
    QCOMPARE(store->getMapDevice(1, &placed), 1);
    QCOMPARE(QByteArray(placed[0].name), QByteArray("Gate-1"));
    SqlDeviceDatabase::freeBuffer(placed, 1);
}

// A new record sets no condition at all, so a delete built from it would cover the whole table.
// The store refuses it with a warning and returns false.
void DeviceReadDatabaseTest::deleteWithoutTermIsRefused()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDBInfo map;
    copyFixedText(map.name, "Site");
    copyFixedText(map.url, "/maps/site.png");
    map.parent = 0;
    QVERIFY(store->addMap(map));
    MapDevDBInfo camera;
    copyFixedText(camera.name, "Gate-1");
    camera.mapid = map.id;
    QVERIFY(store->addMapDevice(camera));

    MapDBInfo noMap; // parent -1, no id, no name
    // Each announcement covers one message, so the second delete needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    QVERIFY(!store->deleteMap(noMap));
    MapDevDBInfo noPlacement;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    QVERIFY(!store->deleteMapDevice(noPlacement));

    MapDBInfo all;
    MapDBInfo *maps = nullptr;
    int count = 0;
    // One map and one placement were added, and both must have outlived the refused deletes.
    QCOMPARE(store->getMap(all, &maps, count), 1);
    SqlDeviceDatabase::freeBuffer(maps, count);
    MapDevDBInfo *placed = nullptr;
    QCOMPARE(store->getMapDevice(-1, &placed), 1);
    SqlDeviceDatabase::freeBuffer(placed, 1);
}

void DeviceReadDatabaseTest::releaseAndReopen()
{
    DeviceDBInfo filter;
    DeviceDBInfo *rows = nullptr;
    int count = 0;
    QCOMPARE(SqlDeviceDatabase::instance()->getDevice(filter, &rows, count), 3);
    SqlDeviceDatabase::release();
    // Arrays handed out before stay valid until freed.
    QCOMPARE(QByteArray(rows[2].name), QByteArray("Yard"));
    // Callable without a store instance: the array is freed here between release() and the next
    // instance().
    SqlDeviceDatabase::freeBuffer(rows, count);

    // After release() this makes the store anew on the same file; the fixture's rows must still be
    // there.
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    QVERIFY(store->database().isOpen());
    QCOMPARE(store->getDeviceName(3), QStringLiteral("Yard"));
    // The store created its map tables in the file, and the file is owner-only.
    QSqlQuery query(QStringLiteral("select count(*) from sqlite_master where name in ('table_emap', "
                                   "'table_emap_device')"),
                    store->database());
    // The query's constructor has already run the statement; next() moves to the single row that
    // count(*) returns.
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    const auto permissions = QFile::permissions(m_folder->filePath(QStringLiteral("Source.db")));
    // The mask picks out the read rights of group and others; neither may be set.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// Provides the core application object Qt needs to load its SQL driver plugin, without requiring a
// display.
QTEST_GUILESS_MAIN(DeviceReadDatabaseTest)
#include "tst_device_read_database.moc"
