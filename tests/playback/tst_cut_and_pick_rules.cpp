// The playback page's cut mode and picked times as plain rules.

#include "playback/PickedPlayTime.h"
#include "playback/PlaybackCutMode.h"
#include "records/SharedRecords.h"

#include <QtTest>

// Checks the rules behind the playback page's cut mode and picked play time by calling them
// directly, with no window or recorder involved. Most tests are table driven: a data slot lists
// the cases and the slot of the same name runs once per row. The cut tests follow a span through
// its life, from the press that switches the mode, through moving the span to the shown day, to
// trimming it to what was recorded. The play time tests check where playback starts and which
// positions may be shown.
Q_DECLARE_METATYPE(PlaybackCutMode::Press)

class TestCutAndPickRules : public QObject
{
    Q_OBJECT

private slots:
    void cutPress_data();
    void cutPress();
    void cutSpan_data();
    void cutSpan();
    void cutSpanEndsAtItsRecording_data();
    void cutSpanEndsAtItsRecording();
    void startTime_data();
    void startTime();
    void startBlockRunsToTheEndOfItsDay();
    void pickKeepsThePlayLine();
    void playPosition_data();
    void playPosition();
};

namespace {

// One whole case in a single table column, so the test body fetches one value instead of six.
struct CutPressRow
{
    bool onBefore;
    int window;
    int hwnd;
    // Zero and -1 both refuse a press; -1 is the count of a window with no binding.
    int records;
    PlaybackCutMode::Press press;
    bool onAfter;
};

// The two days differ on purpose: a result that kept the date of its input instead of the shown
// day fails the comparison.
const QDate kShownDay(2024, 5, 3);
const QDate kOtherDay(2020, 1, 1);

} // namespace

// Must stand at global scope, after the full struct, because QTest::addColumn needs the type
// registered and the macro specializes a Qt template.
Q_DECLARE_METATYPE(CutPressRow)

void TestCutAndPickRules::cutPress_data()
{
    using Press = PlaybackCutMode::Press;
    QTest::addColumn<CutPressRow>("row");
    // Each of the first four rows spoils one argument and leaves the others good, so each
    // condition is shown to refuse by itself.
    QTest::newRow("no window") << CutPressRow{false, 0, 5, 3, Press::Refused, false};
    QTest::newRow("no handle") << CutPressRow{false, 1, 0, 3, Press::Refused, false};
    QTest::newRow("no records") << CutPressRow{false, 1, 5, 0, Press::Refused, false};
    QTest::newRow("unbound window") << CutPressRow{false, 1, 5, -1, Press::Refused, false};
    QTest::newRow("records: on") << CutPressRow{false, 2, 5, 1, Press::Started, true};
    // The test switches the mode on through window 1, so this press on window 2 also shows that
    // ending does not depend on the window it began in.
    QTest::newRow("records again: off") << CutPressRow{true, 2, 5, 1, Press::Ended, false};
    // The refusal is decided before the toggle: a press without records cannot be used to leave
    // the mode.
    QTest::newRow("refused while on stays on") << CutPressRow{true, 2, 5, 0, Press::Refused, true};
}

void TestCutAndPickRules::cutPress()
{
    QFETCH(CutPressRow, row);
    PlaybackCutMode mode;
    // The mode is brought on through press itself, with the smallest arguments that are accepted.
    if (row.onBefore)
        QCOMPARE(mode.press(1, 1, 1), PlaybackCutMode::Press::Started);
    QCOMPARE(mode.press(row.window, row.hwnd, row.records), row.press);
    QCOMPARE(mode.isOn(), row.onAfter);
    // Runs after rows that left the mode on and rows that left it off, so end() must work from
    // both.
    mode.end();
    QVERIFY(!mode.isOn());
}

void TestCutAndPickRules::cutSpan_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::newRow("forward, dated elsewhere")
        << QDateTime(kOtherDay, QTime(10, 0)) << QDateTime(kOtherDay, QTime(10, 5)) << true << QTime(10, 0) << QTime(10, 5);
    // The start is dated a day after the end, yet 9:00 to 9:30 is valid, since only the times of
    // day are compared.
    QTest::newRow("dates do not count")
        << QDateTime(kOtherDay.addDays(1), QTime(9, 0)) << QDateTime(kOtherDay, QTime(9, 30)) << true << QTime(9, 0)
        << QTime(9, 30);
    QTest::newRow("from midnight") << QDateTime(kShownDay, QTime(0, 0)) << QDateTime(kShownDay, QTime(0, 1)) << true
                                   << QTime(0, 0) << QTime(0, 1);
    // Invalid rows carry null times as fillers; the test returns before it reads them.
    QTest::newRow("reversed") << QDateTime(kOtherDay, QTime(10, 5)) << QDateTime(kOtherDay, QTime(10, 0)) << false
                              << QTime() << QTime();
    // A span needs some length: an end equal to the start is refused like a reversed one.
    QTest::newRow("empty") << QDateTime(kOtherDay, QTime(10, 0)) << QDateTime(kOtherDay, QTime(10, 0)) << false << QTime()
                           << QTime();
    QTest::newRow("no start") << QDateTime() << QDateTime(kOtherDay, QTime(10, 0)) << false << QTime() << QTime();
    QTest::newRow("no end") << QDateTime(kOtherDay, QTime(10, 0)) << QDateTime() << false << QTime() << QTime();
}

void TestCutAndPickRules::cutSpan()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(bool, valid);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    // Both ends land on the shown day whatever dates they came with.
    const PlaybackCutMode::Span span = PlaybackCutMode::spanOnDay(kShownDay, from, to);
    QCOMPARE(span.isValid(), valid);
    if (!valid)
        return;
    QCOMPARE(span.start, QDateTime(kShownDay, start));
    QCOMPARE(span.end, QDateTime(kShownDay, end));
}

namespace {
using Minutes = QPair<int, int>;
using MinuteSpans = QList<Minutes>;
} // namespace

void TestCutAndPickRules::cutSpanEndsAtItsRecording_data()
{
    // Minutes of one hour: the span cut, the recordings the window holds, the
    // span a download of it gets (start equal to end: none).
    QTest::addColumn<Minutes>("cut");
    QTest::addColumn<MinuteSpans>("recordings");
    QTest::addColumn<Minutes>("download");
    using Spans = MinuteSpans;
    QTest::newRow("recorded past its end") << qMakePair(10, 20) << Spans{{0, 30}} << qMakePair(10, 20);
    QTest::newRow("recorded to its end") << qMakePair(10, 20) << Spans{{0, 20}} << qMakePair(10, 20);
    QTest::newRow("recording ends inside") << qMakePair(10, 40) << Spans{{0, 25}} << qMakePair(10, 25);
    // The cut 10-40 meets 0-15 and 18-33, so it ends at 33. The gap from 15 to 18 stays inside the
    // span, and 45-50 begins too late to count.
    QTest::newRow("the later recording counts") << qMakePair(10, 40) << Spans{{0, 15}, {18, 33}, {45, 50}}
                                                << qMakePair(10, 33);
    QTest::newRow("recording starts inside") << qMakePair(10, 40) << Spans{{30, 45}} << qMakePair(30, 40);
    QTest::newRow("recording starts and ends inside") << qMakePair(10, 40) << Spans{{30, 35}} << qMakePair(30, 35);
    // The recordings are listed out of order: the earliest start, 15, and the latest end, 28, are
    // taken wherever they stand in the list.
    QTest::newRow("the earlier recording counts") << qMakePair(10, 40) << Spans{{25, 28}, {15, 20}}
                                                  << qMakePair(15, 28);
    QTest::newRow("no recording meets it") << qMakePair(40, 50) << Spans{{0, 30}} << qMakePair(0, 0);
    // Touching at minute 30 is not overlap, so nothing is left to download.
    QTest::newRow("recording ends at its start") << qMakePair(30, 50) << Spans{{0, 30}} << qMakePair(0, 0);
    // Nothing to tell by: the window's records went with their device.
    QTest::newRow("no records") << qMakePair(10, 20) << Spans{} << qMakePair(10, 20);
}

void TestCutAndPickRules::cutSpanEndsAtItsRecording()
{
    QFETCH(Minutes, cut);
    QFETCH(MinuteSpans, recordings);
    QFETCH(Minutes, download);
    const QDateTime hour(kShownDay, QTime(14, 0));
    const auto at = [&hour](int minutes) { return hour.addSecs(minutes * 60); };
    std::vector<RecordAttribute> held;
    for (const auto &recording : recordings)
        held.push_back(RecordAttribute::forRange(at(recording.first).toSecsSinceEpoch(),
                                                 at(recording.second).toSecsSinceEpoch()));
    // Pointers are taken only once the vector is filled, because push_back may move its elements.
    // The vector owns the records and must outlive this list.
    QList<RecordAttribute *> records;
    for (RecordAttribute &record : held)
        records.append(&record);
    const PlaybackCutMode::Span span =
        PlaybackCutMode::recordedPart({at(cut.first), at(cut.second)}, records);
    // Equal minutes are the table's mark for no span at all.
    if (download.first == download.second) {
        QVERIFY(!span.isValid());
        return;
    }
    QCOMPARE(span.start, at(download.first));
    QCOMPARE(span.end, at(download.second));
}

void TestCutAndPickRules::startTime_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QTime>("start");
    QTest::newRow("picked on another day") << QDateTime(kOtherDay, QTime(19, 45, 12)) << QTime(19, 45, 12);
    QTest::newRow("picked on the day") << QDateTime(kShownDay, QTime(20, 13)) << QTime(20, 13);
    QTest::newRow("picked at midnight") << QDateTime(kOtherDay, QTime(0, 0)) << QTime(0, 0);
    // Without a picked time the day plays from its midnight, the same result as picking 0:00.
    QTest::newRow("nothing picked") << QDateTime() << QTime(0, 0);
}

void TestCutAndPickRules::startTime()
{
    QFETCH(QDateTime, from);
    QFETCH(QTime, start);
    PickedPlayTime picked;
    // startOn both returns the start and remembers it, which playFrom reads back on the next line.
    QCOMPARE(picked.startOn(kShownDay, from), QDateTime(kShownDay, start));
    QCOMPARE(picked.playFrom(), QDateTime(kShownDay, start));
}

void TestCutAndPickRules::startBlockRunsToTheEndOfItsDay()
{
    const QDateTime from(kShownDay, QTime(19, 45, 12));
    const RecordAttribute block = PickedPlayTime::startBlock(from);
    QCOMPARE(block.startTime(), from.toSecsSinceEpoch());
    // The block ends on the last whole second of the day, not on the next midnight, so it stays
    // within one date.
    QCOMPARE(block.endTime(), QDateTime(kShownDay, QTime(23, 59, 59)).toSecsSinceEpoch());
}

void TestCutAndPickRules::pickKeepsThePlayLine()
{
    PickedPlayTime picked;
    QVERIFY(!picked.isPicked());
    const QDateTime at(kOtherDay, QTime(8, 0));
    picked.pick(at);
    QVERIFY(picked.isPicked());
    QCOMPARE(picked.playFrom(), at);
    // A start afterwards changes the time played from, not the pick.
    picked.startOn(kShownDay, QDateTime());
    QVERIFY(picked.isPicked());
    // The null time given to startOn means midnight of the shown day, which replaces the 8:00 of
    // the pick.
    QCOMPARE(picked.playFrom(), QDateTime(kShownDay, QTime(0, 0)));
}

void TestCutAndPickRules::playPosition_data()
{
    QTest::addColumn<QDateTime>("picked");
    QTest::addColumn<bool>("shows");
    // With no pick there is nothing to hold a position back.
    QTest::newRow("nothing picked") << QDateTime() << true;
    QTest::newRow("picked that day") << QDateTime(kShownDay, QTime(1, 0)) << true;
    // The position tested is noon of the shown day: a pick at 1:00 that day lets it show, one at
    // 23:00 the day before does not.
    QTest::newRow("picked the day before") << QDateTime(kShownDay.addDays(-1), QTime(23, 0)) << false;
}

void TestCutAndPickRules::playPosition()
{
    QFETCH(QDateTime, picked);
    QFETCH(bool, shows);
    QCOMPARE(PickedPlayTime::showsPosition(QDateTime(kShownDay, QTime(12, 0)), picked), shows);
}

// Runs on a QCoreApplication, so no test here may create a widget. The moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCutAndPickRules)
#include "tst_cut_and_pick_rules.moc"
