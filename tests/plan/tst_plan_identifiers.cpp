/*
 * Checks how new plan identifiers are chosen, first by calling the draw function with scripted
 * input, then through the engine on a store in its own folder. Identifiers count up from the
 * largest in use, beginning at 50000 when there is none, and past 100000 a random source is asked
 * until it gives a free one. The engine's edit buffer is reached through static functions and so
 * outlives each engine, which is why init empties it before every test function and data row.
 */
#include "plan/PlanIdentifiers.h"
#include "plan_fixture.h"

#include "TestDataFolder.h"

#include <QtTest>

class PlanIdentifiersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void draw_data();
    void draw();
    void fullRangeEndsInFreeOrNone();
    void emptyStoreStartsAt50000();
    void storePastLimitDrawsFreeRandomIdentifiers();
};

using IdList = QList<int>;

void PlanIdentifiersTest::init()
{
    EventPlanManage::ClearCurrentData();
}

void PlanIdentifiersTest::cleanupTestCase()
{
    // Runs after the last test function has returned, because Qt wants no query or database handle
    // left on a connection that is removed.
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
}

void PlanIdentifiersTest::draw_data()
{
    QTest::addColumn<IdList>("inUse");
    QTest::addColumn<IdList>("randomValues");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty list") << IdList{} << IdList{} << 50000;
    QTest::newRow("counts up from the largest") << IdList{50000, 50003, 50001} << IdList{} << 50004;
    QTest::newRow("small identifiers count up too") << IdList{3, 1} << IdList{} << 4;
    // The test's own maximum starts at 0, so -1 does not lower it and the next identifier is 0 +
    // 1.
    QTest::newRow("negative only counts from 0") << IdList{-1} << IdList{} << 1;
    QTest::newRow("reaches 100000") << IdList{99999} << IdList{} << 100000;
    QTest::newRow("past 100000 takes a random value") << IdList{100000} << IdList{777} << 777;
    QTest::newRow("random 0 is refused") << IdList{100000} << IdList{0, 0, 5} << 5;
    // 42 and 43 are drawn and refused, so three values are consumed before 44 is accepted.
    QTest::newRow("random value in use is refused") << IdList{100000, 42, 43} << IdList{42, 43, 44} << 44;
}

void PlanIdentifiersTest::draw()
{
    QFETCH(IdList, inUse);
    QFETCH(IdList, randomValues);
    QFETCH(int, expected);
    int largest = 0;
    for (int id : inUse)
        largest = qMax(largest, id);
    int next = 0;
    const auto scripted = [&](int bound) {
        // QVERIFY returns without a value when it fails, so it needs a void lambda of its own
        // inside this int one. The outer lambda then goes on, hence the fallback value 1.
        [&] { QVERIFY2(next < randomValues.size(), "more random draws than scripted"); }();
        const int value = next < randomValues.size() ? randomValues.at(next++) : 1;
        [&] { QVERIFY(value >= 0 && value < bound); }();
        return value;
    };
    const int drawn = PlanIdentifiers::draw(QSet<int>(inUse.begin(), inUse.end()), largest, scripted);
    QCOMPARE(drawn, expected);
    // Proves that refused values were really asked for: {0, 0, 5} must leave next at 3, and the
    // counting rows must leave it at 0.
    QCOMPARE(next, randomValues.size());
}

void PlanIdentifiersTest::fullRangeEndsInFreeOrNone()
{
    // With 100000 and 2 to 49999 taken, 1 is the only free random identifier, and a source that
    // keeps giving 2 never offers it. The draw must still end and find it, or give -1 once 1 is
    // taken too.
    QSet<int> inUse{100000};
    for (int id = 2; id < 50000; ++id)
        inUse.insert(id);
    const auto alwaysTaken = [](int) { return 2; };
    QCOMPARE(PlanIdentifiers::draw(inUse, 100000, alwaysTaken), 1);
    inUse.insert(1);
    QCOMPARE(PlanIdentifiers::draw(inUse, 100000, alwaysTaken), -1);
}

void PlanIdentifiersTest::emptyStoreStartsAt50000()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // Asking does not reserve the number: the plan saved further down still gets 50000.
    QCOMPARE(engine.NewPlanId(), 50000);

    QCOMPARE(engine.GetCurrentId(), -1);
    const int first = engine.GetCurrentPlanId();
    QCOMPARE(first, 50000);
    QCOMPARE(engine.GetCurrentPlanId(), first); // drawn once, kept in the buffer
    EventPlanManage::ClearCurrentData();

    PlanSpec spec;
    // Channel and link rows are numbered separately from plans, so both sequences start at 50000
    // as well.
    spec.sources = {{7, 1}, {7, 2}};
    spec.links = {{7, 1, PlanLinkLive}, {8, 1, PlanLinkLive}, {9, 4, PlanLinkRecord}};
    QCOMPARE(PlanFixture::savePlan(engine, spec), 50000);
    QCOMPARE(engine.GetCurrentId(), -1);
    QList<EPCHANNEL> bufferChannels;
    QList<linkchannel> bufferLinks;
    EventPlanManage::GetCurrentChannels(bufferChannels);
    EventPlanManage::GetCurrentLinks(bufferLinks);
    QVERIFY(bufferChannels.isEmpty() && bufferLinks.isEmpty());

    QList<EPCHANNEL> channels;
    engine.GetPlanChannels(50000, channels);
    QList<linkchannel> links;
    QCOMPARE(engine.GetPlanLinks(50000, links), 3);
    QCOMPARE(channels.size(), 2);
    QCOMPARE(channels.at(0).ID, 50000);
    QCOMPARE(channels.at(1).ID, 50001);
    QCOMPARE(links.at(0).ID, 50000);
    QCOMPARE(links.at(2).ID, 50002);
    QCOMPARE(engine.NewPlanId(), 50001);
    QCOMPARE(engine.MaxPlanId(), 50000);
}

void PlanIdentifiersTest::storePastLimitDrawsFreeRandomIdentifiers()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // Plans at the top of the counted range and one low identifier in use.
    for (int id : {100000, 3}) {
        EventPlanManage::ClearCurrentData();
        EPDATA plan;
        plan.ID = id;
        plan.setName(QStringLiteral("plan %1").arg(id));
        EventPlanManage::SetCurrentEPData(plan);
        QVERIFY(engine.SaveCurrentData());
    }
    QCOMPARE(engine.MaxPlanId(), 100000);
    for (int i = 0; i < 500; ++i) {
        const int drawn = engine.NewPlanId();
        // None of the 500 draws is saved, so the identifiers in use stay 100000 and 3 throughout.
        QVERIFY2(drawn >= 1 && drawn <= 49999 && drawn != 3, qPrintable(QString::number(drawn)));
    }
    // A new plan saved now takes such an identifier.
    const int saved = PlanFixture::savePlan(engine, PlanSpec());
    QVERIFY(saved >= 1 && saved <= 49999 && saved != 3);
    EPDATA stored;
    stored.ID = saved;
    QCOMPARE(engine.GetPlanById(stored), 0);
}

QTEST_GUILESS_MAIN(PlanIdentifiersTest)
#include "tst_plan_identifiers.moc"
