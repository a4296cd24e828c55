// The record time line as the operator and the playback work area use it: hits,
// picks, cuts, marks, zoom, scrolling and the bad input it must shrug off.

#include "playback/ChannelWindowWidget.h"
#include "playback/LeftWindowWidget.h"
#include "playback/OperatorToolwidget.h"
#include "playback/PlayTimeAxisWidget.h"
#include "playback/SegmentIndex.h"
#include "playback/TimeAxisWidget.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "records_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using PlaybackRecords::kDay;

// Holds full date-times, so that a test can also describe a recording that crosses midnight; on()
// covers the common case within kDay.
struct Span
{
    QDateTime start;
    QDateTime end;
};

Span on(QTime start, QTime end)
{
    return {QDateTime(kDay, start), QDateTime(kDay, end)};
}

// One time line on screen with an injected clock and notice box.
struct TimeLine
{
    YKTimeLineWidget line;
    // Texts of the notices, in the order shown. The attention box is replaced by a function that
    // appends here, so a refusal never blocks a test.
    QStringList notices;
    // The time the widget sees, in milliseconds. It moves only when a test assigns it, so waiting
    // rules can be checked without sleeping.
    qint64 now = 0;
    bool exposed = false;
    // Owns the records whose addresses load() passes to the time line, and must therefore live as
    // long as the row uses them.
    std::vector<RecordAttribute> store;

    // Sets the viewed day before anything is loaded, since rows are clipped to it. Both lambdas
    // keep a pointer to this object, so it has to stay where it was built.
    TimeLine()
    {
        line.resize(1700, 200);
        line.setDateText(kDay.toString(QStringLiteral("yyyy-MM-dd")));
        line.show();
        // Kept as a flag because a QVERIFY in a constructor could not stop the test; tests that
        // depend on the real layout check it themselves.
        exposed = QTest::qWaitForWindowExposed(&line);
        area()->setAttentionBox([this](const QString &, const QString &text) { notices << text; });
        area()->setClock([this] { return now; });
    }

    ChannelWindowWidget *area() const { return line.rows()->segmentArea(); }

    // Replaces the records in store and hands the row pointers to the new ones. An empty list is
    // passed on too, and tests use it to clear a row.
    void load(int row, const QVector<Span> &spans)
    {
        store.clear();
        store.reserve(spans.size());
        for (const Span &span : spans)
            store.push_back(RecordAttribute::forRange(span.start.toSecsSinceEpoch(), span.end.toSecsSinceEpoch()));
        // The addresses are taken in a second pass, after the last push_back, so growth of the
        // vector cannot invalidate them.
        QList<RecordAttribute *> list;
        for (RecordAttribute &record : store)
            list.append(&record);
        line.refreshTimeLineRecord(row, list);
    }

    // Rows are 31 px high and 15 reaches the middle of one: row 3 gives y = 31 * 2 + 15 = 77. The
    // x is cut to a whole pixel, so the point stands for a time slightly before the one asked for.
    QPoint at(int row, QTime time) const
    {
        return QPoint(int(area()->xOfTime(QDateTime(kDay, time))), 31 * (row - 1) + 15);
    }

    // Reads the time back from the pixel. Tests expect this value, not the time given to at(),
    // because at() loses the fraction of a pixel.
    QDateTime timeAt(const QPoint &p) const { return area()->timeAtX(p.x()); }

    void press(const QPoint &p) { QTest::mousePress(area(), Qt::LeftButton, {}, p); }
    void release(const QPoint &p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(area(), button, {}, p);
    }
    // Built by hand so that the event says the left button is held, which makes the move a drag.
    void move(const QPoint &p)
    {
        QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &event);
    }
    // Sends press, release, double-click and release, the order in which Qt delivers a real
    // double-click.
    void doubleClick(const QPoint &p)
    {
        press(p);
        release(p);
        QMouseEvent event(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &event);
        release(p);
    }
    // The delta is given as an angle in eighths of a degree, so 120 is one notch of a common
    // wheel. The event goes to the ruler, and the rows have to follow it.
    void wheel(int delta)
    {
        TimeAxisWidget *ruler = line.axis()->ruler();
        const QPoint p(50, 10);
        QWheelEvent event(p, ruler->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(ruler, &event);
    }
};

} // namespace

// Every test body builds its own TimeLine, so no zoom level, handle or loaded row carries over
// from one test to the next.
class TestTimeLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initWidgetResources(); }
    void pressSelectsTheRowDrawnThere_data();
    void pressSelectsTheRowDrawnThere();
    void presenceIgnoresWhatIsDrawnOverTheBar();
    void doubleClick_data();
    void doubleClick();
    void pickedTime_data();
    void pickedTime();
    void cutOverARecording();
    void cutWithoutARecordingReportsIt_data();
    void cutWithoutARecordingReportsIt();
    void cutHandlesKeepTheirOrder_data();
    void cutHandlesKeepTheirOrder();
    void markModeHandlesPushedTogether();
    void cutHandlePastTheDayClamps();
    void countedReleaseWaitsHalfASecond();
    void markMenu_data();
    void markMenu();
    void marksOfRowsOutsideTheGridAreIgnored();
    void markButtonTwiceLeavesMarkModeOff();
    void wheel_data();
    void wheel();
    void zoomKeepsRulerAndRowsOnOneScale();
    void dragWorksWithTheRowsScrolledDown();
    void segmentsAreClippedToTheViewedDay();
    void aGrownListAddsToTheRow_data();
    void aGrownListAddsToTheRow();
    void badInputChangesNothing();
    void resetOfAllRowsClearsMarks();
    void selectRowScrollsByGroupsOfFour_data();
    void selectRowScrollsByGroupsOfFour();
    void namePopupWithoutASource();
    void draggingTheRulerPans();
    void malformedDateKeepsThePickedDate();
};

void TestTimeLine::pressSelectsTheRowDrawnThere_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("row");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("30") << 30 << 1;
    QTest::newRow("31") << 31 << 2;
    QTest::newRow("1090") << 1090 << 36;
    QTest::newRow("1115") << 1115 << 36;
    // The grid has 36 rows of 31 px and ends at y = 1116. A press at 1120 would fall into a 37th
    // row and must select the last one.
    QTest::newRow("1120") << 1120 << 36;
}

void TestTimeLine::pressSelectsTheRowDrawnThere()
{
    QFETCH(int, y);
    QFETCH(int, row);
    TimeLine t;
    QVERIFY(t.exposed);
    QSignalSpy selected(&t.line, &YKTimeLineWidget::rowSelected);
    t.press(QPoint(100, y));
    QCOMPARE(selected.count(), 1);
    // The signal counts rows from 1, whereas the name column counts from 0, hence the row - 1 in
    // the next line.
    QCOMPARE(selected.at(0).at(0).toInt(), row);
    QCOMPARE(t.line.rows()->nameColumn()->selectedRow(), row - 1);
}

void TestTimeLine::presenceIgnoresWhatIsDrawnOverTheBar()
{
    TimeLine t;
    t.load(3, {on(QTime(10, 0), QTime(11, 0))});
    t.press(t.at(3, QTime(10, 30)));
    // The mark and then the play position are put on the very second that is queried, to cover the
    // bar there.
    emit t.line.signalRefreshMarkInfo(3, {QDateTime(kDay, QTime(10, 30))});
    t.line.setPlayPosition(3, QDateTime(kDay, QTime(10, 30)));
    const QDateTime halfPast(kDay, QTime(10, 30));
    QVERIFY(t.line.hasRecordAt(3, halfPast));
    // The mark covers the bar's pixels here: presence does not come from them.
    const QImage picture = t.area()->grab(QRect(t.at(3, QTime(10, 30)).x() - 1, 31 * 2, 3, 31)).toImage();
    // Confirms that the bar colour is gone from the three columns around 10:30, without which the
    // presence check above would prove nothing.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QVERIFY(picture.pixel(x, y) != QColor(QStringLiteral("#5fbb0d")).rgb());
    QVERIFY(t.line.hasRecordAt(3, QDateTime(kDay, QTime(10, 0))));
    // The date is of another year and the answer is still yes: only the time of day is matched
    // against the row.
    QVERIFY(t.line.hasRecordAt(3, QDateTime(QDate(2001, 1, 1), QTime(10, 59))));
    QVERIFY(!t.line.hasRecordAt(3, QDateTime(kDay, QTime(12, 0))));
    QVERIFY(!t.line.hasRecordAt(2, halfPast));
    // Rows outside 1 to 36 and an invalid time are answered with no; they are legal questions, not
    // errors.
    QVERIFY(!t.line.hasRecordAt(0, halfPast));
    QVERIFY(!t.line.hasRecordAt(37, halfPast));
    QVERIFY(!t.line.hasRecordAt(3, QDateTime()));
}

void TestTimeLine::doubleClick_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("selected");
    QTest::newRow("inside the last segment") << QTime(15, 30) << true;
    QTest::newRow("inside an earlier segment") << QTime(10, 30) << true;
    QTest::newRow("empty spot") << QTime(13, 0) << false;
    QTest::newRow("after every segment") << QTime(20, 0) << false;
}

void TestTimeLine::doubleClick()
{
    QFETCH(QTime, time);
    QFETCH(bool, selected);
    TimeLine t;
    // The later recording is loaded first, so the last entry of the list is not the last in time.
    // The lookup must not depend on the order of loading.
    t.load(2, {on(QTime(15, 0), QTime(16, 0)), on(QTime(10, 0), QTime(11, 0))});
    QSignalSpy picks(&t.line, &YKTimeLineWidget::timeSelected);
    const QPoint p = t.at(2, time);
    t.doubleClick(p);
    // A double-click on a recording gives one pick and no notice; on an empty spot it gives one
    // notice and no pick.
    QCOMPARE(picks.count(), selected ? 1 : 0);
    QCOMPARE(t.notices, selected ? QStringList() : QStringList{QStringLiteral("No records here!")});
    if (selected)
        QCOMPARE(picks.at(0).at(0).toDateTime(), t.timeAt(p));
    // The points follow the click either way.
    QCOMPARE(t.area()->playPoint(), QPointF(p));
    QCOMPARE(t.area()->cutStartPoint(), QPointF(p));
    // A double-click places the end handle 50 px right of the start; switching cut mode on later
    // moves it to 25 px.
    QCOMPARE(t.area()->cutEndPoint(), QPointF(p.x() + 50, p.y()));
}

void TestTimeLine::pickedTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("picked");
    QTest::newRow("inside the last-ending segment") << QTime(15, 30) << true;
    QTest::newRow("inside an earlier segment") << QTime(10, 30) << true;
    // Unlike a double-click, this query accepts a gap: 13:00 holds no recording, but it lies
    // before the last end at 16:00. Only a point after that end leaves the caller's time alone.
    QTest::newRow("gap before the last end") << QTime(13, 0) << true;
    QTest::newRow("after the last end") << QTime(17, 0) << false;
}

void TestTimeLine::pickedTime()
{
    QFETCH(QTime, time);
    QFETCH(bool, picked);
    TimeLine t;
    t.load(2, {on(QTime(15, 0), QTime(16, 0)), on(QTime(10, 0), QTime(11, 0))});
    const QPoint p = t.at(2, time);
    t.doubleClick(p);
    // The argument is read and written by the slot. Its unusual time shows whether it was
    // replaced, and its date differs from kDay so that the new date shows as well.
    const QDateTime callers(QDate(2020, 1, 1), QTime(3, 4, 5));
    QDateTime tm = callers;
    t.line.onSlotGetTimeSelected(tm);
    // The viewed day replaces the date in both cases.
    QCOMPARE(tm.date(), kDay);
    QCOMPARE(tm.time(), picked ? t.timeAt(p).time() : callers.time());
}

void TestTimeLine::cutOverARecording()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(12, 0))});
    const QPoint p = t.at(1, QTime(10, 20));
    t.doubleClick(p);
    QSignalSpy cuts(&t.line, &YKTimeLineWidget::signalCutTimeLine);
    emit t.line.signalEnableCutTimeLine(true);
    QCOMPARE(t.area()->cutStartPoint(), QPointF(p));
    // Cut mode sets the end handle 25 px from the start, where the double-click had left it 50 px
    // away.
    QCOMPARE(t.area()->cutEndPoint(), QPointF(p.x() + 25, p.y()));
    // The scissors belong to the rows; other windows keep their cursors.
    QCOMPARE(t.area()->cursor().shape(), Qt::BitmapCursor);
    // Leaving the rows and the ruler is when a cursor set for the whole application would be left
    // behind, so both get the event before the check.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(t.area(), &leave);
    QApplication::sendEvent(t.line.axis(), &leave);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Drag the end handle on and let go: the range grows to the release.
    const QPoint end = t.at(1, QTime(11, 30));
    // Takes the end handle exactly where cut mode has placed it; a press elsewhere would not drag
    // it.
    t.press(QPoint(p.x() + 25, p.y()));
    t.move(end);
    QVERIFY(t.area()->timeLabel()->isVisible());
    QCOMPARE(t.area()->timeLabel()->text(), t.timeAt(end).time().toString(QStringLiteral("hh:mm:ss")));
    t.release(end);
    // Switching cut mode off is what reports the range, so the signal is expected only after this
    // line.
    emit t.line.signalEnableCutTimeLine(false);
    QCOMPARE(cuts.count(), 1);
    QCOMPARE(cuts.at(0).at(0).toDateTime(), t.timeAt(p));
    QCOMPARE(cuts.at(0).at(1).toDateTime(), t.timeAt(end));
    QVERIFY(t.notices.isEmpty());
    QVERIFY(!t.area()->timeLabel()->isVisible());
    QCOMPARE(t.area()->cursor().shape(), Qt::ArrowCursor);
}

void TestTimeLine::cutWithoutARecordingReportsIt_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<bool>("rightRelease");
    // The recording ends at 12:00, so the 25 px span that starts at 14:00 lies entirely in an
    // empty stretch.
    QTest::newRow("no recording in the span") << QTime(14, 0) << false;
    QTest::newRow("handles hidden, span still probed") << QTime(14, 0) << true;
}

void TestTimeLine::cutWithoutARecordingReportsIt()
{
    QFETCH(QTime, at);
    QFETCH(bool, rightRelease);
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(12, 0))});
    const QPoint p = t.at(1, at);
    t.doubleClick(p);
    // The double-click on an empty spot has already given the same notice. Dropping it makes the
    // text expected below belong to the cut alone.
    t.notices.clear();
    QSignalSpy cuts(&t.line, &YKTimeLineWidget::signalCutTimeLine);
    emit t.line.signalEnableCutTimeLine(true);
    if (rightRelease) {
        // A right release hides the handles but does not cancel the cut: leaving cut mode still
        // probes the span and reports that it is empty.
        t.release(p, Qt::RightButton);
        QVERIFY(!t.area()->isCutShown());
    }
    emit t.line.signalEnableCutTimeLine(false);
    QCOMPARE(cuts.count(), 0);
    QCOMPARE(t.notices, QStringList{QStringLiteral("No records here!")});
}

void TestTimeLine::cutHandlesKeepTheirOrder_data()
{
    QTest::addColumn<bool>("startHandle");
    QTest::addColumn<int>("dragBy");
    // Where the dragged handle stops, from the start handle's first place;
    // the end handle stands 25 px right of it.
    QTest::addColumn<int>("stopsAt");
    // The start handle's drags come after mark mode went on and off.
    QTest::newRow("start handle towards the end") << true << 20 << 20;
    // The end handle stands at 25, so the start handle stops at 24, one pixel short of it, however
    // far the mouse goes on.
    QTest::newRow("start handle past the end") << true << 40 << 24;
    QTest::newRow("start handle far past the end") << true << 400 << 24;
    // The end handle starts at 25 and nothing stands in its way: 25 + 40 = 65.
    QTest::newRow("end handle further right") << false << 40 << 65;
    // 25 - 40 would be -15, left of the start handle at 0, so the end handle stops at 1.
    QTest::newRow("end handle past the start") << false << -40 << 1;
}

// The operator drags either handle with the mouse; whatever the drag, the
// start stays left of the end, and the cut reports the span between them.
void TestTimeLine::cutHandlesKeepTheirOrder()
{
    QFETCH(bool, startHandle);
    QFETCH(int, dragBy);
    QFETCH(int, stopsAt);
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(12, 0))});
    const QPoint p = t.at(1, QTime(10, 20));
    t.doubleClick(p);
    t.notices.clear();
    QSignalSpy cuts(&t.line, &YKTimeLineWidget::signalCutTimeLine);
    emit t.line.signalEnableCutTimeLine(true);
    QPoint grabbed(p.x() + 25, p.y());
    if (startHandle) {
        // Two clicks switch mark mode on and off again while cut mode stays on; the start handle
        // must be free to drag afterwards.
        QTest::mouseClick(t.line.toolBar()->markButton(), Qt::LeftButton);
        QTest::mouseClick(t.line.toolBar()->markButton(), Qt::LeftButton);
        grabbed = p;
    }
    const QPoint to(grabbed.x() + dragBy, grabbed.y());
    t.press(grabbed);
    // Through every point on the way, as a hand moves.
    const int step = dragBy > 0 ? 1 : -1;
    // The loop includes the target: it ends one step past it, so the last move lands on the
    // release point in either direction.
    for (int x = grabbed.x() + step; x != to.x() + step; x += step)
        t.move(QPoint(x, to.y()));
    t.release(to);
    const QPointF startAt = t.area()->cutStartPoint();
    const QPointF endAt = t.area()->cutEndPoint();
    // The handle that was not dragged must keep its place as well: the start at p, or the end 25
    // px right of it.
    QCOMPARE(startAt.x(), double(startHandle ? p.x() + stopsAt : p.x()));
    QCOMPARE(endAt.x(), double(startHandle ? p.x() + 25 : p.x() + stopsAt));
    emit t.line.signalEnableCutTimeLine(false);
    QCOMPARE(t.notices, QStringList());
    QCOMPARE(cuts.count(), 1);
    // The reported times come from where the handles stopped, not from where the mouse was
    // released.
    QCOMPARE(cuts.at(0).at(0).toDateTime(), t.timeAt(startAt.toPoint()));
    QCOMPARE(cuts.at(0).at(1).toDateTime(), t.timeAt(endAt.toPoint()));
    QVERIFY(cuts.at(0).at(0).toDateTime() < cuts.at(0).at(1).toDateTime());
}

// In mark mode the operator pushes the green handle against the red one, lets
// go, then takes the red one by its line and drags it on. Each release only
// lets its handle go: no blue mark point is drawn and the drag's time goes.
void TestTimeLine::markModeHandlesPushedTogether()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(12, 0))});
    const QPoint p = t.at(1, QTime(10, 20));
    t.doubleClick(p);
    emit t.line.signalEnableCutTimeLine(true);
    // Mark mode is switched on while cut mode is active, so a press may mean a handle or a mark
    // point.
    QTest::mouseClick(t.line.toolBar()->markButton(), Qt::LeftButton);
    QVERIFY(t.line.markMode());
    const auto dragFromTo = [&t](int from, int to) {
        const int y = t.at(1, QTime(10, 20)).y();
        t.press(QPoint(from, y));
        const int step = to > from ? 1 : -1;
        for (int x = from + step; x != to + step; x += step)
            t.move(QPoint(x, y));
        t.release(QPoint(to, y));
    };
    // The blue of a mark point anywhere on the rows: upright strokes of it.
    // The selected row's frame is drawn in that blue too; its upright sides lie
    // on the edges, which are left out.
    const auto bluePixels = [&t] {
        // RGB32 makes every pixel opaque, so the value can be compared directly with qRgb().
        const QImage shown = t.area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto blue = [&shown](int x, int y) { return shown.pixel(x, y) == qRgb(0x07, 0x82, 0xec); };
        int count = 0;
        for (int y = 1; y < shown.height() - 1; ++y) {
            for (int x = 2; x < shown.width() - 3; ++x)
                count += blue(x, y) && blue(x, y - 1) && blue(x, y + 1);
        }
        return count;
    };
    // Aims 40 px to the right, past the end handle at 25, so the start handle stops at 24 and the
    // two stand side by side.
    dragFromTo(p.x(), p.x() + 40);
    QCOMPARE(t.area()->cutStartPoint().x(), double(p.x() + 24));
    QVERIFY(!t.area()->timeLabel()->isVisible());
    QCOMPARE(bluePixels(), 0);
    // The pressed pixel belongs to the end handle, with the start handle just one pixel away. The
    // end has to move and the start has to stay at 24.
    dragFromTo(p.x() + 25, p.x() + 60);
    QCOMPARE(t.area()->cutStartPoint().x(), double(p.x() + 24));
    QCOMPARE(t.area()->cutEndPoint().x(), double(p.x() + 60));
    QCOMPARE(bluePixels(), 0);
    // The end handle's release shows its time, as in cut mode.
    QVERIFY(t.area()->timeLabel()->isVisible());
    QCOMPARE(t.area()->timeLabel()->text(),
             t.timeAt(QPoint(p.x() + 60, p.y())).time().toString(QStringLiteral("hh:mm:ss")));
    // A click that moves no handle still places the mark point.
    const QPoint spot = t.at(1, QTime(11, 40));
    t.press(spot);
    t.release(spot);
    QCOMPARE(t.area()->markPoint(), QPointF(spot));
    QVERIFY(bluePixels() > 0);
}

void TestTimeLine::cutHandlePastTheDayClamps()
{
    TimeLine t;
    t.load(1, {{QDateTime(kDay, QTime(23, 0)), QDateTime(kDay.addDays(1), QTime(1, 0))}});
    // Five pixels from the right edge, so the end handle, 25 px further on, falls 20 px beyond the
    // day. The recording loaded here runs past midnight, so the span is not empty.
    const QPoint p(t.area()->width() - 5, 15);
    t.doubleClick(p);
    QSignalSpy cuts(&t.line, &YKTimeLineWidget::signalCutTimeLine);
    emit t.line.signalEnableCutTimeLine(true);
    emit t.line.signalEnableCutTimeLine(false);
    QCOMPARE(cuts.count(), 1);
    // The end is held at the last second of the day instead of spilling into the next one.
    QCOMPARE(cuts.at(0).at(1).toDateTime().time(), QTime(23, 59, 59));
    QVERIFY(cuts.at(0).at(0).toDateTime().isValid());
}

void TestTimeLine::countedReleaseWaitsHalfASecond()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(12, 0))});
    t.doubleClick(t.at(1, QTime(10, 10)));
    emit t.line.signalEnableCutTimeLine(true);
    QSignalSpy picks(&t.line, &YKTimeLineWidget::timeSelected);
    struct Release
    {
        qint64 clock;
        QTime time;
        // The running total of picks after this release, not the number it adds.
        int picks;
    };
    // Each release is measured against the one before it, not against the first: 1900 is 900 ms
    // after the first but only 500 after 1400, so it gives no pick. 2401 is 501 ms after 1900 and
    // does.
    const Release releases[] = {
        {1000, QTime(11, 0), 0},   // the first counted release only starts the clock
        {1400, QTime(11, 10), 0},  // 400 ms later: one gesture with the first
        {1900, QTime(11, 20), 0},  // 500 ms after the previous: not more than 500
        {2401, QTime(11, 30), 1},
        {3000, QTime(13, 0), 1},   // no recording under the handle
        {3600, QTime(11, 40), 2},
    };
    for (const Release &release : releases) {
        t.now = release.clock;
        // A release without a press, since only the releases are counted here.
        t.release(t.at(1, release.time));
        QCOMPARE(picks.count(), release.picks);
    }
    QCOMPARE(picks.last().at(0).toDateTime(), t.timeAt(t.at(1, QTime(11, 40))));
}

void TestTimeLine::markMenu_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("add on a recording") << QTime(10, 30) << true << true;
    QTest::newRow("add on an empty spot") << QTime(14, 0) << true << false;
    QTest::newRow("delete on a recording") << QTime(10, 30) << false << true;
    // Deleting is passed on even where there is no recording, whereas adding a mark there is
    // refused with a notice.
    QTest::newRow("delete on an empty spot") << QTime(14, 0) << false << true;
}

void TestTimeLine::markMenu()
{
    QFETCH(QTime, time);
    QFETCH(bool, add);
    QFETCH(bool, emitted);
    TimeLine t;
    t.load(4, {on(QTime(10, 0), QTime(11, 0))});
    QSignalSpy marks(&t.line, &YKTimeLineWidget::signalMarkTimeMake);
    t.line.mark_flag();
    QVERIFY(t.line.markMode());
    const QPoint p = t.at(4, time);
    t.press(p);
    t.release(p);
    QCOMPARE(t.area()->markPoint(), QPointF(p));
    // The actions are taken by position, 0 for adding and 2 for deleting; the text check in the
    // next line fails if the menu is ever reordered.
    QAction *action = t.area()->markMenu()->actions().at(add ? 0 : 2);
    QCOMPARE(action->text(), add ? QStringLiteral("Add mark") : QStringLiteral("Delete mark"));
    action->trigger();
    // The answer is either a signal or a notice and may come after trigger() has returned. Waiting
    // for the sum covers both outcomes, and the checks below tell them apart.
    QTRY_COMPARE(marks.count() + t.notices.size(), 1);
    QCOMPARE(marks.count(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(marks.at(0).at(0).toInt(), 4);
        QCOMPARE(marks.at(0).at(1).toDateTime(), t.timeAt(p));
        QCOMPARE(marks.at(0).at(2).toBool(), add);
    } else {
        QCOMPARE(t.notices, QStringList{QStringLiteral("No records here!")});
    }
}

void TestTimeLine::marksOfRowsOutsideTheGridAreIgnored()
{
    TimeLine t;
    const QList<QDateTime> list{QDateTime(kDay, QTime(9, 0))};
    // Rows are numbered from 1 to 36, so 0 and 37 lie just outside and must not leave an entry in
    // the map.
    emit t.line.signalRefreshMarkInfo(0, list);
    emit t.line.signalRefreshMarkInfo(37, list);
    QVERIFY(t.area()->marks().isEmpty());
    emit t.line.signalRefreshMarkInfo(5, list);
    QCOMPARE(t.area()->marks().value(5), list);
    // An empty list takes the marks of a row away. value() yields an empty list for a missing key
    // too, so the check holds whether the entry is emptied or removed.
    emit t.line.signalRefreshMarkInfo(5, {});
    QVERIFY(t.area()->marks().value(5).isEmpty());
}

void TestTimeLine::markButtonTwiceLeavesMarkModeOff()
{
    TimeLine t;
    QTest::mouseClick(t.line.toolBar()->markButton(), Qt::LeftButton);
    QVERIFY(t.line.markMode());
    const QPoint p = t.at(1, QTime(8, 0));
    t.press(p);
    t.release(p);
    QCOMPARE(t.area()->markPoint(), QPointF(p));
    QTest::mouseClick(t.line.toolBar()->markButton(), Qt::LeftButton);
    QVERIFY(!t.line.markMode());
    // Leaving mark mode parks the point at x = -10, left of the drawn area.
    QCOMPARE(t.area()->markPoint(), QPointF(-10, 0));
}

void TestTimeLine::wheel_data()
{
    QTest::addColumn<QVector<int>>("deltas");
    QTest::addColumn<int>("level");
    // Parts of a notch add up: 40 + 40 + 40 = 120 makes one level, as on wheels that report fine
    // steps.
    QTest::newRow("three thirds of a notch") << QVector<int>{40, 40, 40} << 1;
    QTest::newRow("in then out") << QVector<int>{120, -120} << 0;
    // Level 0 is the lowest, so turning further out changes nothing.
    QTest::newRow("out at level 0") << QVector<int>{-120} << 0;
    QTest::newRow("zero delta") << QVector<int>{120, 0} << 1;
    QTest::newRow("two notches") << QVector<int>{240} << 2;
    // 120 + 60 leaves half a notch over, which does not yet reach level 2.
    QTest::newRow("half a notch") << QVector<int>{120, 60} << 1;
}

void TestTimeLine::wheel()
{
    QFETCH(QVector<int>, deltas);
    QFETCH(int, level);
    TimeLine t;
    for (int delta : deltas)
        t.wheel(delta);
    QCOMPARE(t.line.axis()->zoomLevel(), level);
    // The ruler takes its width from the level and the visible width, and the rows must copy both
    // width and division or bars would drift away from their ticks.
    QCOMPARE(t.line.axis()->ruler()->width(), TimeScale::widthOfLevel(level, t.line.axis()->visibleWidth()));
    QCOMPARE(t.area()->width(), t.line.axis()->ruler()->width());
    QCOMPARE(t.area()->division(), t.line.axis()->ruler()->division());
}

void TestTimeLine::zoomKeepsRulerAndRowsOnOneScale()
{
    TimeLine t;
    QVERIFY(t.exposed);
    const int visible = t.line.axis()->visibleWidth();
    QCOMPARE(t.line.rows()->rightArea()->viewport()->width(), visible);
    QCOMPARE(t.area()->width(), visible);
    // Holds the width at its level's index, starting with level 0, so the way back down can be
    // compared level by level.
    QVector<int> widths{visible};
    for (int level = 1; level <= 80; ++level) {
        t.line.zoom_in();
        widths.append(t.line.axis()->ruler()->width());
        QCOMPARE(t.area()->width(), widths.last());
        QCOMPARE(t.area()->division(), TimeScale::ruleOfLevel(level).divisions);
        // Ticks and bars at one x for one time.
        const QDateTime time(kDay, QTime(13, 17, 21));
        QCOMPARE(t.area()->xOfTime(time), t.line.axis()->ruler()->xOfTime(time));
    }
    // Level 80 is the highest; one more step in must leave the width as it is.
    t.line.zoom_in();
    QCOMPARE(t.area()->width(), widths.last());
    // Zooming out has to give exactly the widths recorded on the way in, so no rounding error may
    // build up from step to step.
    for (int level = 79; level >= 0; --level) {
        t.line.zoom_out();
        QCOMPARE(t.area()->width(), widths.at(level));
        QCOMPARE(t.line.axis()->ruler()->width(), widths.at(level));
    }
    // The rows scroll with the ruler.
    for (int i = 0; i < 30; ++i)
        t.line.zoom_in();
    t.line.right_shift();
    t.line.right_shift();
    const int value = t.line.axis()->scrollArea()->horizontalScrollBar()->value();
    QVERIFY(value > 0);
    QCOMPARE(t.line.rows()->rightArea()->horizontalScrollBar()->value(), value);
    t.line.resetZoom();
    QCOMPARE(t.area()->width(), visible);
    QCOMPARE(t.line.axis()->zoomLevel(), 0);
}

void TestTimeLine::dragWorksWithTheRowsScrolledDown()
{
    TimeLine t;
    t.load(21, {on(QTime(10, 0), QTime(12, 0))});
    t.line.selectRow(21);
    // Makes sure the rows really are scrolled. Row 21 has its middle at y = 31 * 20 + 15 = 635,
    // far below a window 200 px high.
    QVERIFY(t.line.rows()->rightArea()->verticalScrollBar()->value() > 500);
    const QPoint p = t.at(21, QTime(10, 20));
    t.doubleClick(p);
    emit t.line.signalEnableCutTimeLine(true);
    const QPoint end(p.x() + 60, p.y());
    t.press(QPoint(p.x() + 25, p.y()));
    t.move(end);
    QCOMPARE(t.area()->cutEndPoint(), QPointF(end));
    QVERIFY(t.area()->timeLabel()->isVisible());
    // The label stays inside the visible part.
    const QRect visible(-t.area()->pos(), t.line.rows()->rightArea()->viewport()->size());
    QVERIFY(visible.contains(t.area()->timeLabel()->geometry()));
}

void TestTimeLine::segmentsAreClippedToTheViewedDay()
{
    TimeLine t;
    // One recording enters from the day before and one leaves into the next, so on kDay only 00:00
    // to 01:00 and 23:00 to midnight may remain.
    t.load(1, {{QDateTime(kDay.addDays(-1), QTime(23, 0)), QDateTime(kDay, QTime(1, 0))},
               {QDateTime(kDay, QTime(23, 0)), QDateTime(kDay.addDays(1), QTime(1, 0))}});
    const auto at = [](QTime time) { return QDateTime(kDay, time); };
    QVERIFY(t.line.hasRecordAt(1, at(QTime(0, 30))));
    QVERIFY(t.line.hasRecordAt(1, at(QTime(23, 59, 59))));
    QVERIFY(!t.line.hasRecordAt(1, at(QTime(1, 30))));
    QVERIFY(!t.line.hasRecordAt(1, at(QTime(22, 30))));
    // Nothing is loaded again: the same records are clipped to the new day. The second one now
    // covers 00:00 to 01:00, and the first has dropped out.
    t.line.setDateText(kDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(t.line.hasRecordAt(1, at(QTime(0, 30))));
    QVERIFY(!t.line.hasRecordAt(1, at(QTime(23, 30))));
}

void TestTimeLine::aGrownListAddsToTheRow_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("grown");
    QTest::addColumn<bool>("rewritten");
    // Records of two minutes spread over the day: apart when few, one bar when many.
    QTest::newRow("a few more") << 3 << 5 << false;
    QTest::newRow("the same list") << 4 << 4 << false;
    // 40000 starts over 86200 seconds are about two seconds apart, so the two-minute records
    // overlap into one bar. With five they are 17240 seconds apart and stay separate.
    QTest::newRow("a day taken in many slices") << 600 << 40000 << false;
    QTest::newRow("first record rewritten in place") << 3 << 5 << true;
}

// The page hands the time line a day's whole list at every refresh; the list
// only grows, its records keep their address. The row must end up exactly as
// if the last list had been loaded alone, however the work was split.
void TestTimeLine::aGrownListAddsToTheRow()
{
    QFETCH(int, first);
    QFETCH(int, grown);
    QFETCH(bool, rewritten);
    TimeLine t;
    const int64_t dayStart = QDateTime(kDay, QTime(0, 0)).toSecsSinceEpoch();
    std::vector<RecordAttribute> records;
    records.reserve(size_t(grown));
    for (int i = 0; i < grown; ++i) {
        // The product needs 64 bits: 39999 * 86200 is about 3.4 billion. The last start stays
        // below 86200 and its end below 86320, so no record crosses midnight and the reference
        // needs no clipping.
        const int64_t start = dayStart + int64_t(i) * 86200 / grown;
        records.push_back(RecordAttribute::forRange(start, start + 120));
    }
    QList<RecordAttribute *> list;
    for (int i = 0; i < first; ++i)
        list.append(&records[size_t(i)]);
    t.line.refreshTimeLineRecord(1, list);
    if (rewritten) {
        // Another record at the same address: the row is loaded anew.
        records[0] = RecordAttribute::forRange(dayStart + 7200, dayStart + 7300);
    }
    for (int i = first; i < grown; ++i)
        list.append(&records[size_t(i)]);
    t.line.refreshTimeLineRecord(1, list);
    // A long list may be taken in over several turns of the event loop, so the count is waited
    // for.
    QTRY_COMPARE(t.area()->rowIndex(1).count(), grown);

    // The reference: an index filled in a single step from the final records, in seconds from the
    // start of the day.
    SegmentIndex alone;
    QVector<DaySpan> spans;
    for (const RecordAttribute &record : records)
        spans.append({int(record.startTime() - dayStart), int(record.endTime() - dayStart)});
    alone.assign(spans);
    QCOMPARE(t.area()->rowIndex(1).merged().size(), alone.merged().size());
    QCOMPARE(t.area()->rowIndex(1).lastEnd(), alone.lastEnd());
    QCOMPARE(t.line.hasRecordAt(1, QDateTime(kDay, QTime(2, 0, 30))), alone.recordingAt(7230));
    // 7230 is 02:00:30. The rewritten record covers 7200 to 7300, and the long list covers nearly
    // the whole day; with only a few records nothing lies there.
    QCOMPARE(alone.recordingAt(7230), rewritten || grown > 1000);
    QVERIFY(t.line.hasRecordAt(1, QDateTime::fromSecsSinceEpoch(records.back().startTime())));

    // Cleared (a day paged to), the same list fills the row again.
    emit t.line.resetSearchLogInfo(0);
    QVERIFY(t.area()->rowIndex(1).isEmpty());
    t.line.refreshTimeLineRecord(1, list);
    QTRY_COMPARE(t.area()->rowIndex(1).count(), grown);
    QCOMPARE(t.area()->rowIndex(1).lastEnd(), alone.lastEnd());
}

void TestTimeLine::badInputChangesNothing()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(11, 0))});
    t.load(2, {on(QTime(10, 0), QTime(11, 0))});
    emit t.line.signalRefreshMarkInfo(1, {QDateTime(kDay, QTime(10, 30))});
    // Rows 0 and 37 do not exist, and the null entry below is not a record. None of them may add
    // to a row or change the rows loaded above.
    t.load(0, {on(QTime(14, 0), QTime(15, 0))});
    t.load(37, {on(QTime(14, 0), QTime(15, 0))});
    t.line.refreshTimeLineRecord(3, {nullptr});
    QCOMPARE(t.area()->rowIndex(1).count(), 1);
    QVERIFY(t.area()->rowIndex(3).isEmpty());
    QVERIFY(!t.line.hasRecordAt(1, QDateTime(kDay, QTime(14, 30))));
    const QPointF playPoint = t.area()->playPoint();
    t.line.setPlayPosition(40, QDateTime());
    emit t.line.resetSearchLogInfo(37);
    t.line.selectRow(0);
    t.line.selectRow(99);
    QCOMPARE(t.area()->playPoint(), playPoint);
    QCOMPARE(t.area()->rowIndex(2).count(), 1);

    t.doubleClick(t.at(1, QTime(10, 30)));
    // An empty list clears this row only and sends the play point and the cut handle back to their
    // resting places. The marks of the row stay.
    t.load(1, {});
    QVERIFY(t.area()->rowIndex(1).isEmpty());
    QCOMPARE(t.area()->rowIndex(2).count(), 1);
    QCOMPARE(t.area()->playPoint(), QPointF(0, 0));
    QCOMPARE(t.area()->cutStartPoint(), QPointF(-5, 0));
    QCOMPARE(t.area()->marks().value(1).size(), 1);
}

void TestTimeLine::resetOfAllRowsClearsMarks()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(11, 0))});
    t.load(9, {on(QTime(10, 0), QTime(11, 0))});
    emit t.line.signalRefreshMarkInfo(9, {QDateTime(kDay, QTime(10, 30))});
    // Resetting with 0 clears the marks along with the records, whereas loading an empty list into
    // a row keeps them.
    emit t.line.resetSearchLogInfo(0);
    QVERIFY(!t.area()->hasAnyRow());
    QVERIFY(t.area()->marks().isEmpty());
}

void TestTimeLine::selectRowScrollsByGroupsOfFour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pages");   // -1: the maximum
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("4") << 4 << 0;
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("33") << 33 << 8;
    QTest::newRow("34") << 34 << -1;
    QTest::newRow("36") << 36 << -1;
}

void TestTimeLine::selectRowScrollsByGroupsOfFour()
{
    QFETCH(int, row);
    QFETCH(int, pages);
    TimeLine t;
    QScrollBar *left = t.line.rows()->leftArea()->verticalScrollBar();
    // Selecting a row from code must not be reported outwards; only a press by the operator emits
    // this signal.
    QSignalSpy outwards(&t.line, &YKTimeLineWidget::rowSelected);
    t.line.selectRow(row);
    // The bar is set to the row number plus one page for each full group of four before it: row 8
    // gives 8 + pageStep. From row 34 on it goes to the maximum.
    const int expected = pages < 0 ? left->maximum() : qMin(left->maximum(), row + left->pageStep() * pages);
    QCOMPARE(left->value(), expected);
    QCOMPARE(t.line.rows()->rightArea()->verticalScrollBar()->value(), expected);
    QCOMPARE(t.area()->selectedRow(), row - 1);
    QCOMPARE(t.line.rows()->nameColumn()->selectedRow(), row - 1);
    QCOMPARE(outwards.count(), 0);
}

void TestTimeLine::namePopupWithoutASource()
{
    TimeLine t;
    LeftWindowWidget *names = t.line.rows()->nameColumn();
    // y = 40 lies in the second row, 31 to 61, so the selected row is 1 when counted from 0. The
    // popup shows while the button is held and goes with the release.
    QMouseEvent move(QEvent::MouseMove, QPoint(20, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(names, &move);
    QVERIFY(names->namePopup()->isVisible());
    QCOMPARE(names->namePopup()->text(), QStringLiteral("channel not exists!"));
    QCOMPARE(names->selectedRow(), 1);
    QTest::mouseRelease(names, Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(!names->namePopup()->isVisible());
}

void TestTimeLine::draggingTheRulerPans()
{
    TimeLine t;
    // At level 0 the ruler is as wide as the view and cannot scroll, so the test zooms in first to
    // give the drag room.
    for (int i = 0; i < 10; ++i)
        t.line.zoom_in();
    PlayTimeAxisWidget *axis = t.line.axis();
    QScrollBar *bar = axis->scrollArea()->horizontalScrollBar();
    bar->setValue(5);
    // Sends a single move for each drag. The bar shifts by 2 however long that move is: the 10 px
    // used here still count as one step.
    const auto drag = [axis](int fromX, int toX) {
        QTest::mousePress(axis, Qt::LeftButton, {}, QPoint(fromX, 10));
        QMouseEvent move(QEvent::MouseMove, QPoint(toX, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(axis, &move);
        QTest::mouseRelease(axis, Qt::LeftButton, {}, QPoint(toX, 10));
    };
    // Right: towards earlier times, 2 px a move; never below 0.
    drag(300, 310);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(t.line.rows()->rightArea()->horizontalScrollBar()->value(), 3);
    // From 3 the first of these two drags leads to 1, and the second would lead to -1 but stops at
    // 0.
    drag(300, 310);
    drag(300, 310);
    QCOMPARE(bar->value(), 0);
    drag(310, 300);
    QCOMPARE(bar->value(), 2);
    bar->setValue(bar->maximum());
    drag(310, 300);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestTimeLine::malformedDateKeepsThePickedDate()
{
    TimeLine t;
    t.load(1, {on(QTime(10, 0), QTime(11, 0))});
    t.doubleClick(t.at(1, QTime(10, 30)));
    // Does not follow yyyy-MM-dd, so the current date becomes invalid while the loaded row and the
    // picked point stay.
    t.line.setDateText(QStringLiteral("10.03.2026"));
    QVERIFY(!t.line.currentDate().isValid());
    // The segments keep the day they were clipped to.
    QVERIFY(t.line.hasRecordAt(1, QDateTime(kDay, QTime(10, 30))));
    QDateTime tm(QDate(2020, 1, 1), QTime(3, 4, 5));
    t.line.onSlotGetTimeSelected(tm);
    // With no valid viewed day the date falls back to today, not to the caller's date of 2020; the
    // time still comes from the picked point.
    QCOMPARE(tm.date(), QDate::currentDate());
    QCOMPARE(tm.time(), t.timeAt(t.at(1, QTime(10, 30))).time());
}

QTEST_MAIN(TestTimeLine)
#include "tst_time_line.moc"
