#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QtTest>

// What the process-wide stores share: the check that guards a table name
// spliced into a statement, and reads that fail without handing out an array.
class SqliteStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void tableNameCheck_data();
    void tableNameCheck();
    void failedReadHandsOutNothing();
};

void SqliteStoreTest::cleanup()
{
    SqlDeviceDatabase::release();
    SqlNlogDatabase::release();
}

void SqliteStoreTest::tableNameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a table of the file") << "table_emap" << true;
    QTest::newRow("another table of the file") << "table_emap_device" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no such table") << "table_nothing" << false;
    QTest::newRow("second statement") << "table_emap; drop table table_emap" << false;
    QTest::newRow("comment") << "table_emap --" << false;
    QTest::newRow("quoted") << "\"table_emap\"" << false;
    QTest::newRow("trailing space") << "table_emap " << false;
    QTest::newRow("subquery") << "(select 1)" << false;
}

void SqliteStoreTest::tableNameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    TestDataFolder folder;
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    MapDBInfo map;
    copyFixedText(map.name, "Floor 1");
    copyFixedText(map.url, "floor1.png");
    QVERIFY(store->addMap(map));

    QCOMPARE(store->isTableName(name), accepted);
    QCOMPARE(store->lastInsertId(name), accepted && name == QLatin1String("table_emap") ? map.id : 0);
    // A refused name ran nothing: the map table is still there with its row.
    QSqlQuery query(QStringLiteral("select count(*) from table_emap"), store->database());
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
}

void SqliteStoreTest::failedReadHandsOutNothing()
{
    TestDataFolder folder;
    // A file without the device table: the read's statement fails.
    SqlDeviceDatabase *devices = SqlDeviceDatabase::instance();
    DeviceDBInfo deviceFilter;
    DeviceDBInfo *deviceRows = nullptr;
    int deviceCount = -7;
    QCOMPARE(devices->getDevice(deviceFilter, &deviceRows, deviceCount), 0);
    QVERIFY(!deviceRows);
    QCOMPARE(deviceCount, -7);

    // The logs store says "nothing read" in the count.
    SqlNlogDatabase *logs = SqlNlogDatabase::instance();
    QVERIFY(QSqlQuery(logs->database()).exec(QStringLiteral("drop table table_role")));
    RoleDBInfo roleFilter;
    RoleDBInfo *roleRows = nullptr;
    int roleCount = -7;
    QCOMPARE(logs->getRole(roleFilter, &roleRows, roleCount), 0);
    QVERIFY(!roleRows);
    QCOMPARE(roleCount, 0);
}

QTEST_GUILESS_MAIN(SqliteStoreTest)
#include "tst_sqlite_store.moc"
