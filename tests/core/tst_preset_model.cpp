// The preset list: loading from PresetPoint.db, numbering over the whole list,
// look-ups by number, name and channel.

#include "core/PresetModel.h"
#include "db/PresetPointDatabase.h"

#include "TestDataFolder.h"

#include <QSqlDatabase>
#include <QtTest>

namespace {

// Sets just the fields the tests compare or look up; the row id keeps its default, so a positive
// id later can only have come from the table.
PRESETPOINT preset(int number, const QString &name, int deviceId, int waynum)
{
    PRESETPOINT p;
    p.presetPointId = number;
    p.name = name;
    p.myDevice = deviceId;
    p.waynum = waynum;
    return p;
}

} // namespace

class TestPresetModel : public QObject
{
    Q_OBJECT
private slots:
    void loadsStoredPresetsInOrder();
    void failedLoadKeepsTheList();
    void newPresetIsOneAboveTheLargest_data();
    void newPresetIsOneAboveTheLargest();
    void lookups();
};

void TestPresetModel::loadsStoredPresetsInOrder()
{
    TestDataFolder folder;
    PresetPointDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    QVERIFY(store.addPresetPoint(preset(7, "Gate", 2, 4)));
    QVERIFY(store.addPresetPoint(preset(3, "Door", 1, 1)));
    // The writing connection is closed before the same file is opened again under the name
    // "presets", so the model reads what was stored on disk.
    store.disconnectSqlite();

    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "presets");
    database.setDatabaseName(folder.filePath("PresetPoint.db"));
    QVERIFY(database.open());
    PresetModel model;
    // Loading has to replace the list, not add to it: if 99 stayed, the size would be 3 and the
    // next number 100 instead of 8.
    model.addPresetPoint(preset(99, "replaced", 1, 1));
    QVERIFY(model.loadPresetPointTable(database));
    database.close();
    // Qt wants no handle left on a connection when it is removed by name, so the local one is
    // emptied first.
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase("presets");

    QCOMPARE(model.size(), 2);
    PRESETPOINT first;
    model.getPresetPoint(&first, 7);
    QCOMPARE(first.name, QStringLiteral("Gate"));
    QCOMPARE(first.myDevice, 2);
    QCOMPARE(first.waynum, 4);
    QVERIFY(first.id > 0);
    QCOMPARE(model.getMaxPresetPointId() + 1, 8);
}

void TestPresetModel::failedLoadKeepsTheList()
{
    PresetModel model;
    model.addPresetPoint(preset(4, "kept", 1, 1));
    // A default-constructed QSqlDatabase is invalid, so the load fails, and it must do so before
    // dropping preset 4.
    QVERIFY(!model.loadPresetPointTable(QSqlDatabase()));
    QCOMPARE(model.size(), 1);
}

void TestPresetModel::newPresetIsOneAboveTheLargest_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("next");
    // With no presets the largest number counts as 0, which makes the first new one 1.
    QTest::newRow("empty list") << QList<int>() << 1;
    QTest::newRow("other devices count too") << QList<int>{3, 7} << 8;
    QTest::newRow("order does not matter") << QList<int>{12, 2, 5} << 13;
}

void TestPresetModel::newPresetIsOneAboveTheLargest()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, next);
    PresetModel model;
    for (int i = 0; i < numbers.size(); ++i)
        model.addPresetPoint(preset(numbers.at(i), QString::number(i), i + 1, 4));
    // A new preset on a channel without presets still takes the next number overall.
    QCOMPARE(model.getMaxPresetPointId() + 1, next);
}

void TestPresetModel::lookups()
{
    PresetModel model;
    model.addPresetPoint(preset(3, "Door", 1, 1));
    model.addPresetPoint(preset(7, "Gate", 2, 4));
    model.addPresetPoint(preset(7, "Second seven", 1, 1));

    // Name and number must belong to the same preset, and case matters: "Door" exists, but under 3
    // and not 7.
    QVERIFY(model.hasPresetPoint("Gate", 7));
    QVERIFY(!model.hasPresetPoint("gate", 7));
    QVERIFY(!model.hasPresetPoint("Door", 7));

    // The look-up appends: "earlier" stays at index 0 and the two matches follow in list order.
    QList<PRESETPOINT> list{preset(1, "earlier", 9, 9)};
    model.getPresetPointsOfChannel(list, 1, 1);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(1).name, QStringLiteral("Door"));
    QCOMPARE(list.at(2).name, QStringLiteral("Second seven"));
    // No preset matches here, so the list keeps its three entries and is not cleared.
    model.getPresetPointsOfChannel(list, 1, 2);
    QCOMPARE(list.size(), 3);

    // An unknown number leaves the caller's record as it was, so callers can fill in a fallback
    // beforehand.
    PRESETPOINT untouched = preset(0, "untouched", 0, 0);
    model.getPresetPoint(&untouched, 42);
    QCOMPARE(untouched.name, QStringLiteral("untouched"));

    // Removing a number held twice removes the first only.
    model.removePresetPoint(7);
    PRESETPOINT left;
    model.getPresetPoint(&left, 7);
    QCOMPARE(left.name, QStringLiteral("Second seven"));
    model.removePresetPoint(42);
    QCOMPARE(model.size(), 2);
}

QTEST_GUILESS_MAIN(TestPresetModel)
#include "tst_preset_model.moc"
