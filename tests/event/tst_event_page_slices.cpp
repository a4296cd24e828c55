// The event table's pages over its three groups (marked, favourite, other).

#include "event/EventPageSlices.h"

#include <QtTest>

using EventPageSlices::Page;

class EventPageSlicesTest : public QObject
{
    Q_OBJECT

private slots:
    void slices_data();
    void slices();
    void pageCount_data();
    void pageCount();
};

void EventPageSlicesTest::slices_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pinned");
    QTest::addColumn<int>("favourite");
    QTest::addColumn<int>("other");
    // offset and count of the pinned, favourite and other slices
    QTest::addColumn<QList<int>>("expected");
    // The rows work out to 50 events a page, filled in the order marked, favourite, other: 30
    // marked events leave room for 20 favourites here.
    QTest::newRow("30/30/100 page 1") << 1 << 30 << 30 << 100 << QList<int>{0, 30, 0, 20, 0, 0};
    // Page 2 starts at row 50, which is favourite 20 once the 30 marked are passed; the 10
    // favourites left over leave 40 places for the others.
    QTest::newRow("30/30/100 page 2") << 2 << 30 << 30 << 100 << QList<int>{0, 0, 20, 10, 0, 40};
    QTest::newRow("30/30/100 page 3") << 3 << 30 << 30 << 100 << QList<int>{0, 0, 0, 0, 40, 50};
    QTest::newRow("30/30/100 page 4") << 4 << 30 << 30 << 100 << QList<int>{0, 0, 0, 0, 90, 10};
    // A page past the end, like page 0 below, yields empty slices with offset 0, not the length of
    // the group.
    QTest::newRow("30/30/100 page 5") << 5 << 30 << 30 << 100 << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("50 marked page 1") << 1 << 50 << 0 << 0 << QList<int>{0, 50, 0, 0, 0, 0};
    QTest::newRow("50 marked page 2") << 2 << 50 << 0 << 0 << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("51 marked page 2") << 2 << 51 << 0 << 0 << QList<int>{50, 1, 0, 0, 0, 0};
    QTest::newRow("none") << 1 << 0 << 0 << 0 << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("no favourites") << 2 << 10 << 0 << 60 << QList<int>{0, 0, 0, 0, 40, 20};
    QTest::newRow("page 0") << 0 << 10 << 10 << 10 << QList<int>{0, 0, 0, 0, 0, 0};
    // Page 20,000 starts at row 19,999 * 50 = 999,950; less 5 marked and 1,000 favourites, that is
    // row 998,945 of the others.
    QTest::newRow("page 20,000") << 20000 << 5 << 1000 << 999995 << QList<int>{0, 0, 0, 0, 998945, 50};
}

void EventPageSlicesTest::slices()
{
    QFETCH(int, page);
    QFETCH(int, pinned);
    QFETCH(int, favourite);
    QFETCH(int, other);
    QFETCH(QList<int>, expected);
    const Page slices = EventPageSlices::slices(page, pinned, favourite, other);
    // One comparison covers all six numbers; the extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{slices.pinned.offset, slices.pinned.count, slices.favourite.offset, slices.favourite.count,
                         slices.other.offset, slices.other.count}),
             expected);
}

void EventPageSlicesTest::pageCount_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("pages");
    // The count rounds up: 50 events fill one page, 51 need a second, and no events give 0 pages.
    QTest::newRow("none") << qint64(0) << 0;
    QTest::newRow("one") << qint64(1) << 1;
    QTest::newRow("50") << qint64(50) << 1;
    QTest::newRow("51") << qint64(51) << 2;
    QTest::newRow("a million") << qint64(1000000) << 20000;
}

void EventPageSlicesTest::pageCount()
{
    QFETCH(qint64, total);
    QFETCH(int, pages);
    QCOMPARE(EventPageSlices::pageCount(total), pages);
}

QTEST_MAIN(EventPageSlicesTest)
#include "tst_event_page_slices.moc"
