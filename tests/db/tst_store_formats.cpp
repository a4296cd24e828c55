/*
 * Runs one data-driven test over a list of table cases, each pairing an expected CREATE text,
 * column list and row with a function that writes one record through a store class. For each case
 * it builds the three databases in a new data folder, writes the record and lets the stores go. It
 * then opens the case's file over a plain SQLite connection and compares the schema text, the
 * column names and the row. The stores' own read methods play no part in the check.
 */
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

// The tables are file formats: other readers take columns by position, so the
// CREATE text, the column order and a positional read of a stored row must
// match exactly.
namespace {
// The stores a case may write to, handed over together so that the write functions share one
// signature whichever database they need.
struct Stores
{
    SourceDatabase source;
    PlanViewDatabase planView;
    PresetPointDatabase presetPoint;
};

// One table's expected format. Values in row follow the order of columns, so a changed column
// means changing create, columns, row and usually write together.
struct TableCase
{
    // Must be the name the store gives its file in the data folder, because the check opens the
    // file by this name.
    const char *file;
    const char *table;
    // SQLite keeps the text after CREATE TABLE as it was typed, so the runs of spaces inside these
    // strings count in the comparison.
    const char *create;
    QStringList columns;
    // Fills one record and returns the store's own result, which the test requires to be true.
    std::function<bool(Stores &)> write;
    QVariantList row;
};

QVector<TableCase> tableCases()
{
    return {
        {"Source.db", "GroupTable",
         "CREATE TABLE GroupTable (id INTEGER PRIMARY KEY autoincrement,     groupId INTEGER,name varchar(20), myGroup INTEGER, demo varchar(20))",
         {"id", "groupId", "name", "myGroup", "demo"},
         [](Stores &stores) {
             GROUP group;
             // The 99 must not reach the file: the first row of an empty table gets id 1, which is
             // what the expected row holds. The other cases do the same.
             group.id = 99;
             group.groupId = 12;
             // Text outside ASCII has to come back unchanged. The expected literal is read as
             // UTF-8, so this source must stay in that encoding.
             group.name = QStringLiteral("Lobby 大厅");
             group.myGroup = 3;
             group.demo = QStringLiteral("east wing");
             return stores.source.addGroup(group);
         },
         {1, 12, "Lobby 大厅", 3, "east wing"}},
        {"Source.db", "DeviceTable",
         "CREATE TABLE DeviceTable     (id INTEGER PRIMARY KEY, deviceId INTEGER, name varchar(20), ip varchar(20),    port INTEGER, user varchar(20),passwd varchar(20), myGroup INTEGER,     seqNum varchar(20), manufactory INTEGER, addingMode varchar(20),style varchar(10),vedioInNum INTEGER,     vedioOutNum INTEGER, alarmInNum INTEGER, alarmOutNum INTEGER, intelligentCodeNum INTEGER,    vedioChannelNum INTEGER,demo varchar(50),deviceType INTEGER)",
         {"id", "deviceId", "name", "ip", "port", "user", "passwd", "myGroup", "seqNum", "manufactory", "addingMode", "style",
          "vedioInNum", "vedioOutNum", "alarmInNum", "alarmOutNum", "intelligentCodeNum", "vedioChannelNum", "demo", "deviceType"},
         [](Stores &stores) {
             DEVICE device;
             device.id = 99;
             device.deviceId = 7;
             // Set early here but stored last: the 21 is expected at position 19, after demo.
             device.deviceType = 21;
             device.name = QStringLiteral("Gate NVR");
             device.ip = QStringLiteral("192.168.1.10");
             device.port = 8000;
             device.user = QStringLiteral("admin");
             // The quotes, semicolon and comment marker would break or cut short a statement with
             // the value pasted in, so this password must come back whole.
             device.passwd = QStringLiteral("it's \"secret\"; --");
             device.myGroup = 2;
             device.seqNum = QStringLiteral("SN-0042");
             device.manufactory = 3;
             device.addingMode = QStringLiteral("ip");
             device.style = QStringLiteral("1");
             // The six counts from here on differ from one another (16, 2, 8, 4, 5, 17), so two of
             // them exchanged in the insert would fail the row comparison.
             device.vedioInNum = 16;
             device.vedioOutNum = 2;
             device.alarmInNum = 8;
             device.alarmOutNum = 4;
             device.intelligentCodeNum = 5;
             device.vedioChannelNum = 17;
             device.demo = QStringLiteral("rack 2");
             return stores.source.addDevice(device);
         },
         {1, 7, "Gate NVR", "192.168.1.10", 8000, "admin", "it's \"secret\"; --", 2, "SN-0042", 3, "ip", "1", 16, 2, 8, 4, 5, 17,
          "rack 2", 21}},
        {"Source.db", "ChannelTable",
         "CREATE TABLE ChannelTable     (id INTEGER PRIMARY KEY , channelId INTEGER,waynum INTEGER, name varchar(20),    myDevice INTEGER, style varchar(20), demo varchar(50),myGroup INTEGER)",
         {"id", "channelId", "waynum", "name", "myDevice", "style", "demo", "myGroup"},
         [](Stores &stores) {
             CHANNEL channel;
             channel.id = 99;
             channel.channelId = 31;
             channel.waynum = 4;
             channel.name = QStringLiteral("Door");
             channel.myDevice = 7;
             channel.style = QStringLiteral("ipc");
             channel.demo = QStringLiteral("north");
             channel.myGroup = 6;
             // ChannelTable has no column for this value; the expected row ends with myGroup 6 and
             // 55 appears nowhere in it.
             channel.chanBindId = 55;
             return stores.source.addChannel(channel);
         },
         {1, 31, 4, "Door", 7, "ipc", "north", 6}},
        {"Source.db", "ChanBindGroupTable",
         "CREATE TABLE ChanBindGroupTable     (id INTEGER PRIMARY KEY , chanBindId INTEGER,channelId INTEGER, myGroup INTEGER,    waynum INTEGER, name varchar(20),myDevice INTEGER, style varchar(20))",
         {"id", "chanBindId", "channelId", "myGroup", "waynum", "name", "myDevice", "style"},
         [](Stores &stores) {
             CHANNEL channel;
             channel.id = 99;
             channel.chanBindId = 55;
             channel.channelId = 31;
             // The group sits at position 3 in this table, before waynum, while ChannelTable keeps
             // it last at position 7.
             channel.myGroup = 5;
             channel.waynum = 4;
             channel.name = QStringLiteral("Door");
             channel.myDevice = 7;
             channel.style = QStringLiteral("ipc");
             channel.demo = QStringLiteral("not stored here");
             return stores.source.addChanBindGroup(channel);
         },
         {1, 55, 31, 5, 4, "Door", 7, "ipc"}},
        {"PlanView.db", "PlanViewTable",
         "CREATE TABLE PlanViewTable               (id INTEGER PRIMARY KEY ,planviewId INTEGER, name varchar(20),wndNum INTEGER,switch INTEGER, demo varchar(20) )",
         {"id", "planviewId", "name", "wndNum", "switch", "demo"},
         [](Stores &stores) {
             PLANVIEW plan;
             plan.id = 99;
             plan.planviewId = 4;
             plan.name = QStringLiteral("Night round");
             plan.wndNum = 9;
             // The member has an underscore because switch is a C++ keyword; the column is named
             // plain switch.
             plan.switch_ = 1;
             plan.demo = QStringLiteral("memo");
             return stores.planView.addPlanView(plan);
         },
         {1, 4, "Night round", 9, 1, "memo"}},
        {"PlanView.db", "ChannelBindTable",
         "CREATE TABLE ChannelBindTable                         (id INTEGER PRIMARY KEY ,wndIndex INTEGER,deviceId INTEGER, channelId INTEGER,waynum  INTEGER, planViewId INTEGER,frameType INTEGER, playTime INTEGER)",
         {"id", "wndIndex", "deviceId", "channelId", "waynum", "planViewId", "frameType", "playTime"},
         [](Stores &stores) {
             CHANNELBIND bind;
             bind.id = 99;
             bind.wndIndex = 3;
             bind.deviceId = 7;
             bind.channelId = 31;
             bind.waynum = 4;
             bind.planViewId = 2;
             bind.frameType = 1;
             bind.playTime = 20;
             // Has no column in this table: the row must still have eight values and end with
             // playTime 20.
             bind.suspended = 1;
             return stores.planView.addChannelBind(bind);
         },
         {1, 3, 7, 31, 4, 2, 1, 20}},
        {"PresetPoint.db", "PresetPointTable",
         "CREATE TABLE PresetPointTable (id INTEGER PRIMARY KEY autoincrement,                presetPointId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,demo varchar(20))",
         {"id", "presetPointId", "name", "myDevice", "waynum", "demo"},
         [](Stores &stores) {
             PRESETPOINT preset;
             preset.id = 99;
             preset.presetPointId = 8;
             preset.name = QStringLiteral("Gate");
             preset.myDevice = 7;
             preset.waynum = 2;
             preset.demo = QStringLiteral("left");
             return stores.presetPoint.addPresetPoint(preset);
         },
         {1, 8, "Gate", 7, 2, "left"}},
        {"PresetPoint.db", "PresetPointBindTable",
         "CREATE TABLE PresetPointBindTable (id INTEGER PRIMARY KEY autoincrement,                 presetPointId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,myPath INTEGER,               myTime INTEGER, mySpeed INTEGER,myPresetPointId INTEGER, demo varchar(20))",
         {"id", "presetPointId", "name", "myDevice", "waynum", "myPath", "myTime", "mySpeed", "myPresetPointId", "demo"},
         [](Stores &stores) {
             PRESETPOINTBIND step;
             step.id = 99;
             step.presetPointId = 11;
             step.name = QStringLiteral("Gate");
             step.myDevice = 7;
             step.waynum = 2;
             step.myPath = 3;
             step.myTime = 15;
             step.mySpeed = 40;
             // Differs from presetPointId so that the two cannot be confused: 11 is expected at
             // position 1 and 8 at position 8.
             step.myPresetPointId = 8;
             step.demo = QStringLiteral("step memo");
             return stores.presetPoint.addPresetPointBind(step);
         },
         {1, 11, "Gate", 7, 2, 3, 15, 40, 8, "step memo"}},
        {"PresetPoint.db", "CruisePathTable",
         "CREATE TABLE CruisePathTable (id INTEGER PRIMARY KEY autoincrement,                pathId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,channelId INTEGER, demo varchar(20))",
         {"id", "pathId", "name", "myDevice", "waynum", "channelId", "demo"},
         [](Stores &stores) {
             CRUISEPATH path;
             path.id = 99;
             path.pathId = 3;
             // A name that looks like a number. A varchar column has text affinity in SQLite, so
             // it is kept as the text "10".
             path.name = QStringLiteral("10");
             path.myDevice = 7;
             path.waynum = 2;
             path.channelId = 31;
             path.demo = QStringLiteral("path memo");
             return stores.presetPoint.addCruisePath(path);
         },
         {1, 3, "10", 7, 2, 31, "path memo"}},
    };
}
} // namespace

// Qt Test pairs tableFormat with tableFormat_data by name and runs the test once for each row the
// latter adds.
class StoreFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void tableFormat_data();
    void tableFormat();
};

void StoreFormatsTest::tableFormat_data()
{
    // A row carries just a position in the list. The test calls tableCases() again and picks the
    // entry there, so the list must come out in the same order each time.
    QTest::addColumn<int>("index");
    const QVector<TableCase> cases = tableCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].table) << i;
}

void StoreFormatsTest::tableFormat()
{
    QFETCH(int, index);
    const TableCase table = tableCases().at(index);
    TestDataFolder folder;
    {
        // The inner block destroys the stores before the file is opened again, so the check reads
        // what reached the file and not what a store still holds.
        Stores stores;
        // The three stores are connected and given their tables in each case, although the case
        // writes to one of them. Connecting comes first because creating tables needs an open
        // database.
        QVERIFY(stores.source.connectSqlite());
        QVERIFY(stores.planView.connectSqlite());
        QVERIFY(stores.presetPoint.connectSqlite());
        QVERIFY(stores.source.createTable());
        QVERIFY(stores.planView.createTable());
        QVERIFY(stores.presetPoint.createTable());
        QVERIFY(table.write(stores));
    }

    const QString connection = QStringLiteral("format_check");
    {
        // Uses the Qt driver directly under its own connection name, so no store code shapes what
        // is read back.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(folder.filePath(QLatin1String(table.file)));
        QVERIFY(database.open());

        QSqlQuery create(database);
        // sqlite_master holds the CREATE statement of each table; no row here means that the store
        // did not create the table under this name.
        QVERIFY(create.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='%1'").arg(table.table)));
        QVERIFY(create.next());
        QCOMPARE(create.value(0).toString(), QLatin1String(table.create));

        QSqlQuery info(database);
        // Gives one row per column in table order; field 1 of it is the column name.
        QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.table)));
        QStringList columns;
        while (info.next())
            columns << info.value(1).toString();
        QCOMPARE(columns, table.columns);

        QSqlQuery rows(database);
        QVERIFY(rows.exec(QStringLiteral("SELECT * FROM %1").arg(table.table)));
        QVERIFY(rows.next());
        // A size check first, so that an extra or missing column fails here and the loop below
        // stays within both rows.
        QCOMPARE(rows.record().count(), table.row.size());
        // Both sides are turned into text: the expected 8000 and a stored 8000 compare as "8000".
        for (int column = 0; column < table.row.size(); ++column)
            QCOMPARE(rows.value(column).toString(), table.row.at(column).toString());
        // The table started empty and write() ran once, so a second row would mean that one add
        // call inserted twice.
        QVERIFY(!rows.next());
    }
    // Comes after the block because the queries and the handle must be gone before their
    // connection is removed.
    QSqlDatabase::removeDatabase(connection);
}

QTEST_GUILESS_MAIN(StoreFormatsTest)
#include "tst_store_formats.moc"
