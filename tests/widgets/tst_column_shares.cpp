// Column widths as shares of a table's width, none below its header's needs.

#include "widgets/ColumnShares.h"

#include <QtTest>

class TestColumnShares : public QObject
{
    Q_OBJECT
private slots:
    void widths_data();
    void widths();
};

void TestColumnShares::widths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<int>>("weights");
    QTest::addColumn<QVector<int>>("minimums");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("wide: plain shares") << 400 << QVector<int>{1, 2, 1} << QVector<int>{10, 10, 10}
                                        << QVector<int>{100, 200, 100};
    QTest::newRow("a fixed column keeps its width") << 490 << QVector<int>{0, 1, 1} << QVector<int>{90, 10, 10}
                                                    << QVector<int>{90, 200, 200};
    QTest::newRow("a narrow share is held at its minimum")
        << 400 << QVector<int>{1, 3, 4} << QVector<int>{60, 10, 10} << QVector<int>{60, 145, 194};
    // Holding one column shortens the others, and one of them falls short then.
    QTest::newRow("holding one pushes another below")
        << 300 << QVector<int>{1, 2, 3} << QVector<int>{80, 90, 10} << QVector<int>{80, 90, 130};
    QTest::newRow("too narrow for all: the minimums") << 100 << QVector<int>{1, 1} << QVector<int>{80, 80}
                                                      << QVector<int>{80, 80};
}

void TestColumnShares::widths()
{
    QFETCH(int, width);
    QFETCH(QVector<int>, weights);
    QFETCH(QVector<int>, minimums);
    QFETCH(QVector<int>, expected);
    const QVector<int> result = ColumnShares::widths(width, weights, minimums);
    QCOMPARE(result, expected);
    int total = 0;
    for (int column = 0; column < result.size(); ++column) {
        QVERIFY(result.at(column) >= minimums.at(column));
        total += result.at(column);
    }
    int least = 0;
    for (int minimum : minimums)
        least += minimum;
    // The shares never run past the width (bar the last pixels of rounding).
    QVERIFY(total <= qMax(width, least));
}

QTEST_GUILESS_MAIN(TestColumnShares)
#include "tst_column_shares.moc"
