// The notice pump's step on a clock stepped by hand: every block costs a fixed
// time, and the step must end within its budget unless a single block alone
// exceeds it; time the step spent before its blocks, and the tail it keeps free
// after them, come out of the same budget.

#include "core/NoticePump.h"
#include "core/NoticeQueue.h"

#include <QtTest>

class TestNoticePump : public QObject
{
    Q_OBJECT

private slots:
    void stepEndsWithinItsBudget_data();
    void stepEndsWithinItsBudget();
    void stepSharesItsBudget_data();
    void stepSharesItsBudget();
};

namespace {

void fill(NoticeQueue &queue, int count)
{
    for (int i = 0; i < count; ++i) {
        LogicMessage block{};
        block.code = 201;
        block.param2 = i;
        queue.push(QueuedNotice(block));
    }
}

} // namespace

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
    fill(queue, 100);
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

void TestNoticePump::stepSharesItsBudget_data()
{
    QTest::addColumn<qint64>("costNs");
    QTest::addColumn<qint64>("spentBeforeNs"); // by the step before its first block
    QTest::addColumn<qint64>("tailNs");
    QTest::addColumn<int>("handled");
    constexpr qint64 ms = 1000 * 1000;
    constexpr qint64 us = 1000;
    QTest::newRow("nothing before, no tail") << ms << qint64(0) << qint64(0) << 8;
    QTest::newRow("ageing took 2 ms") << ms << 2 * ms << qint64(0) << 6;
    QTest::newRow("a tail of 100 us") << ms << qint64(0) << 100 * us << 7;
    QTest::newRow("both") << ms << 2 * ms << 100 * us << 5;
    QTest::newRow("budget used up before: still one block") << ms << 9 * ms << 100 * us << 1;
    QTest::newRow("small blocks fill up to the tail") << 10 * us << qint64(0) << 100 * us << 790;
}

void TestNoticePump::stepSharesItsBudget()
{
    QFETCH(qint64, costNs);
    QFETCH(qint64, spentBeforeNs);
    QFETCH(qint64, tailNs);
    QFETCH(int, handled);
    NoticeQueue queue;
    fill(queue, 1000);
    NoticePump pump(queue);
    pump.setTailNs(tailNs);
    qint64 now = 5000000000;
    const qint64 stepStart = now;
    now += spentBeforeNs;
    pump.setClock([&now] { return now; });
    const int count = pump.run([&](QueuedNotice &&) { now += costNs; }, stepStart);
    QCOMPARE(count, handled);
    // The step with its tail ends within the budget, unless the first block alone passed it.
    if (handled > 1)
        QVERIFY(now - stepStart + tailNs <= pump.budgetNs());
}

QTEST_MAIN(TestNoticePump)
#include "tst_notice_pump.moc"
