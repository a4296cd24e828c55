// The time line's geometry without widgets: time and x, the zoom levels, the
// ruler's ticks, wheel notches, the row pitch and the segment index.

#include "playback/RowGeometry.h"
#include "playback/SegmentIndex.h"
#include "playback/TimeScale.h"

#include <QRandomGenerator>
#include <QtTest>

// addColumn and QFETCH pass values through QVariant, which needs the vector registered as a
// metatype.
Q_DECLARE_METATYPE(QVector<DaySpan>)

class TestTimeScale : public QObject
{
    Q_OBJECT
private slots:
    void xOfTime_data();
    void xOfTime();
    void secondAtX_data();
    void secondAtX();
    void clampedTimeStaysInTheDay();
    void magnification_data();
    void magnification();
    void divisionsOfLevels_data();
    void divisionsOfLevels();
    void zoomEndsChangeNothing();
    void zoomOutReturnsTheStoredWidth();
    void computedWidthMatchesTheWayIn();
    void ticks_data();
    void ticks();
    void wheelNotches_data();
    void wheelNotches();
    void rowAtY_data();
    void rowAtY();
    void presence_data();
    void presence();
    void columnsAgreeWithEveryBar();
    void appendedSpansMergeAsAWhole_data();
    void appendedSpansMergeAsAWhole();
    void dayClipper_data();
    void dayClipper();
};

// x is the time's share of the 86400 seconds of a day, times the width: 06:00 is 21600 s, a
// quarter, so 250 of 1000.
void TestTimeScale::xOfTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("x");
    QTest::newRow("midnight") << QTime(0, 0) << 1590.0 << 0.0;
    QTest::newRow("noon 1590") << QTime(12, 0) << 1590.0 << 795.0;
    QTest::newRow("06:00 1000") << QTime(6, 0) << 1000.0 << 250.0;
    QTest::newRow("one second per pixel") << QTime(1, 2, 3) << 86400.0 << 3723.0;
    // Counting the 999 ms would give 3723.999 instead of 3723.
    QTest::newRow("milliseconds ignored") << QTime(1, 2, 3, 999) << 86400.0 << 3723.0;
    QTest::newRow("last second") << QTime(23, 59, 59) << 86400.0 << 86399.0;
}

void TestTimeScale::xOfTime()
{
    QFETCH(QTime, time);
    QFETCH(double, width);
    QFETCH(double, x);
    // The date plays no part.
    QCOMPARE(TimeScale::xOfTime(QDateTime(QDate(2001, 5, 6), time), width), x);
    QCOMPARE(TimeScale::xOfTime(QDateTime(QDate(2030, 1, 1), time), width), x);
}

// The inverse of xOfTime, truncated to a whole second: 1589 * 86400 / 1590 is 86345.66, so 86345.
// An x outside the half-open range from 0 to the width gives -1.
void TestTimeScale::secondAtX_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("second");
    QTest::newRow("left edge") << 0.0 << 1590.0 << 0;
    QTest::newRow("middle") << 795.0 << 1590.0 << 43200;
    QTest::newRow("just short of a second") << 0.99 << 86400.0 << 0;
    QTest::newRow("last column") << 1589.0 << 1590.0 << 86345;
    QTest::newRow("at the width") << 1590.0 << 1590.0 << -1;
    QTest::newRow("past the width") << 2000.0 << 1590.0 << -1;
    QTest::newRow("left of the day") << -10.0 << 1590.0 << -1;
    // With a width of 0 no x is inside the day, so the result is -1 instead of a division by zero.
    QTest::newRow("no width") << 0.0 << 0.0 << -1;
}

void TestTimeScale::secondAtX()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(int, second);
    QCOMPARE(TimeScale::secondAtX(x, width), second);
    const QDateTime time = TimeScale::timeAtX(x, width);
    // timeAtX reports the same misses as secondAtX, but as an invalid QDateTime instead of -1.
    QCOMPARE(time.isValid(), second >= 0);
    if (second >= 0) {
        QCOMPARE(time.date(), QDate::currentDate());
        QCOMPARE(QTime(0, 0).secsTo(time.time()), second);
    }
}

// Unlike timeAtX, an x off either end is moved to the nearest second of the day. The right end
// stops at 23:59:59, as 24:00 would already belong to the next date.
void TestTimeScale::clampedTimeStaysInTheDay()
{
    QCOMPARE(TimeScale::clampedTimeAtX(1590, 1590).time(), QTime(23, 59, 59));
    QCOMPARE(TimeScale::clampedTimeAtX(99999, 1590).time(), QTime(23, 59, 59));
    QCOMPARE(TimeScale::clampedTimeAtX(-3, 1590).time(), QTime(0, 0));
    QCOMPARE(TimeScale::clampedTimeAtX(795, 1590).time(), QTime(12, 0));
}

// A level's width is the width of the level before it times one plus its own growth. Level 19 is
// 1.05 to the power 19, or 2.53; level 20 grows by 0.9 and so reaches 2.527 * 1.9 = 4.80. The rows
// sit on both sides of each jump.
void TestTimeScale::magnification_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("magnification");
    QTest::newRow("1") << 1 << 1.05;
    QTest::newRow("19") << 19 << 2.53;
    QTest::newRow("20") << 20 << 4.80;
    QTest::newRow("39") << 39 << 6.99;
    QTest::newRow("40") << 40 << 12.59;
    QTest::newRow("59") << 59 << 18.34;
    QTest::newRow("60") << 60 << 33.01;
    QTest::newRow("80") << 80 << 49.06;
}

void TestTimeScale::magnification()
{
    QFETCH(int, level);
    QFETCH(double, magnification);
    // Truncation at every step makes real widths a pixel or so smaller.
    const int visible = 100000;
    // The wide starting width keeps the lost fractions small against the tolerance, which is 1000
    // pixels here.
    const double real = double(TimeScale::widthOfLevel(level, visible)) / visible;
    QVERIFY2(qAbs(real - magnification) < 0.01, qPrintable(QString::number(real)));
}

// The rule changes at levels 20, 40 and 60. The first level of each new range makes one big jump,
// 0.9 or 0.8, and the levels after it grow by 0.02; the levels before 20 grow by 0.05.
void TestTimeScale::divisionsOfLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<double>("growth");
    QTest::newRow("0") << 0 << 24 << 0.05;
    QTest::newRow("19") << 19 << 24 << 0.05;
    QTest::newRow("20") << 20 << 48 << 0.9;
    QTest::newRow("21") << 21 << 48 << 0.02;
    QTest::newRow("40") << 40 << 288 << 0.8;
    QTest::newRow("59") << 59 << 288 << 0.02;
    QTest::newRow("60") << 60 << 1440 << 0.8;
    QTest::newRow("80") << 80 << 1440 << 0.02;
}

void TestTimeScale::divisionsOfLevels()
{
    QFETCH(int, level);
    QFETCH(int, divisions);
    QFETCH(double, growth);
    QCOMPARE(TimeScale::ruleOfLevel(level).divisions, divisions);
    QCOMPARE(TimeScale::ruleOfLevel(level).growth, growth);
}

// step() returns false at level 0 going out and at level 80 going in, and must then leave level,
// width and divisions as they were.
void TestTimeScale::zoomEndsChangeNothing()
{
    TimeScale::ZoomState zoom;
    zoom.reset(1590);
    QVERIFY(!zoom.step(-1, 1590));
    QCOMPARE(zoom.level(), 0);
    QCOMPARE(zoom.width(), 1590);
    QCOMPARE(zoom.divisions(), 24);
    for (int i = 0; i < 80; ++i)
        QVERIFY(zoom.step(1, 1590));
    const int deepest = zoom.width();
    // 1590 * 49.06 would be about 78005; truncating at every step brings the real width below
    // 78000.
    QVERIFY(deepest > 77000 && deepest < 78000);
    QVERIFY(!zoom.step(1, 1590));
    QCOMPARE(zoom.level(), 80);
    QCOMPARE(zoom.width(), deepest);
    QCOMPARE(zoom.divisions(), 1440);
}

void TestTimeScale::zoomOutReturnsTheStoredWidth()
{
    TimeScale::ZoomState zoom;
    zoom.reset(1590);
    // The position in the list is the level, so level 0 comes first with the visible width.
    QVector<int> widths{1590};
    // Going in to level 45 passes the jumps at 20 and 40, so the way back has to cross both.
    for (int i = 0; i < 45; ++i) {
        zoom.step(1, 1590);
        widths.append(zoom.width());
    }
    QCOMPARE(zoom.widthMemory().value(20), widths.at(20));
    // The first step out of level 45 lands on 44, and the last one on 0.
    for (int level = 44; level >= 0; --level) {
        zoom.step(-1, 1590);
        QCOMPARE(zoom.level(), level);
        QCOMPARE(zoom.width(), widths.at(level));
        QCOMPARE(zoom.divisions(), TimeScale::ruleOfLevel(level).divisions);
    }
}

void TestTimeScale::computedWidthMatchesTheWayIn()
{
    // A level missing from the memory is computed to the width zooming in reaches.
    TimeScale::ZoomState zoom;
    zoom.reset(1590);
    for (int level = 1; level <= 80; ++level) {
        zoom.step(1, 1590);
        // widthOfLevel has to truncate after each level just as step() does; one multiplication by
        // the whole magnification could end on another pixel.
        QCOMPARE(TimeScale::widthOfLevel(level, 1590), zoom.width());
    }
    QVERIFY(TimeScale::widthOfLevel(7, 1590) > 0);
}

// Which ticks are long depends on the divisions. With 24 and 48 all are; with 288 every second one
// is, 287 / 2 = 143, ten minutes apart; with 1440 every fifth one is, 1439 / 5 = 287, five minutes
// apart.
void TestTimeScale::ticks_data()
{
    QTest::addColumn<int>("divisions");
    QTest::addColumn<int>("longTicks");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("lastLabel");
    // Only the hour scale has bare numbers as labels; the finer ones use hh:mm:ss.
    QTest::newRow("hours") << 24 << 23 << 23 << "1" << "23";
    QTest::newRow("half hours") << 48 << 47 << 47 << "00:30:00" << "23:30:00";
    QTest::newRow("five minutes") << 288 << 143 << 143 << "00:10:00" << "23:50:00";
    QTest::newRow("minutes") << 1440 << 287 << 287 << "00:05:00" << "23:55:00";
}

void TestTimeScale::ticks()
{
    QFETCH(int, divisions);
    QFETCH(int, longTicks);
    QFETCH(int, labels);
    QFETCH(QString, firstLabel);
    QFETCH(QString, lastLabel);
    const QVector<TimeScale::Tick> ticks = TimeScale::ticksOf(divisions);
    // The two ends of the day get no tick, so the indexes run from 1 to divisions - 1.
    QCOMPARE(ticks.size(), divisions - 1);
    QCOMPARE(ticks.first().index, 1);
    QCOMPARE(ticks.last().index, divisions - 1);
    QStringList texts;
    int longCount = 0;
    for (const TimeScale::Tick &tick : ticks) {
        longCount += tick.longTick;
        if (!tick.label.isEmpty())
            texts.append(tick.label);
        // No short tick has a label. As the counts of long ticks and labels are equal in each row,
        // every long tick has one.
        QVERIFY(tick.label.isEmpty() || tick.longTick);
    }
    QCOMPARE(longCount, longTicks);
    QCOMPARE(texts.size(), labels);
    QCOMPARE(texts.first(), firstLabel);
    QCOMPARE(texts.last(), lastLabel);
    // Midnight must not appear at either end, in either label form.
    for (const char *none : {"0", "24", "00:00:00", "24:00:00"})
        QVERIFY(!texts.contains(QLatin1String(none)));
}

// A notch is 120 units of delta. add() returns the whole notches reached and keeps the rest for
// the next call.
void TestTimeScale::wheelNotches_data()
{
    QTest::addColumn<QVector<int>>("deltas");
    QTest::addColumn<QVector<int>>("notches");
    QTest::newRow("three thirds") << QVector<int>{40, 40, 40} << QVector<int>{0, 0, 1};
    QTest::newRow("one notch out") << QVector<int>{-120} << QVector<int>{-1};
    QTest::newRow("zero") << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("two notches at once") << QVector<int>{240} << QVector<int>{2};
    // The sum goes 60, 0, 60 and never reaches a notch, so turning back has to cancel the
    // remainder.
    QTest::newRow("back and forth") << QVector<int>{60, -60, 60} << QVector<int>{0, 0, 0};
    // 150 gives one notch and leaves 30; 30 + 90 makes the second.
    QTest::newRow("remainder carried") << QVector<int>{150, 90} << QVector<int>{1, 1};
    QTest::newRow("just short") << QVector<int>{119} << QVector<int>{0};
}

void TestTimeScale::wheelNotches()
{
    QFETCH(QVector<int>, deltas);
    QFETCH(QVector<int>, notches);
    // One object takes all the deltas of a row, as the remainder lives in it between calls.
    TimeScale::WheelNotches wheel;
    for (int i = 0; i < deltas.size(); ++i)
        QCOMPARE(wheel.add(deltas.at(i)), notches.at(i));
}

// Rows are 31 apart and the last is row 35, which starts at 35 * 31 = 1085. Below the rows the
// result stays 35, though 1120 / 31 would give 36; above them it is -1.
void TestTimeScale::rowAtY_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("row");
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("30") << 30.0 << 0;
    QTest::newRow("31") << 31.0 << 1;
    QTest::newRow("1090") << 1090.0 << 35;
    QTest::newRow("1085 (row 35 drawn)") << 1085.0 << 35;
    QTest::newRow("1084 (row 34 drawn)") << 1084.0 << 34;
    QTest::newRow("1115") << 1115.0 << 35;
    QTest::newRow("1120 below the rows") << 1120.0 << 35;
    QTest::newRow("above") << -1.0 << -1;
}

void TestTimeScale::rowAtY()
{
    QFETCH(double, y);
    QFETCH(int, row);
    QCOMPARE(RowGeometry::rowAtY(y), row);
}

void TestTimeScale::presence_data()
{
    QTest::addColumn<QVector<DaySpan>>("spans");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("within");
    // Given out of order on purpose of the check: assign() has to cope with unsorted spans. Two of
    // them share second 7200.
    const QVector<DaySpan> three{{3600, 7200}, {100, 200}, {7200, 9000}};
    QTest::newRow("empty") << QVector<DaySpan>{} << 0 << 86400 << false;
    QTest::newRow("inside") << three << 150 << 150 << true;
    QTest::newRow("start included") << three << 100 << 100 << true;
    QTest::newRow("end included") << three << 200 << 200 << true;
    // Both ends of a span count as recorded, so the gap between 200 and 3600 is 201 to 3599.
    QTest::newRow("gap") << three << 201 << 3599 << false;
    QTest::newRow("touching join") << three << 7200 << 7200 << true;
    QTest::newRow("range reaching in") << three << 3000 << 3600 << true;
    QTest::newRow("range around") << three << 50 << 250 << true;
    QTest::newRow("after all") << three << 9001 << 86400 << false;
    // Seconds 100 and 150 are both recorded, yet a range whose end lies before its start finds
    // nothing.
    QTest::newRow("reversed range") << three << 150 << 100 << false;
    // The span that starts last before 80000 is 500 to 600 and doesn't reach it; the longer one
    // around it must still be found.
    QTest::newRow("nested") << QVector<DaySpan>{{0, 86400}, {500, 600}} << 80000 << 80000 << true;
    QTest::newRow("backwards span dropped") << QVector<DaySpan>{{500, 400}} << 450 << 450 << false;
}

void TestTimeScale::presence()
{
    QFETCH(QVector<DaySpan>, spans);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, within);
    SegmentIndex index;
    index.assign(spans);
    QCOMPARE(index.recordingWithin(first, last), within);
    // A range of one second has to agree with the lookup of a single second.
    if (first == last)
        QCOMPARE(index.recordingAt(first), within);
}

// Lets QCOMPARE compare the spans of two merged() results.
bool operator==(const DaySpan &a, const DaySpan &b)
{
    return a.start == b.start && a.end == b.end;
}

// append() takes spans only if their starts never go back, neither among themselves nor behind the
// last start held, here 1000. Their ends don't matter: 1050 is accepted although the held span
// runs to 1100.
void TestTimeScale::appendedSpansMergeAsAWhole_data()
{
    QTest::addColumn<QVector<DaySpan>>("held");
    QTest::addColumn<QVector<DaySpan>>("added");
    QTest::addColumn<bool>("taken");
    const QVector<DaySpan> held{{100, 200}, {150, 400}, {1000, 1100}};
    QTest::newRow("after, apart") << held << QVector<DaySpan>{{2000, 2100}, {3000, 3100}} << true;
    QTest::newRow("overlapping the last") << held << QVector<DaySpan>{{1050, 1500}, {1200, 1300}} << true;
    QTest::newRow("touching the last") << held << QVector<DaySpan>{{1100, 1200}} << true;
    // An equal start is still in order, so the last span may grow from 1100 to 5000.
    QTest::newRow("same start as the last") << held << QVector<DaySpan>{{1000, 5000}} << true;
    QTest::newRow("backward ones dropped") << held << QVector<DaySpan>{{2000, 1900}, {2000, 2100}} << true;
    QTest::newRow("into an empty index") << QVector<DaySpan>{} << QVector<DaySpan>{{10, 20}, {15, 30}} << true;
    QTest::newRow("nothing") << held << QVector<DaySpan>{} << true;
    // 900 lies before the held start of 1000, so it is refused even though it overlaps nothing.
    QTest::newRow("starting before the last") << held << QVector<DaySpan>{{900, 950}} << false;
    QTest::newRow("out of order among themselves") << held << QVector<DaySpan>{{3000, 3100}, {2000, 2100}}
                                                   << false;
}

void TestTimeScale::appendedSpansMergeAsAWhole()
{
    QFETCH(QVector<DaySpan>, held);
    QFETCH(QVector<DaySpan>, added);
    QFETCH(bool, taken);
    SegmentIndex grown;
    grown.assign(held);
    QCOMPARE(grown.append(added), taken);
    SegmentIndex whole;
    // A refused append must change nothing, so the index is then compared with the held spans
    // alone. When accepted, it must equal an index built from all the spans at once.
    whole.assign(taken ? held + added : held);
    QCOMPARE(grown.merged(), whole.merged());
    QCOMPARE(grown.count(), whole.count());
    QCOMPARE(grown.lastEnd(), whole.lastEnd());
}

void TestTimeScale::columnsAgreeWithEveryBar()
{
    // The index's runs and its column test against the bars one by one.
    QRandomGenerator random(25);
    // A column covers about 54 seconds at the first width and little more than one at the last, so
    // both crowded and sparse columns are tried.
    for (double width : {1590.0, 7951.0, 77640.0}) {
        QVector<DaySpan> spans;
        for (int i = 0; i < 400; ++i) {
            const int start = random.bounded(86400);
            // Two spans in three last under 30 seconds, the others up to 1999, which gives
            // overlaps as well as gaps. A length of 0 is possible, and the end is cut at 86400.
            spans.append({start, qMin(86400, start + random.bounded(i % 3 ? 30 : 2000))});
        }
        SegmentIndex index;
        index.assign(spans);
        // count() is the number of spans put in, including overlapping and zero-length ones, not
        // the number left after merging.
        QCOMPARE(index.count(), spans.size());
        const int columns = int(width);
        QVector<bool> filled(columns, false);
        for (const DaySpan &span : spans) {
            // The reference result: each span marks its own columns without the index. A run's end
            // is exclusive, and the clamps keep a run from writing outside the vector.
            const ColumnRun run = SegmentIndex::columnsOf(span, width);
            for (int c = qMax(0, run.begin); c < qMin(columns, run.end); ++c)
                filled[c] = true;
        }
        QVector<bool> fromRuns(columns, false);
        // The columns asked for are inclusive at both ends, while the runs that come back are
        // half-open.
        for (const ColumnRun &run : index.columnRuns(0, columns - 1, width))
            for (int c = qMax(0, run.begin); c < qMin(columns, run.end); ++c)
                fromRuns[c] = true;
        QCOMPARE(fromRuns, filled);
        for (int probe = 0; probe < 2000; ++probe) {
            const int first = random.bounded(columns);
            // Probes are one to three columns wide; those that pass the right edge are cut to the
            // last column below.
            const int last = first + random.bounded(3);
            bool expected = false;
            for (int c = first; c <= qMin(last, columns - 1); ++c)
                expected = expected || filled[c];
            QCOMPARE(index.coversColumns(first, qMin(last, columns - 1), width), expected);
        }
        // The latest end may belong to a span that doesn't start last, so it is searched for among
        // all of them.
        QCOMPARE(index.lastEnd(), std::max_element(spans.begin(), spans.end(), [](auto a, auto b) {
                                      return a.end < b.end;
                                  })->end);
    }
}

// A recording is cut to the seconds 0 to 86400 of the given day. From 23:00 to 01:30 the next day
// becomes 82800 to 86400; one that touches no part of the day, or runs backwards, is not kept.
void TestTimeScale::dayClipper_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QDate day(2026, 3, 10);
    QTest::newRow("inside") << QDateTime(day, QTime(10, 0)) << QDateTime(day, QTime(11, 0)) << true << 36000 << 39600;
    QTest::newRow("from the day before") << QDateTime(day.addDays(-1), QTime(23, 0)) << QDateTime(day, QTime(1, 0))
                                         << true << 0 << 3600;
    QTest::newRow("into the next day") << QDateTime(day, QTime(23, 0)) << QDateTime(day.addDays(1), QTime(1, 30))
                                       << true << 82800 << 86400;
    QTest::newRow("over the whole day") << QDateTime(day.addDays(-1), QTime(12, 0))
                                        << QDateTime(day.addDays(1), QTime(12, 0)) << true << 0 << 86400;
    // The zeros only fill the columns; dayClipper() doesn't compare them when nothing is kept.
    QTest::newRow("another day") << QDateTime(day.addDays(1), QTime(10, 0)) << QDateTime(day.addDays(1), QTime(11, 0))
                                 << false << 0 << 0;
    QTest::newRow("backwards") << QDateTime(day, QTime(11, 0)) << QDateTime(day, QTime(10, 0)) << false << 0 << 0;
}

void TestTimeScale::dayClipper()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, kept);
    QFETCH(int, first);
    QFETCH(int, last);
    const DayClipper clipper(QDate(2026, 3, 10));
    DaySpan span;
    // clip() takes seconds since the epoch, so the local times of the rows are converted first and
    // the clipper has to find the same local day in them.
    QCOMPARE(clipper.clip(start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), &span), kept);
    if (kept) {
        QCOMPARE(span.start, first);
        QCOMPARE(span.end, last);
    }
}

// Nothing here needs an application object, so none is created.
QTEST_APPLESS_MAIN(TestTimeScale)
#include "tst_time_scale.moc"
