/*
 * Checks PlanViewDatabase against an SQLite store holding plans in PlanViewTable and the channels
 * bound to their windows in ChannelBindTable. A test makes a TestDataFolder first and then a
 * ConnectedStore, which connects, creates the tables and disconnects at the end of its scope.
 * Results are read through the store's getters or by plain SQL on the connection named connect_2.
 * Triggers that abort a chosen statement show whether an operation over both tables is stored
 * whole or not at all.
 */
#include "db/PlanViewDatabase.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
PLANVIEW plan(int planviewId, const QString &name, int wndNum = 4)
{
    PLANVIEW record;
    record.planviewId = planviewId;
    record.name = name;
    record.wndNum = wndNum;
    record.switch_ = 0;
    return record;
}

// The last fields are derived from channelId so that a read-back can be checked: channel 21 gives
// waynum 21 % 16 + 1 = 6, frameType 1 and playTime 41.
CHANNELBIND bind(int planViewId, int wndIndex, int channelId, int deviceId = 1)
{
    CHANNELBIND record;
    record.planViewId = planViewId;
    record.wndIndex = wndIndex;
    record.channelId = channelId;
    record.deviceId = deviceId;
    record.waynum = channelId % 16 + 1;
    record.frameType = channelId % 2;
    record.playTime = 20 + channelId;
    return record;
}

QVector<int> channelsOf(const QList<CHANNELBIND> &binds)
{
    QVector<int> channels;
    for (const CHANNELBIND &record : binds)
        channels << record.channelId;
    return channels;
}

// Ties the connection to a scope. Locals are destroyed in reverse order, so declare it after the
// TestDataFolder to disconnect before that object goes.
struct ConnectedStore
{
    ConnectedStore()
    {
        store.connectSqlite();
        store.createTable();
    }
    ~ConnectedStore() { store.disconnectSqlite(); }
    // Returns the first column of the first row as a number, or -1 if the query fails or has no
    // row, so a broken query cannot pass for a count of 0.
    int rows(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("connect_2"), false));
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }
    PlanViewDatabase store;
};
} // namespace

class PlanViewDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void missingPlanLeavesRecord();
    void planRoundTrip();
    void bindsOrderedByWindowThenStoredOrder();
    void duplicateNumbers();
    void modifyRenumbersPlanOnly();
    void planWithBindsStoredWhole_data();
    void planWithBindsStoredWhole();
    void unconnectedStoreFindsNothing();
};

void PlanViewDatabaseTest::missingPlanLeavesRecord()
{
    TestDataFolder folder;
    ConnectedStore db;
    QVERIFY(db.store.addPlanView(plan(1, "one")));
    PLANVIEW record;
    db.store.getPlanView(&record, 2);
    QCOMPARE(record.id, -1);
    QCOMPARE(record.planviewId, -1);
    QCOMPARE(record.name, QString());
    QCOMPARE(record.wndNum, -1);
    QCOMPARE(record.switch_, -1);
    QCOMPARE(record.demo, QString());
}

void PlanViewDatabaseTest::planRoundTrip()
{
    TestDataFolder folder;
    ConnectedStore db;
    PLANVIEW stored = plan(3, QStringLiteral("夜班 'north'"), 16);
    stored.switch_ = 1;
    stored.demo = QStringLiteral("memo");
    QVERIFY(db.store.addPlanView(plan(2, "other")));
    QVERIFY(db.store.addPlanView(stored));

    PLANVIEW record;
    db.store.getPlanView(&record, 3);
    QCOMPARE(record.id, 2);
    QCOMPARE(record.planviewId, 3);
    QCOMPARE(record.name, stored.name);
    QCOMPARE(record.wndNum, 16);
    QCOMPARE(record.switch_, 1);
    QCOMPARE(record.demo, QStringLiteral("memo"));
}

void PlanViewDatabaseTest::bindsOrderedByWindowThenStoredOrder()
{
    TestDataFolder folder;
    ConnectedStore db;
    CHANNELBIND suspended = bind(1, 2, 21);
    suspended.suspended = 1;
    // Row ids follow this order: 31 gets 1, 21 gets 2, up to 12 with 6. Sorted by window and then
    // by row, plan 1 yields 11, 12, 21, 22, 31; channel 99 belongs to plan 2.
    for (const CHANNELBIND &record : {bind(1, 3, 31), suspended, bind(2, 1, 99), bind(1, 1, 11), bind(1, 2, 22), bind(1, 1, 12)})
        QVERIFY(db.store.addChannelBind(record));

    // The two entries already in the list must survive, because getChannelBind appends; they also
    // shift channel 21 to index 4.
    QList<CHANNELBIND> binds{bind(9, 9, 901), bind(9, 9, 902)};
    db.store.getChannelBind(1, binds);
    QCOMPARE(channelsOf(binds), (QVector<int>{901, 902, 11, 12, 21, 22, 31}));

    const CHANNELBIND &read = binds.at(4);
    QCOMPARE(read.planViewId, 1);
    QCOMPARE(read.wndIndex, 2);
    QCOMPARE(read.deviceId, 1);
    QCOMPARE(read.waynum, suspended.waynum);
    QCOMPARE(read.frameType, suspended.frameType);
    QCOMPARE(read.playTime, suspended.playTime);
    QCOMPARE(read.id, 2);
    // It was handed over as 1, so suspended does not survive storing and reading.
    QCOMPARE(read.suspended, 0);
}

void PlanViewDatabaseTest::duplicateNumbers()
{
    TestDataFolder folder;
    ConnectedStore db;
    QVERIFY(db.store.addPlanView(plan(5, "first")));
    QVERIFY(db.store.addPlanView(plan(5, "second")));
    PLANVIEW record;
    // Plan numbers need not be unique: a lookup takes the first stored row, while modify and
    // delete act on both.
    db.store.getPlanView(&record, 5);
    QCOMPARE(record.name, QStringLiteral("first"));

    QVERIFY(db.store.modifyPlanView(5, plan(5, "both")));
    QCOMPARE(db.rows("SELECT count(*) FROM PlanViewTable WHERE name='both'"), 2);
    QVERIFY(db.store.deletePlanView(5));
    QCOMPARE(db.rows("SELECT count(*) FROM PlanViewTable"), 0);
}

void PlanViewDatabaseTest::modifyRenumbersPlanOnly()
{
    TestDataFolder folder;
    ConnectedStore db;
    QVERIFY(db.store.addPlanView(plan(5, "five")));
    QVERIFY(db.store.addChannelBind(bind(5, 1, 11)));
    QVERIFY(db.store.modifyPlanView(5, plan(8, "eight")));

    PLANVIEW record;
    db.store.getPlanView(&record, 8);
    QCOMPARE(record.name, QStringLiteral("eight"));
    // Bindings stay under number 5 after the plan became 8; modifyPlanView does not carry them
    // along.
    QList<CHANNELBIND> binds;
    db.store.getChannelBind(5, binds);
    QCOMPARE(binds.size(), 1);
}

void PlanViewDatabaseTest::planWithBindsStoredWhole_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("trigger");
    // Windows before 3 are accepted, so with bindings written in list order the abort arrives when
    // part of the new data is already in place.
    QTest::newRow("new plan") << "add" << "BEFORE INSERT ON ChannelBindTable WHEN NEW.wndIndex = 3";
    QTest::newRow("modified plan") << "modify" << "BEFORE INSERT ON ChannelBindTable WHEN NEW.wndIndex = 3";
    QTest::newRow("modified plan, failing at the old bindings") << "modify" << "BEFORE DELETE ON ChannelBindTable";
    QTest::newRow("deleted plan") << "delete" << "BEFORE DELETE ON PlanViewTable";
}

// Each operation stores everything, and an interruption part-way leaves the old plan.
void PlanViewDatabaseTest::planWithBindsStoredWhole()
{
    QFETCH(QString, operation);
    QFETCH(QString, trigger);
    TestDataFolder folder;
    ConnectedStore db;
    QVERIFY(db.store.addPlanViewWithBinds(plan(1, "old", 4), {bind(1, 1, 11), bind(1, 2, 12)}));
    const QList<CHANNELBIND> newBinds{bind(1, 1, 21), bind(1, 2, 22), bind(1, 3, 23)};
    auto runOperation = [&] {
        if (operation == "add")
            return db.store.addPlanViewWithBinds(plan(2, "new", 9), {bind(2, 1, 21), bind(2, 3, 23)});
        if (operation == "modify")
            return db.store.modifyPlanViewWithBinds(1, plan(1, "new", 9), newBinds);
        return db.store.deletePlanViewWithBinds(1);
    };

    QSqlQuery create(QSqlDatabase::database(QStringLiteral("connect_2"), false));
    // RAISE(ABORT) undoes only the failing statement and leaves a surrounding transaction open, so
    // the earlier statements vanish only if the operation rolls back itself.
    QVERIFY(create.exec("CREATE TRIGGER fail " + trigger + " BEGIN SELECT RAISE(ABORT, 'interrupted'); END"));
    QVERIFY(!runOperation());
    QCOMPARE(db.rows("SELECT count(*) FROM PlanViewTable"), 1);
    QCOMPARE(db.rows("SELECT count(*) FROM PlanViewTable WHERE name='old' AND wndNum=4"), 1);
    QList<CHANNELBIND> binds;
    db.store.getChannelBind(1, binds);
    QCOMPARE(channelsOf(binds), (QVector<int>{11, 12}));
    QCOMPARE(db.rows("SELECT count(*) FROM ChannelBindTable"), 2);

    QVERIFY(create.exec("DROP TRIGGER fail"));
    QVERIFY(runOperation());
    // The getter appends, so 11 and 12 from the first lookup would otherwise head the list.
    binds.clear();
    if (operation == "add") {
        db.store.getChannelBind(2, binds);
        QCOMPARE(channelsOf(binds), (QVector<int>{21, 23}));
    } else if (operation == "modify") {
        db.store.getChannelBind(1, binds);
        QCOMPARE(channelsOf(binds), (QVector<int>{21, 22, 23}));
        QCOMPARE(db.rows("SELECT wndNum FROM PlanViewTable WHERE name='new'"), 9);
    } else {
        QCOMPARE(db.rows("SELECT count(*) FROM PlanViewTable"), 0);
        QCOMPARE(db.rows("SELECT count(*) FROM ChannelBindTable"), 0);
    }
}

void PlanViewDatabaseTest::unconnectedStoreFindsNothing()
{
    TestDataFolder folder;
    {
        // Stores rows through a connection that is then closed, so finding nothing below comes
        // from the missing connection and not from an empty table.
        ConnectedStore db;
        QVERIFY(db.store.addPlanViewWithBinds(plan(1, "one"), {bind(1, 1, 11)}));
    }
    PlanViewDatabase store;
    PLANVIEW record;
    store.getPlanView(&record, 1);
    QCOMPARE(record.planviewId, -1);
    QList<CHANNELBIND> binds;
    store.getChannelBind(1, binds);
    QVERIFY(binds.isEmpty());
    QVERIFY(!store.addPlanView(plan(2, "two")));
    QVERIFY(!store.modifyPlanViewWithBinds(1, plan(1, "x"), {}));
}

// Starts a QCoreApplication without GUI; the .moc include below is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(PlanViewDatabaseTest)
#include "tst_plan_view_database.moc"
