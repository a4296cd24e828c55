// The cut handles of the time-line rows as plain rules: where they stand,
// which one a drag moves, and which end-handle releases pick a time.

#include "playback/CutHandles.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The width stands for a whole day: 86400 s over 1000 pixels. The expected times below are int(x *
// 86.4) seconds after midnight, so a change here must be carried into them.
constexpr double kRowsWidth = 1000;   // 86.4 s a pixel
const QPointF kPlayPoint(100, 31);

// Cut mode opened at the play point: start at 100, end at 125.
CutHandles opened()
{
    CutHandles handles;
    handles.open(kPlayPoint, kRowsWidth);
    return handles;
}

} // namespace

// Each test drives a CutHandles value through the calls the rows make and reads back its points,
// times and dragged handle. Row width and release time are passed in as arguments, so no widget,
// timer or waiting is needed. Most tests begin from opened(), where the end handle is the one
// being dragged; tests about the start handle must first call dragStartHandle().
class TestCutHandles : public QObject
{
    Q_OBJECT

private slots:
    void openStandsAtThePlayPoint();
    void pressGrabsTheEndHandle_data();
    void pressGrabsTheEndHandle();
    void dragMovesOnlyRightOfTheStart_data();
    void dragMovesOnlyRightOfTheStart();
    void releaseCountsAndPicks_data();
    void releaseCountsAndPicks();
    void doubleClickAndClearMoveTheHandles();
    void rescaleKeepsTheirTimes();
    void startNeverPassesTheEndOnAnyRoad();
};

void TestCutHandles::openStandsAtThePlayPoint()
{
    CutHandles handles;
    QVERIFY(!handles.isOn());
    QVERIFY(!handles.isShown());
    // Before opening, the start handle waits left of the row's edge, where no point of the day can
    // be.
    QCOMPARE(handles.start(), QPointF(-5, 0));
    handles.open(QPointF(100.6, 31), kRowsWidth);
    QVERIFY(handles.isOn());
    QVERIFY(handles.isShown());
    QCOMPARE(handles.start(), QPointF(100.6, 31));
    // The start keeps its fraction while the end is set from the whole pixel: 100.6 becomes 100,
    // and 25 more makes 125.
    QCOMPARE(handles.end(), QPointF(125, 31));
    // Opening hands drags to the end handle, so the next drag stretches the span without a press.
    QCOMPARE(handles.dragged(), CutHandles::EndHandle);
    // Closed, they keep their points for the span.
    handles.close();
    QVERIFY(!handles.isOn());
    QVERIFY(!handles.isShown());
    QCOMPARE(handles.end(), QPointF(125, 31));
}

void TestCutHandles::pressGrabsTheEndHandle_data()
{
    QTest::addColumn<double>("endAt");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("grabbed");
    QTest::newRow("on the end handle") << 125.0 << 125.0 << int(CutHandles::EndHandle);
    // The end handle is grabbed from up to 4 pixels away on either side; at 5 pixels the press
    // misses it.
    QTest::newRow("4 px right of it") << 125.0 << 129.0 << int(CutHandles::EndHandle);
    QTest::newRow("4 px left of it") << 125.0 << 121.0 << int(CutHandles::EndHandle);
    // A miss shows as StartHandle because the test gave drags to the start handle beforehand.
    QTest::newRow("5 px away") << 125.0 << 130.0 << int(CutHandles::StartHandle);
    // The start stands at 100 and the end at 104, so 102 is 2 pixels from each and the tie goes to
    // the start. At 103 the end is nearer, 1 pixel against 3.
    QTest::newRow("near both, as near to each: the start keeps it") << 104.0 << 102.0 << int(CutHandles::StartHandle);
    QTest::newRow("near both, nearer the end") << 104.0 << 103.0 << int(CutHandles::EndHandle);
    QTest::newRow("pushed together, on the end handle") << 101.0 << 101.0 << int(CutHandles::EndHandle);
    // With the handles one pixel apart each can still be grabbed by pressing exactly on it.
    QTest::newRow("pushed together, on the start handle") << 101.0 << 100.0 << int(CutHandles::StartHandle);
    QTest::newRow("on the start handle") << 125.0 << 100.0 << int(CutHandles::StartHandle);
}

void TestCutHandles::pressGrabsTheEndHandle()
{
    QFETCH(double, endAt);
    QFETCH(double, x);
    QFETCH(int, grabbed);
    CutHandles handles = opened();
    // Places the end handle for the row. It moves because opening left it the dragged one and each
    // endAt lies right of the start at 100.
    handles.drag(QPointF(endAt, 31), kRowsWidth);
    QCOMPARE(handles.end().x(), endAt);
    // Mark mode switched on and off hands drags to the start handle.
    handles.dragStartHandle();
    // Drags belong to the start handle at this point, so EndHandle can only be the result of this
    // press.
    handles.press(x);
    QCOMPARE(int(handles.dragged()), grabbed);
}

void TestCutHandles::dragMovesOnlyRightOfTheStart_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("grabbed");
    QTest::addColumn<double>("x");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    const int startHandle = CutHandles::StartHandle;
    const int endHandle = CutHandles::EndHandle;
    // The moved handle also takes the pointer's height, 40, while the other stays at 31.
    QTest::newRow("end handle right") << true << endHandle << 300.0 << QPointF(100, 31) << QPointF(300, 40);
    // The end must stay strictly right of the start: reaching it is refused like passing it, and
    // the handle stays at 125 instead of being clamped.
    QTest::newRow("end handle onto the start") << true << endHandle << 100.0 << QPointF(100, 31) << QPointF(125, 31);
    QTest::newRow("end handle left of the start") << true << endHandle << 60.0 << QPointF(100, 31)
                                                  << QPointF(125, 31);
    // The start handle may move right as long as it stops short of the end, here at 110 before
    // 125.
    QTest::newRow("start handle right, short of the end") << true << startHandle << 110.0 << QPointF(110, 40)
                                                          << QPointF(125, 31);
    QTest::newRow("start handle onto the end") << true << startHandle << 125.0 << QPointF(100, 31)
                                               << QPointF(125, 31);
    QTest::newRow("start handle right, past the end") << true << startHandle << 200.0 << QPointF(100, 31)
                                                      << QPointF(125, 31);
    // A drag to the left of where the start handle stands leaves it in place.
    QTest::newRow("start handle left") << true << startHandle << 90.0 << QPointF(100, 31) << QPointF(125, 31);
    // The same drag as in the first row, now without effect because cut mode is closed.
    QTest::newRow("cut mode off") << false << endHandle << 300.0 << QPointF(100, 31) << QPointF(125, 31);
}

void TestCutHandles::dragMovesOnlyRightOfTheStart()
{
    QFETCH(bool, on);
    QFETCH(int, grabbed);
    QFETCH(double, x);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    CutHandles handles = opened();
    // Only this case needs a call, since opened() already has the end handle dragged.
    if (grabbed == CutHandles::StartHandle)
        handles.dragStartHandle();
    if (!on)
        handles.close();
    // Derived from the expected points: a row that names the opening positions, 100 and 125,
    // expects no move.
    const bool moves = start != QPointF(100, 31) || end != QPointF(125, 31);
    const QDateTime time = handles.drag(QPointF(x, 40), kRowsWidth);
    // drag returns the time of the handle it moved, and an invalid one when nothing moved. For x =
    // 300 that is 25920 s, or 7:12:00.
    QCOMPARE(time.isValid(), moves);
    if (moves)
        QCOMPARE(time.time(), QTime(0, 0).addSecs(int(x * 86.4)));
    QCOMPARE(handles.start(), start);
    QCOMPARE(handles.end(), end);
}

namespace {

// One release and what it should do. The three results are separate steps: the end handle can move
// without the release counting, and a release can count without picking a time.
struct ReleaseRow
{
    qint64 previousMs;   // a counted release before, -1 for none
    qint64 nowMs;
    double x;
    // Whether there are rows at all; without them a release cannot count.
    bool anyRow;
    bool endMoves;
    // A release that counts is remembered as releasePoint().
    bool counts;
    // Picking also needs an earlier counted release, more than 500 ms before this one.
    bool picks;
};

} // namespace

// Registered outside the unnamed namespace, since the macro has to be used at global scope.
Q_DECLARE_METATYPE(ReleaseRow)

void TestCutHandles::releaseCountsAndPicks_data()
{
    QTest::addColumn<ReleaseRow>("row");
    QTest::newRow("first counted release only starts the clock") << ReleaseRow{-1, 10000, 300, true, true, true, false};
    // The gap is 1500 - 1000 = 500 ms, which is still one gesture; the next row, at 501 ms, is the
    // first that picks.
    QTest::newRow("500 ms later: one gesture") << ReleaseRow{1000, 1500, 300, true, true, true, false};
    QTest::newRow("501 ms later: a pick") << ReleaseRow{1000, 1501, 300, true, true, true, true};
    // Long after the earlier release, so only the position, left of the start at 100, holds this
    // one back.
    QTest::newRow("left of the start: nothing") << ReleaseRow{1000, 9000, 60, true, false, false, false};
    QTest::newRow("on the start: nothing") << ReleaseRow{1000, 9000, 100, true, false, false, false};
    QTest::newRow("no rows: the end moves, nothing counts") << ReleaseRow{1000, 9000, 300, false, true, false, false};
}

void TestCutHandles::releaseCountsAndPicks()
{
    QFETCH(ReleaseRow, row);
    CutHandles handles = opened();
    const QPointF earlier(200, 31);
    if (row.previousMs >= 0) {
        // The earlier release is the first one counted, so it cannot pick; it only sets the time
        // the next is measured from.
        QVERIFY(!handles.release(earlier, kRowsWidth, true, row.previousMs).picks);
        QCOMPARE(handles.releasePoint(), earlier);
    }
    const QPointF at(row.x, 35);
    const CutHandles::Release release = handles.release(at, kRowsWidth, row.anyRow, row.nowMs);
    // The returned time is valid just when the end handle moved, whether or not the release
    // counted.
    QCOMPARE(release.endTime.isValid(), row.endMoves);
    QCOMPARE(release.picks, row.picks);
    if (row.endMoves) {
        QCOMPARE(handles.end(), at);
        QCOMPARE(release.endTime.time(), QTime(0, 0).addSecs(int(row.x * 86.4)));
    }
    // What releasePoint() should still hold if this release does not count: the earlier point, or
    // (-10, 0) when there was none.
    const QPointF before = row.previousMs >= 0 ? earlier : QPointF(-10, 0);
    QCOMPARE(handles.releasePoint(), row.counts ? at : before);
    // The start handle grabbed, releases move nothing and count nothing.
    handles.dragStartHandle();
    // Position and delay would both be enough for a pick with the end handle grabbed, so only the
    // grabbed handle stops it.
    QVERIFY(!handles.release(QPointF(400, 31), kRowsWidth, true, row.nowMs + 5000).endTime.isValid());
    QCOMPARE(handles.releasePoint(), row.counts ? at : before);
}

void TestCutHandles::doubleClickAndClearMoveTheHandles()
{
    CutHandles handles = opened();
    handles.placeAt(QPointF(60.7, 33.4), kRowsWidth);
    QCOMPARE(handles.start(), QPointF(60.7, 33.4));
    // A double click sets the end 50 pixels on from the whole pixel, 60 + 50 = 110, against 25
    // when opening. Its height is cut to 33 as well.
    QCOMPARE(handles.end(), QPointF(110, 33));
    // They stand at their new times: a resize keeps them there.
    QCOMPARE(handles.startTime(), QTime(0, 0).addSecs(int(60.7 * 86.4)));
    // The end's time follows from its own point: 110 * 86.4 = 9504 s, or 2:38:24.
    QCOMPARE(handles.endTime(), QTime(0, 0).addSecs(int(110 * 86.4)));
    QVERIFY(handles.isOn());
    handles.hide();
    QVERIFY(!handles.isShown());
    handles.show();
    QVERIFY(handles.isShown());
    // Clearing undoes more than closing: it also hands drags back to the start handle and puts
    // both points off the left edge, with the start still left of the end.
    handles.clear();
    QVERIFY(!handles.isOn());
    QVERIFY(!handles.isShown());
    QCOMPARE(handles.dragged(), CutHandles::StartHandle);
    QCOMPARE(handles.start(), QPointF(-5, 0));
    QCOMPARE(handles.end(), QPointF(-1, 0));
}

void TestCutHandles::rescaleKeepsTheirTimes()
{
    CutHandles handles;
    // Never opened: no times, both handles off the left edge.
    handles.rescale(2 * kRowsWidth);
    // Rescaling without times brings both handles to the same x, -1, so code that compares them
    // must allow start and end to be equal.
    QCOMPARE(handles.start().x(), -1.0);
    QCOMPARE(handles.end().x(), -1.0);
    handles = opened();
    handles.rescale(2 * kRowsWidth);
    // The time is kept and the pixel recomputed: x = 100 is 8640 s, and at 43.2 s a pixel on the
    // doubled width that is 200.
    QCOMPARE(handles.start(), QPointF(200, 31));
    QCOMPARE(handles.end(), QPointF(250, 31));
    // Dragged on the wide row, 400 is 17280 s, which comes back as 200 on the narrow one. This
    // shows that a drag renews the time that rescaling works from.
    handles.drag(QPointF(400, 31), 2 * kRowsWidth);
    handles.rescale(kRowsWidth);
    QCOMPARE(handles.end().x(), 200.0);
}

// Every road that moves a handle, in seeded random order: opening and closing,
// mark mode handing drags to the start handle, presses, drags, releases,
// double clicks, resizes and emptied rows. After each step the start handle
// stands left of the end handle or on it, in x and in time of day.
void TestCutHandles::startNeverPassesTheEndOnAnyRoad()
{
    // StepCount must stay last, as it bounds the random draw, and a new step also needs a case in
    // the switch below.
    enum Step { Open, Close, Clear, OffScreen, StartHandle, Press, Drag, Release, DoubleClick, Resize, StepCount };
    // Indexed by Step, so the order must match the enum.
    const char *const names[] = {"open", "close", "clear", "off screen", "start handle", "press",
                                 "drag",  "release", "double click", "resize"};
    // 2000 seeds of 40 steps each check 80000 states. The seed is part of the failure message, so
    // a failing sequence can be run again.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        QRandomGenerator random(seed);
        CutHandles handles;
        // Holds the width of the latest resize; points are drawn within it and it is passed to
        // each call that turns a point into a time.
        double width = kRowsWidth;
        QStringList steps;
        for (int i = 0; i < 40; ++i) {
            const int step = random.bounded(int(StepCount));
            // The rows hand on only points on the day.
            QPointF pos(random.bounded(width), 31);
            // Opening and double clicks draw a point of their own (the play
            // point, the click); the step prints the point it used.
            if (step == Open || step == DoubleClick)
                pos = QPointF(random.bounded(width), 31);
            switch (step) {
            case Open: handles.open(pos, width); break;
            case Close: handles.close(); break;
            case Clear: handles.clear(); break;
            case OffScreen: handles.moveOffScreen(); break;
            case StartHandle: handles.dragStartHandle(); break;
            case Press: handles.press(pos.x()); break;
            case Drag: handles.drag(pos, width); break;
            // The release times are drawn independently, so they may also run backwards; the order
            // of the handles must not depend on them.
            case Release: handles.release(pos, width, random.bounded(2) == 1, random.bounded(100000)); break;
            case DoubleClick: handles.placeAt(pos, width); break;
            case Resize:
                // Widths run from 1000 to 8000 pixels in whole multiples. The new value is kept so
                // that later points cover the resized row.
                width = kRowsWidth * (1 + random.bounded(8));
                handles.rescale(width);
                break;
            }
            // Steps that used a point log its x; the others log only the width. The step is added
            // before the check, so the last one in the message is the one that broke the order.
            const bool atPoint = step == Open || step == Press || step == Drag || step == Release || step == DoubleClick;
            steps << (atPoint ? QStringLiteral("%1 at %2 (width %3)").arg(QLatin1String(names[step])).arg(pos.x()).arg(width)
                              : QStringLiteral("%1 (width %2)").arg(QLatin1String(names[step])).arg(width));
            // Handles that have never been opened have no times, and comparing null times would
            // say nothing, so then only x is judged.
            const bool timed = handles.startTime().isValid() && handles.endTime().isValid();
            // Equality is allowed in both comparisons: rescaled handles without times share one x.
            const bool inOrder = handles.start().x() <= handles.end().x()
                                 && (!timed || handles.startTime() <= handles.endTime());
            QVERIFY2(inOrder, qPrintable(QStringLiteral("seed %1: start %2 (%3) right of end %4 (%5) after: %6")
                                             .arg(seed)
                                             .arg(handles.start().x())
                                             .arg(handles.startTime().toString())
                                             .arg(handles.end().x())
                                             .arg(handles.endTime().toString())
                                             .arg(steps.join(QStringLiteral("; ")))));
        }
    }
}

// The handles need only points and times, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestCutHandles)
#include "tst_cut_handles.moc"
