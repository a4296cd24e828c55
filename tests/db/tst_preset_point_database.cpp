/*
 * Checks PresetPointDatabase, which keeps presets, cruise paths and the steps joining them in
 * three SQLite tables. The builders make records with predictable values; a test creates a
 * TestDataFolder, then a ConnectedPresetStore that connects and creates the tables, and reads
 * results back through the getters or by SQL on the connection named connect_3. Besides plain
 * round trips, the tests pin down what happens when nothing matches, when the store is not
 * connected, and when a trigger aborts an operation that spans several tables.
 */
#include "db/PresetPointDatabase.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
PRESETPOINT preset(int presetPointId, int deviceId, int waynum)
{
    PRESETPOINT record;
    record.presetPointId = presetPointId;
    record.name = QStringLiteral("preset %1").arg(presetPointId);
    record.myDevice = deviceId;
    record.waynum = waynum;
    return record;
}

// A step keeps its own number in presetPointId and the number of the preset it refers to in
// myPresetPointId. For example, step(3, 2, 7) is step 3 of path 2 at preset 7, with name "preset
// 7" and demo "step 3".
PRESETPOINTBIND step(int stepId, int pathId, int presetPointId, int deviceId = 1)
{
    PRESETPOINTBIND record;
    record.presetPointId = stepId;
    record.myPath = pathId;
    record.myPresetPointId = presetPointId;
    record.myDevice = deviceId;
    record.waynum = 1;
    record.name = QStringLiteral("preset %1").arg(presetPointId);
    record.myTime = 10;
    record.mySpeed = 5;
    record.demo = QStringLiteral("step %1").arg(stepId);
    return record;
}

CRUISEPATH path(int pathId, const QString &name, int deviceId, int waynum, int channelId)
{
    CRUISEPATH record;
    record.pathId = pathId;
    record.name = name;
    record.myDevice = deviceId;
    record.waynum = waynum;
    record.channelId = channelId;
    return record;
}

// Opens the store on construction and closes it on destruction. Declared after the TestDataFolder,
// it is destroyed first, so the connection is gone before the folder object.
struct ConnectedPresetStore
{
    ConnectedPresetStore()
    {
        store.connectSqlite();
        store.createTable();
    }
    ~ConnectedPresetStore() { store.disconnectSqlite(); }
    // Gives -1 for a failed query or an empty result, which keeps both apart from a real count of
    // 0.
    int rows(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("connect_3"), false));
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }
    bool exec(const QString &sql) { return QSqlQuery(QSqlDatabase::database(QStringLiteral("connect_3"), false)).exec(sql); }
    PresetPointDatabase store;
};

QVector<int> numbersOf(const QList<PRESETPOINT> &presets)
{
    QVector<int> numbers;
    for (const PRESETPOINT &record : presets)
        numbers << record.presetPointId;
    return numbers;
}
} // namespace

class PresetPointDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void largestNumbers();
    void presetsOfOneChannel();
    void stepsRoundTrip();
    void modifyStepKeepsItsNumber();
    void pathLookups();
    void deletePresetRemovesStepsOfEveryPath();
    void deleteDevicePresets();
    void interruptedDeletesKeepOldRows_data();
    void interruptedDeletesKeepOldRows();
    void unconnectedStoreFindsNothing();
    void pathAndFirstStepStoredTogether_data();
    void pathAndFirstStepStoredTogether();
};

void PresetPointDatabaseTest::largestNumbers()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    QCOMPARE(db.store.lastCruisePathId(), 0);
    QCOMPARE(db.store.lastPresetPointBindId(), 0);

    // Negative numbers must not count: with -4 and -2 as the only rows the answer is still 0, the
    // same as for an empty table.
    QVERIFY(db.store.addPresetPointBind(step(-4, 1, 1)));
    QVERIFY(db.store.addCruisePath(path(-2, "1", 1, 1, 1)));
    QCOMPARE(db.store.lastPresetPointBindId(), 0);
    QCOMPARE(db.store.lastCruisePathId(), 0);

    // The largest number is stored in the middle, so returning the newest row's number would fail.
    // Paths get number + 1, that is 4, 10 and 5, which makes the two expected results differ: 9
    // for steps, 10 for paths.
    for (int number : {3, 9, 4}) {
        QVERIFY(db.store.addPresetPointBind(step(number, 1, 1)));
        QVERIFY(db.store.addCruisePath(path(number + 1, QString::number(number), 1, 1, 1)));
    }
    QCOMPARE(db.store.lastPresetPointBindId(), 9);
    QCOMPARE(db.store.lastCruisePathId(), 10);
}

void PresetPointDatabaseTest::presetsOfOneChannel()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    // Only presets 5 and 3 match both device 1 and waynum 1. They are expected in stored order,
    // not sorted by number, and preset 3 has row id 4 because it is the fourth insert.
    for (const PRESETPOINT &record : {preset(5, 1, 1), preset(2, 1, 2), preset(7, 2, 1), preset(3, 1, 1)})
        QVERIFY(db.store.addPresetPoint(record));

    QList<PRESETPOINT> presets;
    db.store.getPresetPoints(presets, 1, 1);
    QCOMPARE(numbersOf(presets), (QVector<int>{5, 3}));
    QCOMPARE(presets.at(1).name, QStringLiteral("preset 3"));
    QCOMPARE(presets.at(1).id, 4);
    QCOMPARE(presets.at(1).myDevice, 1);
    QCOMPARE(presets.at(1).waynum, 1);

    // The getter appends: a second call doubles the list, and a device without presets leaves the
    // four entries alone.
    db.store.getPresetPoints(presets, 1, 1);
    QCOMPARE(numbersOf(presets), (QVector<int>{5, 3, 5, 3}));
    db.store.getPresetPoints(presets, 3, 1);
    QCOMPARE(presets.size(), 4);
}

void PresetPointDatabaseTest::stepsRoundTrip()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    for (const PRESETPOINTBIND &record : {step(1, 2, 5), step(2, 1, 6), step(3, 2, 7)})
        QVERIFY(db.store.addPresetPointBind(record));

    PRESETPOINTBIND read;
    db.store.getPresetPointBind(3, &read);
    QCOMPARE(read.id, 3);
    QCOMPARE(read.presetPointId, 3);
    QCOMPARE(read.myPath, 2);
    QCOMPARE(read.myPresetPointId, 7);
    QCOMPARE(read.name, QStringLiteral("preset 7"));
    QCOMPARE(read.myTime, 10);
    QCOMPARE(read.mySpeed, 5);
    QCOMPARE(read.demo, QStringLiteral("step 3"));

    PRESETPOINTBIND untouched = step(42, 42, 42);
    db.store.getPresetPointBind(99, &untouched);
    QCOMPARE(untouched.presetPointId, 42);
    QCOMPARE(untouched.demo, QStringLiteral("step 42"));

    QList<PRESETPOINTBIND> steps;
    db.store.getPresetPointBinds(steps, 2);
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps.at(0).presetPointId, 1);
    QCOMPARE(steps.at(1).presetPointId, 3);
    QCOMPARE(steps.at(1).demo, QStringLiteral("step 3"));
}

void PresetPointDatabaseTest::modifyStepKeepsItsNumber()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    QVERIFY(db.store.addPresetPointBind(step(1, 2, 5)));
    // Its own number 77 must be ignored: the row to change and the number it keeps come from the
    // first argument, while path, preset and time are overwritten.
    PRESETPOINTBIND changed = step(77, 3, 6);
    changed.myTime = 30;
    QVERIFY(db.store.modifyPresetPointBind(1, changed));
    PRESETPOINTBIND read;
    db.store.getPresetPointBind(1, &read);
    QCOMPARE(read.presetPointId, 1);
    QCOMPARE(read.myPath, 3);
    QCOMPARE(read.myPresetPointId, 6);
    QCOMPARE(read.myTime, 30);

    // No step 5 exists. The call still returns true, meaning the statement ran, and must not
    // insert a row.
    QVERIFY(db.store.modifyPresetPointBind(5, step(5, 9, 9)));
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointBindTable WHERE myPath=9"), 0);
}

void PresetPointDatabaseTest::pathLookups()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    QVERIFY(db.store.addCruisePath(path(1, "Tour", 1, 2, 12)));
    QVERIFY(db.store.addCruisePath(path(2, "Tour", 1, 3, 13)));
    // A path without a name shares channel 12 with path 1, so only the name can separate them in
    // the lookups by channel.
    QVERIFY(db.store.addCruisePath(path(3, QString(), 1, 2, 12)));

    CRUISEPATH found;
    QVERIFY(db.store.getCruisePath(&found, "Tour", 1, 3));
    QCOMPARE(found.pathId, 2);
    QCOMPARE(found.channelId, 13);
    QCOMPARE(found.id, 2);

    CRUISEPATH untouched = path(9, "keep", 9, 9, 9);
    // Names match case-sensitively, and device and waynum must fit too. A failed lookup returns
    // false and does not write to the record.
    QVERIFY(!db.store.getCruisePath(&untouched, "tour", 1, 2));
    QVERIFY(!db.store.getCruisePath(&untouched, "Tour", 2, 2));
    QCOMPARE(untouched.pathId, 9);
    QCOMPARE(untouched.name, QStringLiteral("keep"));

    QVERIFY(db.store.getCruisePathByChannel(&found, "Tour", 12));
    QCOMPARE(found.pathId, 1);
    QVERIFY(!db.store.getCruisePathByChannel(&found, "TOUR", 12));
    QVERIFY(db.store.getCruisePathByChannel(&found, QString(), 12));
    QCOMPARE(found.pathId, 3);
}

void PresetPointDatabaseTest::deletePresetRemovesStepsOfEveryPath()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    QVERIFY(db.store.addPresetPoint(preset(5, 1, 1)));
    QVERIFY(db.store.addPresetPoint(preset(6, 1, 1)));
    for (const PRESETPOINTBIND &record : {step(1, 1, 5), step(2, 2, 5), step(3, 2, 6)})
        QVERIFY(db.store.addPresetPointBind(record));
    QVERIFY(db.store.deletePresetPointWithSteps(5));
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointTable"), 1);
    // group_concat doubles as a list check: step 3 alone gives "3", while leftovers such as "1,3"
    // do not convert and read as 0.
    QCOMPARE(db.rows("SELECT group_concat(presetPointId) FROM PresetPointBindTable"), 3);
}

void PresetPointDatabaseTest::deleteDevicePresets()
{
    TestDataFolder folder;
    ConnectedPresetStore db;
    // Device, preset, step and path share one number here, so each table holds one row per device
    // and three rows in all remain for device 2.
    for (int deviceId : {1, 2}) {
        QVERIFY(db.store.addPresetPoint(preset(deviceId, deviceId, 1)));
        QVERIFY(db.store.addPresetPointBind(step(deviceId, deviceId, deviceId, deviceId)));
        QVERIFY(db.store.addCruisePath(path(deviceId, "1", deviceId, 1, deviceId)));
    }
    QVERIFY(db.store.deleteDevicePresets(1));
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointTable WHERE myDevice=1"), 0);
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointBindTable WHERE myDevice=1"), 0);
    QCOMPARE(db.rows("SELECT count(*) FROM CruisePathTable WHERE myDevice=1"), 0);
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointTable") + db.rows("SELECT count(*) FROM PresetPointBindTable")
                 + db.rows("SELECT count(*) FROM CruisePathTable"),
             3);
}

void PresetPointDatabaseTest::interruptedDeletesKeepOldRows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failingTable");
    QTest::newRow("preset, failing at its steps") << "preset" << "PresetPointBindTable";
    QTest::newRow("device, failing at its steps") << "device" << "PresetPointBindTable";
    QTest::newRow("device, failing at its paths") << "device" << "CruisePathTable";
}

void PresetPointDatabaseTest::interruptedDeletesKeepOldRows()
{
    QFETCH(QString, operation);
    QFETCH(QString, failingTable);
    TestDataFolder folder;
    ConnectedPresetStore db;
    QVERIFY(db.store.addPresetPoint(preset(5, 1, 1)));
    QVERIFY(db.store.addPresetPointBind(step(1, 1, 5)));
    QVERIFY(db.store.addCruisePath(path(1, "1", 1, 1, 11)));
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'interrupted'); END")
                        .arg(failingTable)));

    // The delete must report failure, and all three tables must keep their single row, whichever
    // of them was emptied before the abort.
    QVERIFY(!(operation == "preset" ? db.store.deletePresetPointWithSteps(5) : db.store.deleteDevicePresets(1)));
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointTable"), 1);
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointBindTable"), 1);
    QCOMPARE(db.rows("SELECT count(*) FROM CruisePathTable"), 1);
}

void PresetPointDatabaseTest::unconnectedStoreFindsNothing()
{
    TestDataFolder folder;
    {
        ConnectedPresetStore db;
        QVERIFY(db.store.addPresetPoint(preset(5, 1, 1)));
        QVERIFY(db.store.addCruisePath(path(4, "1", 1, 1, 11)));
        QVERIFY(db.store.addPresetPointBind(step(3, 4, 5)));
    }
    // The rows are stored, but this object has not connected yet. A last number of 0 therefore
    // means either no positive number or no connection.
    PresetPointDatabase store;
    QList<PRESETPOINT> presets;
    store.getPresetPoints(presets, 1, 1);
    QVERIFY(presets.isEmpty());
    CRUISEPATH found;
    QVERIFY(!store.getCruisePath(&found, "1", 1, 1));
    QCOMPARE(store.lastCruisePathId(), 0);
    QCOMPARE(store.lastPresetPointBindId(), 0);
    QVERIFY(!store.deletePresetPointWithSteps(5));

    // Connecting twice keeps one working connection.
    QVERIFY(store.connectSqlite());
    QVERIFY(store.connectSqlite());
    // No createTable is needed here: path 4 was stored by the earlier scope and is read from the
    // same folder.
    QCOMPARE(store.lastCruisePathId(), 4);
    // One disconnect removes the connection despite two connects, so connects are not counted.
    store.disconnectSqlite();
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("connect_3")));
}

void PresetPointDatabaseTest::pathAndFirstStepStoredTogether_data()
{
    QTest::addColumn<QString>("failingTable"); // empty: nothing fails
    QTest::addColumn<int>("expectedRows");    // of each table
    QTest::newRow("both stored") << QString() << 1;
    QTest::newRow("step refused") << "PresetPointBindTable" << 0;
    QTest::newRow("path refused") << "CruisePathTable" << 0;
}

void PresetPointDatabaseTest::pathAndFirstStepStoredTogether()
{
    QFETCH(QString, failingTable);
    QFETCH(int, expectedRows);
    TestDataFolder folder;
    ConnectedPresetStore db;
    // Without a table name the statement would not parse, so the undisturbed row skips the
    // trigger.
    if (!failingTable.isEmpty())
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(failingTable)));
    // The result must agree with the tables: true with one row in each, or false with none in
    // either, whichever insert is refused.
    QCOMPARE(db.store.addCruisePathWithStep(path(4, "1", 1, 1, 11), step(1, 4, 5)), expectedRows == 1);
    QCOMPARE(db.rows("SELECT count(*) FROM CruisePathTable"), expectedRows);
    QCOMPARE(db.rows("SELECT count(*) FROM PresetPointBindTable"), expectedRows);
}

QTEST_GUILESS_MAIN(PresetPointDatabaseTest)
#include "tst_preset_point_database.moc"
