/*
 * Exercises the engine's plan store against a real SQLite file in a folder of its own. The engine
 * answers from lists in memory and writes the same rows to EPDB.db, so the tests compare snapshots
 * of both, and often build a second engine on the folder to see what a reload gives. A plan is
 * edited in a static buffer, filled by the fixture or by LoadPlanForModify and written by a save
 * call; init empties that buffer before each test. Failing writes are provoked with SQLite
 * triggers that abort one kind of statement.
 */
#include "plan_fixture.h"

#include "TestDataFolder.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

class PlanStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void emptyStore();
    void cjkPlanRoundTripsThroughTheFile();
    void storedValuesLongerThanTheirFieldsAreCut();
    void modifyReplacesChannelsAndLinks();
    void modifyOfADeletedPlanStoresNothing();
    void failedWriteLeavesFileAndLists_data();
    void failedWriteLeavesFileAndLists();
    void deleteRemovesThePlanEverywhere();
    void deviceDeletionDropsItsRowsAndKeepsThePlans();
    void planNamesAndStates();
};

namespace {

const QString kCjkName = QStringLiteral("一楼大厅·入侵报警预案");
const QString kCjkDescription = QStringLiteral("夜间布防；联动门厅与走廊摄像机");

PlanSpec cjkPlan()
{
    PlanSpec spec;
    spec.name = kCjkName;
    spec.alarmType = 4;
    spec.level = 1;
    spec.active = true;
    // The schedule holds zero bytes between the marked ones, so it only survives if it is stored
    // and compared by length, not as a terminated string.
    spec.schedule = QByteArray(kPlanScheduleBytes, '\0');
    for (int slot = 0; slot < kPlanScheduleBytes; slot += 3)
        spec.schedule[slot] = char(0xAF);
    // Slot 1 is skipped by the loop, which marks 0, 3, 6 and so on, so this value stands alone
    // between a marked and a zero byte.
    spec.schedule[1] = char(0x01); // any byte survives as stored
    spec.sources = {{7, 1}, {7, 3}};
    // The order matters to the tests: the entry at index 1 is device 8 with both flags set, and
    // removing it leaves devices 7 and 9.
    spec.links = {{7, 1, PlanLinkLive}, {8, 2, PlanLinkLive | PlanLinkRecord}, {9, 16, PlanLinkRecord}};
    return spec;
}

} // namespace

void PlanStoreTest::init()
{
    EventPlanManage::ClearCurrentData();
}

void PlanStoreTest::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
}

void PlanStoreTest::emptyStore()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // Building the engine is enough to create the file; nothing has been saved yet.
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("EPDB.db"))));
    QVERIFY(engine.IsPlanTableEmpty());
    // The list starts with one entry to show that the -1 result leaves the caller's list as it
    // was.
    QList<EPDATA> plans{EPDATA()};
    QCOMPARE(engine.GetAllPlans(plans), -1);
    QCOMPARE(plans.size(), 1);
    QList<linkchannel> links;
    // -1 stands for a store without any links. Once another plan has links, a plan without them
    // gives 0 instead, as deleteRemovesThePlanEverywhere expects.
    QCOMPARE(engine.GetPlanLinks(50000, links), -1);
    QCOMPARE(engine.RemovePlanLinksFromList(50000), -1);
    QCOMPARE(engine.DeleteDeviceChannels(7), -1);
    EPDATA unknown;
    unknown.ID = 50000;
    QCOMPARE(engine.GetPlanById(unknown), -1);
}

void PlanStoreTest::cjkPlanRoundTripsThroughTheFile()
{
    TestDataFolder folder;
    QStringList listsBefore;
    int planId = -1;
    {
        // The engine lives in this block only, so that the checks after it rest on the file and on
        // a freshly loaded engine.
        EventPlanManage engine;
        planId = PlanFixture::savePlan(engine, cjkPlan());
        QCOMPARE(planId, 50000);
        EventPlanManage::ClearCurrentData();
        // The description is written by the wizard's finish step.
        engine.LoadPlanForModify(planId);
        EPDATA plan;
        engine.GetCurrentEPData(plan);
        plan.setDescription(kCjkDescription);
        // GetCurrentEPData filled a separate EPDATA, so the changed description has to be put back
        // into the buffer before the save.
        EventPlanManage::SetCurrentEPData(plan);
        QVERIFY(engine.SaveCurModifyData());
        listsBefore = PlanFixture::listRows(engine);
        QVERIFY(!engine.IsPlanTableEmpty());
    }

    // The file itself: text columns hold the text, the schedule and reserved BLOBs their widths.
    QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
    // SQLite keeps the type a value was bound with, so typeof tells text from raw bytes bound to
    // the same column. For the schedule BLOB, length counts bytes, zeros included.
    QVERIFY(query.exec(QStringLiteral("select Name, Description, length(Time), typeof(Name) from EventPlan")) && query.next());
    QCOMPARE(query.value(0).toString(), kCjkName);
    QCOMPARE(query.value(1).toString(), kCjkDescription);
    QCOMPARE(query.value(2).toInt(), kPlanScheduleBytes);
    QCOMPARE(query.value(3).toString(), QStringLiteral("text"));
    QVERIFY(query.exec(QStringLiteral("select length(LinkOut), length(Times) from EPChannel")) && query.next());
    QCOMPARE(query.value(0).toInt(), 32);
    QCOMPARE(query.value(1).toInt(), 32);
    // Ends the select, which would otherwise keep a read open on the file while the next engine
    // loads it.
    query.finish();

    EventPlanManage reloaded;
    QCOMPARE(PlanFixture::listRows(reloaded), listsBefore);
    EPDATA plan;
    plan.ID = planId;
    QCOMPARE(reloaded.GetPlanById(plan), 0);
    QCOMPARE(plan.name(), kCjkName);
    QCOMPARE(plan.description(), kCjkDescription);
    // Compared over the full width because the schedule contains zero bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(plan.Time), kPlanScheduleBytes), cjkPlan().schedule);
    QCOMPARE(plan.AlarmType, 4);
    QCOMPARE(plan.Level, 1);
    QCOMPARE(plan.Active, 1);
    QList<linkchannel> links;
    QCOMPARE(reloaded.GetPlanLinks(planId, links), 3);
    // Index 1 is the second link given by cjkPlan, so the order of the links survives the reload
    // too.
    QCOMPARE(links.at(1).DeviceId, 8);
    QCOMPARE(links.at(1).Num, 2);
    QCOMPARE(links.at(1).Link, PlanLinkLive | PlanLinkRecord);
    QList<EPCHANNEL> channels;
    reloaded.GetPlanChannels(planId, channels);
    QCOMPARE(channels.size(), 2);
    QCOMPARE(channels.at(1).Num, 3);
    QCOMPARE(channels.at(1).AlarmType, 4);
    QVERIFY(reloaded.IsPlanNameExists(kCjkName, 0));
}

void PlanStoreTest::storedValuesLongerThanTheirFieldsAreCut()
{
    TestDataFolder folder;
    {
        EventPlanManage engine;
        // This engine only serves to create the tables. The rows are inserted past it, since its
        // own fields could not hold values this long.
        QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
        QVERIFY(query.prepare(QStringLiteral("insert into EventPlan VALUES(?, ?, 2, 0, ?, 1, ?)")));
        query.addBindValue(60000);
        query.addBindValue(QString(100, QChar(0x8B66))); // 300 bytes of UTF-8
        // 700 bytes are more than the plan keeps; index 671, checked below, must still come from
        // this data.
        QByteArray longSchedule(700, char(0xAF));
        query.addBindValue(longSchedule);
        query.addBindValue(QString(300, QLatin1Char('d')));
        QVERIFY(query.exec());
        QVERIFY(query.prepare(QStringLiteral("insert into EPChannel VALUES(1, 60000, 5, 7, 1, 2, ?, ?)")));
        // One value too long and one too short for a 32-byte field. Of these 40 bytes the first 8
        // are expected back, followed by 24 zeros; the 3 bytes of Times are followed by 29 zeros.
        query.addBindValue(QByteArray(40, char(0x11)));
        query.addBindValue(QByteArray(3, char(0x22)));
        QVERIFY(query.exec());
    }
    // The lists are filled when an engine is built, so a new one is needed to read the rows
    // inserted above.
    EventPlanManage engine;
    EPDATA plan;
    plan.ID = 60000;
    QCOMPARE(engine.GetPlanById(plan), 0);
    // 85 whole characters of 3 bytes fit in 255 bytes; nothing after the terminator.
    QCOMPARE(plan.name(), QString(85, QChar(0x8B66)));
    // The cut must fall between characters: 85 * 3 is exactly 255 bytes, and a cut inside a
    // character would spoil the last one.
    QCOMPARE(int(qstrlen(plan.Name)), 255);
    QCOMPARE(plan.description(), QString(255, QLatin1Char('d')));
    QCOMPARE(plan.Active, 1);
    QCOMPARE(plan.Time[671], uint8_t(0xAF));
    QList<EPCHANNEL> channels;
    engine.GetPlanChannels(60000, channels);
    QCOMPARE(channels.size(), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(channels.at(0).LinkOut), 32),
             QByteArray(8, char(0x11)) + QByteArray(24, '\0'));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(channels.at(0).Times), 32),
             QByteArray(3, char(0x22)) + QByteArray(29, '\0'));
}

void PlanStoreTest::modifyReplacesChannelsAndLinks()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // Saved first so that its link row takes identifier 50000 and stays in the store while the
    // second plan is modified.
    const int other = PlanFixture::savePlan(engine, {QStringLiteral("other"), 2, 0, true, {}, {{5, 1}}, {{5, 2, 1}}});
    const int planId = PlanFixture::savePlan(engine, cjkPlan());

    engine.LoadPlanForModify(planId);
    QCOMPARE(engine.GetEditMode(), int(EventPlanManage::EditModify));
    QList<linkchannel> links;
    EventPlanManage::GetCurrentLinks(links);
    QCOMPARE(links.size(), 3);
    // Drops device 8 from the copy; the buffer changes only with the SetCurrentLinks call.
    links.removeAt(1);
    EventPlanManage::SetCurrentLinks(links);
    // One entry beforehand plus the plan's two sources makes three, which shows that the list is
    // not cleared. A caller that reuses a list must empty it itself.
    QList<EPCHANNEL> channels{EPCHANNEL()};
    EventPlanManage::GetCurrentChannels(channels); // appends
    QCOMPARE(channels.size(), 3);
    EventPlanManage::SetCurrentLevel(3);
    QVERIFY(engine.SaveCurModifyData());
    // A successful save ends the edit: the mode falls back to adding and the buffer has no plan
    // identifier any more.
    QCOMPARE(engine.GetEditMode(), int(EventPlanManage::EditAdd));
    QCOMPARE(EventPlanManage::GetCurrentId(), -1);

    QList<linkchannel> stored;
    QCOMPARE(engine.GetPlanLinks(planId, stored), 2);
    QCOMPARE(stored.at(0).DeviceId, 7);
    QCOMPARE(stored.at(1).DeviceId, 9);
    // Fresh identifiers drawn against the lists without the plan's old rows.
    QCOMPARE(stored.at(0).ID, 50001);
    // The other plan's link holds 50000 and this plan's three links held 50001 to 50003. With
    // those removed first the largest left is 50000, so the two links kept are numbered 50001 and
    // 50002.
    QCOMPARE(stored.at(1).ID, 50002);
    QCOMPARE(engine.GetPlanLevel(planId), 3);
    QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
    // The inner select puts the rows in order before group_concat joins them, as the aggregate
    // promises no order by itself.
    QVERIFY(query.exec(QStringLiteral("select group_concat(DeviceId) from (select DeviceId from EPLinkChannel where "
                                      "parentSN=%1 order by ID)").arg(planId)) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("7,9"));
    QVERIFY(query.exec(QStringLiteral("select Level from EventPlan where ID=%1").arg(planId)) && query.next());
    QCOMPARE(query.value(0).toInt(), 3);
    // The other plan is untouched.
    QList<linkchannel> otherLinks;
    QCOMPARE(engine.GetPlanLinks(other, otherLinks), 1);
    query.finish();

    EventPlanManage reloaded;
    QCOMPARE(PlanFixture::listRows(reloaded), PlanFixture::listRows(engine));
}

void PlanStoreTest::modifyOfADeletedPlanStoresNothing()
{
    TestDataFolder folder;
    EventPlanManage engine;
    const int planId = PlanFixture::savePlan(engine, cjkPlan());
    engine.LoadPlanForModify(planId);
    // The plan is deleted while its copy is still loaded in the buffer, so the save that follows
    // finds no plan to update.
    QCOMPARE(engine.DeletePlan(planId), 0);
    // Its rows would outlive the plan and refuse its channels to every new plan.
    QVERIFY(!engine.SaveCurModifyData());
    QCOMPARE(PlanFixture::fileRows(), QStringList());
    QList<EPDATA> plans;
    QCOMPARE(engine.GetAllPlans(plans), -1);
    QList<linkchannel> links;
    // -1 and not 0, because no link of any plan is left in the store.
    QCOMPARE(engine.GetPlanLinks(planId, links), -1);
    QList<EPCHANNEL> channels;
    engine.GetPlanChannels(planId, channels);
    QVERIFY(channels.isEmpty());
    QVERIFY(!engine.IsChannelInPlans(1001, 4));
    EventPlanManage reloaded;
    QCOMPARE(PlanFixture::listRows(reloaded), QStringList());
}

void PlanStoreTest::failedWriteLeavesFileAndLists_data()
{
    // The trigger text goes into the CREATE TRIGGER statement of the test, and the operation picks
    // the branch to run. Each row refuses one statement of a save or delete, so whatever was
    // written before it in the same operation has to be undone.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("operation");

    QTest::newRow("new plan, link refused") << "BEFORE INSERT ON EPLinkChannel" << "add";
    QTest::newRow("new plan, source refused") << "BEFORE INSERT ON EPChannel" << "add";
    QTest::newRow("new plan, plan refused") << "BEFORE INSERT ON EventPlan" << "add";
    QTest::newRow("modify, update refused") << "BEFORE UPDATE ON EventPlan" << "modify";
    QTest::newRow("modify, link insert refused") << "BEFORE INSERT ON EPLinkChannel" << "modify";
    QTest::newRow("modify, link delete refused") << "BEFORE DELETE ON EPLinkChannel" << "modify";
    QTest::newRow("delete, plan refused") << "BEFORE DELETE ON EventPlan" << "delete";
    QTest::newRow("delete, sources refused") << "BEFORE DELETE ON EPChannel" << "delete";
    QTest::newRow("device deleted, links refused") << "BEFORE DELETE ON EPLinkChannel" << "device";
    QTest::newRow("enable, update refused") << "BEFORE UPDATE ON EventPlan" << "disable";
}

void PlanStoreTest::failedWriteLeavesFileAndLists()
{
    QFETCH(QString, trigger);
    QFETCH(QString, operation);
    TestDataFolder folder;
    EventPlanManage engine;
    // Saved before the trigger exists, as several rows would refuse this save as well.
    const int planId = PlanFixture::savePlan(engine, cjkPlan());
    QVERIFY(planId > 0);
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves an open transaction
    // open. The earlier statements disappear only if the engine rolls back itself.
    QVERIFY(PlanFixture::execOnFile(
        QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger)));
    const QStringList fileBefore = PlanFixture::fileRows();
    const QStringList listsBefore = PlanFixture::listRows(engine);

    if (operation == QLatin1String("add")) {
        PlanSpec second = cjkPlan();
        second.name = QStringLiteral("second");
        QCOMPARE(PlanFixture::savePlan(engine, second), -1);
        // The wizard's plan is kept for another try.
        QList<linkchannel> bufferLinks;
        EventPlanManage::GetCurrentLinks(bufferLinks);
        QCOMPARE(bufferLinks.size(), 3);
        // The stored plan has 50000, so the refused one had already drawn 50001. It stays in the
        // buffer with the rest of the plan.
        QCOMPARE(EventPlanManage::GetCurrentId(), 50001);
    } else if (operation == QLatin1String("modify")) {
        engine.LoadPlanForModify(planId);
        QList<linkchannel> links;
        EventPlanManage::GetCurrentLinks(links);
        links.removeFirst();
        EventPlanManage::SetCurrentLinks(links);
        EventPlanManage::SetCurrentLevel(0);
        QVERIFY(!engine.SaveCurModifyData());
        // Unlike after a successful save, mode and identifier stay, so the same edit can be saved
        // again.
        QCOMPARE(engine.GetEditMode(), int(EventPlanManage::EditModify));
        QCOMPARE(EventPlanManage::GetCurrentId(), planId);
    } else if (operation == QLatin1String("delete")) {
        QCOMPARE(engine.DeletePlan(planId), -1);
    } else if (operation == QLatin1String("device")) {
        // No result is checked here; only the snapshots below show that nothing was dropped.
        engine.onDeviceDeleted(7);
    } else {
        QVERIFY(!engine.SetPlanActive(planId, false));
    }

    // Both sides are compared because a list changed ahead of a refused write would differ from
    // the file until the next start.
    QCOMPARE(PlanFixture::fileRows(), fileBefore);
    QCOMPARE(PlanFixture::listRows(engine), listsBefore);
    // The connection is usable afterwards: nothing is left pending.
    QVERIFY(PlanFixture::execOnFile(QStringLiteral("DROP TRIGGER refuse")));
    QCOMPARE(engine.DeletePlan(planId), 0);
    QCOMPARE(PlanFixture::fileRows(), QStringList());
}

void PlanStoreTest::deleteRemovesThePlanEverywhere()
{
    TestDataFolder folder;
    EventPlanManage engine;
    const int kept = PlanFixture::savePlan(engine, {QStringLiteral("kept"), 2, 0, true, {}, {{5, 1}}, {{5, 2, 1}}});
    // Taken before the second plan is saved, so that equality after the delete shows no row of it
    // is left in any table.
    const QStringList keptOnly = PlanFixture::fileRows();
    const int planId = PlanFixture::savePlan(engine, cjkPlan());
    QCOMPARE(engine.DeletePlan(planId), 0);
    QCOMPARE(PlanFixture::fileRows(), keptOnly);
    QList<EPDATA> plans;
    QCOMPARE(engine.GetAllPlans(plans), 1);
    QCOMPARE(plans.at(0).ID, kept);
    QList<linkchannel> links;
    // The kept plan still has a link, hence 0 here and not -1.
    QCOMPARE(engine.GetPlanLinks(planId, links), 0);
    QList<EPCHANNEL> channels;
    engine.GetPlanChannels(planId, channels);
    QVERIFY(channels.isEmpty());
}

void PlanStoreTest::deviceDeletionDropsItsRowsAndKeepsThePlans()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // This plan keeps one source, on device 8, and one link, on device 9, once device 7 is gone.
    // The next plan loses everything but its own row.
    const int mixed = PlanFixture::savePlan(engine, {QStringLiteral("mixed"), 2, 1, true, {}, {{7, 1}, {8, 1}}, {{7, 2, 1}, {9, 1, 1}}});
    const int onlySeven = PlanFixture::savePlan(engine, {QStringLiteral("seven"), 1, 0, true, {}, {{7, 3}}, {{7, 4, 1}}});

    engine.onDeviceDeleted(7);

    QList<EPDATA> plans;
    QCOMPARE(engine.GetAllPlans(plans), 2);
    QList<EPCHANNEL> channels;
    engine.GetPlanChannels(mixed, channels);
    // Appends to the same list, so the single entry checked below is the total of both plans.
    engine.GetPlanChannels(onlySeven, channels);
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.at(0).DeviceId, 8);
    QList<linkchannel> links;
    QCOMPARE(engine.GetPlanLinks(mixed, links), 1);
    QCOMPARE(links.at(0).DeviceId, 9);
    QCOMPARE(engine.GetPlanLinks(onlySeven, links), 0);

    QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
    QVERIFY(query.exec(QStringLiteral("select (select count(*) from EPChannel where DeviceId=7), (select count(*) from "
                                      "EPLinkChannel where DeviceId=7), (select count(*) from EventPlan)")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QCOMPARE(query.value(1).toInt(), 0);
    QCOMPARE(query.value(2).toInt(), 2);
    query.finish();

    // A plan left without source channels never matches; the other still does for device 8.
    QSignalSpy pushes(&engine, &EventPlanManage::signalPushAlarm);
    // The dispatched channel counts from 0 and the plan's source from 1: (7, 2, 1) is device 7,
    // source 3, alarm type 1, which the plan "seven" watched. (7, 0, 2) and (8, 0, 2) are the two
    // sources of "mixed".
    engine.dispatchAlarm(7, 2, 1, QStringLiteral("2024-01-01 10:00:00"));
    engine.dispatchAlarm(7, 0, 2, QStringLiteral("2024-01-01 10:00:00"));
    QCOMPARE(pushes.count(), 0);
    engine.dispatchAlarm(8, 0, 2, QStringLiteral("2024-01-01 10:00:00"));
    QCOMPARE(pushes.count(), 1);

    EventPlanManage reloaded;
    QCOMPARE(PlanFixture::listRows(reloaded), PlanFixture::listRows(engine));
}

void PlanStoreTest::planNamesAndStates()
{
    TestDataFolder folder;
    EventPlanManage engine;
    const int planId = PlanFixture::savePlan(engine, {QStringLiteral("Lobby"), 2, 1, true, {}, {{7, 1}}, {{7, 1, 1}}});
    // The second argument is the plan to leave out of the search, so that a plan being modified
    // does not clash with its own name. 0 matches no plan here and leaves none out.
    QVERIFY(engine.IsPlanNameExists(QStringLiteral("Lobby"), 0));
    QVERIFY(!engine.IsPlanNameExists(QStringLiteral("Lobby"), planId));
    QVERIFY(engine.IsPlanNameExists(QStringLiteral("Lobby"), planId + 1));
    // Names are compared with regard to case.
    QVERIFY(!engine.IsPlanNameExists(QStringLiteral("lobby"), 0));

    QVERIFY(engine.SetPlanActive(planId, false));
    QVERIFY(engine.SetPlanActive(4711, true)); // no such plan: nothing written
    {
        // A second engine shows that the new state reached the file, and the count of 1 that
        // switching the unknown plan added no row.
        EventPlanManage reloaded;
        EPDATA plan;
        plan.ID = planId;
        QCOMPARE(reloaded.GetPlanById(plan), 0);
        QCOMPARE(plan.Active, 0);
        QList<EPDATA> plans;
        QCOMPARE(reloaded.GetAllPlans(plans), 1);
    }
    QSignalSpy pushes(&engine, &EventPlanManage::signalPushAlarm);
    engine.dispatchAlarm(7, 0, 2, QStringLiteral("2024-01-01 10:00:00"));
    // The alarm matches the plan's source and type, so only the inactive state can hold the push
    // back. The same alarm goes through once the plan is active again.
    QCOMPARE(pushes.count(), 0);
    QVERIFY(engine.SetPlanActive(planId, true));
    engine.dispatchAlarm(7, 0, 2, QStringLiteral("2024-01-01 10:00:00"));
    QCOMPARE(pushes.count(), 1);
}

QTEST_GUILESS_MAIN(PlanStoreTest)
#include "tst_plan_store.moc"
