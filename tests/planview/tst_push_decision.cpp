// The push window's decision without widgets: which plan shows, which waits,
// whether the grid closes, and the grid split by the number of links.

#include "planview/PushDecision.h"

#include <QtTest>

namespace {

// A plan's alarm: its id and level, and a time that tells alarms apart.
PushAlarm alarm(int planId, int level, const char *time = "10:00:00")
{
    // Channel text follows from the plan id and the type is fixed, so a test that must recognise
    // one particular alarm overrides them.
    PushAlarm a;
    a.planId = planId;
    a.level = level;
    a.time = QString::fromLatin1(time);
    a.type = 2;
    a.channel = QStringLiteral("channel of %1").arg(planId);
    return a;
}

// One scenario for the decision: the state to build first, the alarms handed in, and the state and
// actions expected afterwards. A plan id of -1 means none.
struct Row
{
    const char *name;
    // Before: shown plan (-1 none) and its level, waiting plan and its level.
    int shown, shownLevel, waiting, waitingLevel;
    // Applies only to the call under test; the steps that build the earlier state pass their own
    // value.
    bool busy;
    QVector<PushAlarm> incoming;
    // After.
    int shownAfter, waitingAfter;
    bool showsPlan;
    // Compared with the label time when only labels change, otherwise with the time of the plan to
    // show. Left empty, it skips the time check.
    QString shownTime;
    bool labelsOnly;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class PushDecisionTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
    void promotionUsesWaitingAlarm();
    void closeShowsSamePlanAgain();
    void split_data();
    void split();
};

void PushDecisionTest::decide_data()
{
    QTest::addColumn<Row>("row");
    // A smaller level is more urgent: against a waiting plan at level 1, an alarm at level 0 takes
    // its place and one at level 2 is dropped. While idle the shown plan's level protects nothing,
    // so level 5 replaces level 2. In the burst with levels 3, 1, 1, 2 the tie goes to the earlier
    // entry, plan 5.
    const Row rows[] = {
        {"first alarm, idle", -1, -1, -1, -1, false, {alarm(1, 2)}, 1, -1, true, "10:00:00", false},
        {"first alarm, busy", -1, -1, -1, -1, true, {alarm(1, 2)}, -1, 1, false, "", false},
        {"same plan: labels only", 1, 2, -1, -1, false, {alarm(1, 2, "10:05:00")}, 1, -1, false, "10:05:00", true},
        {"same plan while busy: labels only", 1, 2, -1, -1, true, {alarm(1, 2, "10:05:00")}, 1, -1, false,
         "10:05:00", true},
        {"lower priority while idle replaces", 1, 2, -1, -1, false, {alarm(2, 5)}, 2, -1, true, "10:00:00", false},
        {"lower priority while busy is dropped", 1, 2, -1, -1, true, {alarm(2, 5)}, 1, -1, false, "", false},
        {"equal level while idle replaces", 1, 2, -1, -1, false, {alarm(2, 2)}, 2, -1, true, "10:00:00", false},
        {"higher priority while idle replaces", 1, 2, -1, -1, false, {alarm(2, 0)}, 2, -1, true, "10:00:00", false},
        {"busy queues without closing", 1, 2, -1, -1, true, {alarm(2, 1)}, 1, 2, false, "", false},
        {"higher priority replaces the waiting one", 1, 2, 3, 1, true, {alarm(2, 0)}, 1, 2, false, "", false},
        {"less urgent than the waiting one is dropped", 1, 2, 3, 1, true, {alarm(2, 2)}, 1, 3, false, "", false},
        {"idle again: the waiting one is promoted", 1, 2, 3, 1, false, {alarm(2, 2)}, 3, -1, true, "", false},
        {"idle again: a more urgent alarm beats the waiting one", 1, 2, 3, 1, false, {alarm(2, 0)}, 2, -1, true,
         "10:00:00", false},
        {"idle, no alarm: the waiting one is promoted", 1, 2, 3, 1, false, {}, 3, -1, true, "", false},
        {"burst: the most urgent plan wins", -1, -1, -1, -1, false,
         {alarm(4, 3), alarm(5, 1), alarm(6, 1), alarm(7, 2)}, 5, -1, true, "10:00:00", false},
        {"burst: newest alarm of the shown plan", 1, 2, -1, -1, false,
         {alarm(1, 2, "10:01:00"), alarm(1, 2, "10:02:00")}, 1, -1, false, "10:02:00", true},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row;
}

void PushDecisionTest::decide()
{
    QFETCH(Row, row);
    // A new object for each row, because the decision remembers the shown and waiting plans
    // between calls.
    PushDecision decision;
    // Reach the state before: the waiting plan queued behind a busy grid, the shown one shown.
    if (row.shown >= 0)
        QVERIFY(decision.decide({alarm(row.shown, row.shownLevel, "09:00:00")}, false).showPlan);
    // Must follow the shown plan's step. Queuing behind it works only if the waiting level is the
    // more urgent, as in the rows with 1 against 2; otherwise the alarm would be dropped and the
    // check here would stop the row.
    if (row.waiting >= 0) {
        decision.decide({alarm(row.waiting, row.waitingLevel, "09:30:00")}, true);
        QCOMPARE(decision.waiting().planId, row.waiting);
    }
    const PushActions actions = decision.decide(row.incoming, row.busy);
    QCOMPARE(decision.shown().planId, row.shownAfter);
    QCOMPARE(decision.waiting().planId, row.waitingAfter);
    // Both flags are expected false when an alarm is merely queued or dropped, so the window has
    // nothing to do.
    QCOMPARE(actions.showPlan, row.showsPlan);
    QCOMPARE(actions.updateLabels, row.labelsOnly);
    if (row.showsPlan && !row.shownTime.isEmpty())
        QCOMPARE(actions.show.time, row.shownTime);
    if (row.labelsOnly)
        QCOMPARE(actions.labels.time, row.shownTime);
}

// Plan 3 waits at level 0 when plan 2 arrives at level 1 on an idle grid, so the queued alarm wins
// over the newer one. Its channel and type differ from the helper's defaults, which proves that
// the whole queued alarm is handed back and not just its plan id.
void PushDecisionTest::promotionUsesWaitingAlarm()
{
    PushDecision decision;
    decision.decide({alarm(1, 2)}, false);
    PushAlarm queued = alarm(3, 0, "11:11:11");
    queued.channel = QStringLiteral("gate");
    queued.type = 7;
    decision.decide({queued}, true);
    const PushActions actions = decision.decide({alarm(2, 1, "11:12:00")}, false);
    QVERIFY(actions.showPlan);
    QCOMPARE(actions.show.planId, 3);
    QCOMPARE(actions.show.time, QStringLiteral("11:11:11"));
    QCOMPARE(actions.show.channel, QStringLiteral("gate"));
    QCOMPARE(actions.show.type, 7);
}

// Without the close, a second alarm for plan 1 would only update labels, since that plan would
// still count as shown. Afterwards it has to open the plan again.
void PushDecisionTest::closeShowsSamePlanAgain()
{
    PushDecision decision;
    decision.decide({alarm(1, 2)}, false);
    decision.decide({alarm(3, 1)}, true);
    QCOMPARE(decision.waiting().planId, 3);
    decision.close();
    // Close ends what is shown and what waits: nothing comes back without a new alarm.
    QCOMPARE(decision.shown().planId, -1);
    QCOMPARE(decision.waiting().planId, -1);
    // An idle call with no alarms promotes a waiting plan, so this would bring plan 3 back if the
    // close had kept it.
    QVERIFY(!decision.decide({}, false).showPlan);
    PushActions actions = decision.decide({alarm(1, 2, "12:00:00")}, false);
    QVERIFY(actions.showPlan);
    QCOMPARE(actions.show.planId, 1);
    QCOMPARE(actions.show.time, QStringLiteral("12:00:00"));
}

// The link count is rounded up to the next grid size: 5 links take 6, 7 take 8, 10 take 16 and 40
// take 64. Exact fits such as 9 and 36 stay as they are, and 0 links still get the smallest grid
// of 4.
void PushDecisionTest::split_data()
{
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("split");
    const std::pair<int, int> rows[] = {{0, 4},  {1, 4},   {4, 4},   {5, 6},   {6, 6},   {7, 8},
                                        {9, 9},  {10, 16}, {17, 25}, {36, 36}, {40, 64}, {64, 64}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 links").arg(row.first))) << row.first << row.second;
}

void PushDecisionTest::split()
{
    QFETCH(int, links);
    QFETCH(int, split);
    QCOMPARE(pushSplitFor(links), split);
}

// Supplies this test's own main(), so it has to be built as a separate executable from other tests
// that do the same. The moc include that follows is needed because the Q_OBJECT class is defined
// in a source file.
QTEST_MAIN(PushDecisionTest)
#include "tst_push_decision.moc"
