// The notice pump's step on a clock stepped by hand: every block costs a fixed
// time, and the step must end within its budget unless a single block alone
// exceeds it.

#include "core/NoticePump.h"
#include "core/NoticeQueue.h"

#include <QtTest>

class TestNoticePump : public QObject
{
    Q_OBJECT

private slots:
    void stepEndsWithinItsBudget_data();
    void stepEndsWithinItsBudget();
};

void TestNoticePump::stepEndsWithinItsBudget_data()
{
    QTest::addColumn<qint64>("costNs");
    QTest::addColumn<qint64>("budgetNs"); // 0: the pump's own budget
    QTest::addColumn<int>("handled");
    constexpr qint64 ms = 1000 * 1000;
    // A 20 ms tick keeps at least 12 ms for painting and input.
    QTest::newRow("own budget, 1 ms blocks") << ms << qint64(0) << 8;
    QTest::newRow("own budget, 5 ms blocks") << 5 * ms << qint64(0) << 1;
    QTest::newRow("a block that would overrun waits") << 3 * ms << 8 * ms << 2;
    QTest::newRow("exact fit") << 2 * ms << 8 * ms << 4;
    QTest::newRow("one block even past the budget") << 12 * ms << 8 * ms << 1;
}

void TestNoticePump::stepEndsWithinItsBudget()
{
    QFETCH(qint64, costNs);
    QFETCH(qint64, budgetNs);
    QFETCH(int, handled);
    NoticeQueue queue;
    for (int i = 0; i < 100; ++i) {
        LogicMessage block{};
        block.code = 201;
        block.param2 = i;
        queue.push(QueuedNotice(block));
    }
    NoticePump pump(queue);
    if (budgetNs > 0)
        pump.setBudgetNs(budgetNs);
    qint64 now = 0;
    pump.setClock([&now] { return now; });
    QList<int> order;
    const int count = pump.run([&](QueuedNotice &&entry) {
        order.append(entry.block().param2);
        now += costNs;
    });
    QCOMPARE(count, handled);
    QCOMPARE(order.size(), handled);
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], i);
    QVERIFY(now <= std::max(costNs, pump.budgetNs()));
    QCOMPARE(queue.size(), 100 - handled);
}

QTEST_MAIN(TestNoticePump)
#include "tst_notice_pump.moc"
