/*
 * Checks the rules for arming a day in 96 slots of 15 minutes, from a pixel on the bar to the
 * stored bytes and the clock times shown for them. A pixel becomes a slot, the slot goes to an
 * Editor as a press or drag, and the resulting states are compared with runs built by armedRuns.
 * The later tests convert between day bytes, one per slot, and lists of start and end times. No
 * state is shared between tests, since each builds its own editor or day.
 */
#include "plan/ArmPeriods.h"
#include "plan/DaySlots.h"

#include <QtTest>

using DaySlots::Editor;

// QTest::addColumn and QFETCH pass the list through Qt's meta-type system, so the type is declared
// before the data methods use it.
Q_DECLARE_METATYPE(QList<ArmPeriods::Period>)

class DaySlotsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a test once per row of the slot with the same name plus _data, so the two must
    // be renamed together.
    void slotUnderPress_data();
    void slotUnderPress();
    void dragArmsBetweenPressAndPointer();
    void dragLeftOfPressChangesNothing();
    void seventhPeriodRefused_data();
    void seventhPeriodRefused();
    void onlyArmedByteReadsArmed();
    void periodsOfDay_data();
    void periodsOfDay();
    void periodsToDay_data();
    void periodsToDay();
    void reversedPeriodFound();
};

namespace {

// Each run is half-open: {10, 12} arms slots 10 and 11. An end of 96 therefore reaches the last
// slot, 95, and no run may end beyond that.
DaySlots::States armedRuns(const QList<QPair<int, int>> &runs)
{
    DaySlots::States states{};
    for (const auto &run : runs) {
        for (int slot = run.first; slot < run.second; ++slot)
            states[slot] = true;
    }
    return states;
}

// Six short periods: 0-1, 10-11, 20-21, 30-31, 40-41, 50-51.
DaySlots::States sixPeriods()
{
    return armedRuns({{0, 2}, {10, 12}, {20, 22}, {30, 32}, {40, 42}, {50, 52}});
}

QByteArray dayBytes(const DaySlots::States &states)
{
    return DaySlots::toBytes(states);
}

} // namespace

void DaySlotsTest::slotUnderPress_data()
{
    QTest::addColumn<int>("backWidth");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("slot");

    QTest::newRow("96 px, first pixel") << 96 << 0 << 0;
    QTest::newRow("96 px, last slot") << 96 << 95 << 95;
    QTest::newRow("194 px, 2 px slots, x 21") << 194 << 21 << 10;
    // At 2 px a slot the bar uses pixels 0 to 191. Pixel 193 would give 193 / 2 = 96, one past the
    // end, so 95 is expected.
    QTest::newRow("194 px, two pixels right of slot 95") << 194 << 193 << 95;
    // 84 / 96 is 0 in whole pixels. The width is expected to be 1 instead, which makes the slot
    // equal to x.
    QTest::newRow("84 px is narrower than a pixel a slot") << 84 << 83 << 83;
    QTest::newRow("0 px") << 0 << 5 << 5;
    QTest::newRow("left of the bar") << 194 << -3 << 0;
    QTest::newRow("far right of the bar") << 194 << 5000 << 95;
}

void DaySlotsTest::slotUnderPress()
{
    QFETCH(int, backWidth);
    QFETCH(int, x);
    QFETCH(int, slot);
    const int width = DaySlots::slotWidth(backWidth);
    QVERIFY(width >= 1);
    QCOMPARE(DaySlots::slotAt(x, width), slot);

    // Pressing there changes that slot and no other.
    Editor editor(DaySlots::States{});
    QCOMPARE(editor.press(DaySlots::slotAt(x, width)), Editor::Result::Changed);
    DaySlots::States expected{};
    expected[slot] = true;
    QVERIFY(editor.states() == expected);
}

void DaySlotsTest::dragArmsBetweenPressAndPointer()
{
    Editor editor(DaySlots::States{});
    editor.press(10);
    editor.dragTo(20);
    // The slot under the pointer is left out: a press at 10 and a drag to 20 arm 10 to 19.
    QVERIFY(editor.states() == armedRuns({{10, 20}}));
    // Slot 20 follows only when the pointer moves on into slot 21.
    editor.dragTo(21);
    QVERIFY(editor.states() == armedRuns({{10, 21}}));
    // Past the bar's end the drag stops at the last slot.
    editor.dragTo(500);
    // The pointer counts as being on slot 95, and because that slot is itself left out, the arming
    // ends at 94.
    QVERIFY(editor.states() == armedRuns({{10, 95}}));
    editor.release();
    QCOMPARE(editor.dragTo(60), Editor::Result::Unchanged);

    // Clearing mode: pressing an armed slot clears it and the drag clears on.
    Editor clearing;
    // An Editor built without states starts with all 96 slots armed, so this press clears. Slots
    // 40 to 44 go clear and 45, under the pointer, stays armed.
    clearing.press(40);
    clearing.dragTo(45);
    QVERIFY(clearing.states() == armedRuns({{0, 40}, {45, 96}}));
}

void DaySlotsTest::dragLeftOfPressChangesNothing()
{
    Editor editor(DaySlots::States{});
    editor.press(30);
    QCOMPARE(editor.dragTo(5), Editor::Result::Unchanged);
    QVERIFY(editor.states() == armedRuns({{30, 31}}));
}

void DaySlotsTest::seventhPeriodRefused_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("refused");

    QTest::newRow("clear slot touching no period") << 70 << true;
    // Slot 12 lengthens the period 10-11 to 10-12, so the count stays at six.
    QTest::newRow("clear slot next to a period") << 12 << false;
    // Pressing slot 11 clears it and shortens 10-11 to slot 10 alone, again leaving six.
    QTest::newRow("armed slot at a period's end") << 11 << false;
}

void DaySlotsTest::seventhPeriodRefused()
{
    QFETCH(int, slot);
    QFETCH(bool, refused);
    Editor editor(sixPeriods());
    const DaySlots::States before = editor.states();
    QCOMPARE(editor.press(slot) == Editor::Result::Refused, refused);
    // One flag serves both checks: a refused press leaves the states as they were, an accepted one
    // must alter them.
    QCOMPARE(editor.states() == before, refused);
    QVERIFY(DaySlots::periodCount(editor.states()) <= DaySlots::kMaxPeriods);

    // Clearing the middle of a long period would split it into a seventh.
    Editor splitting(armedRuns({{0, 2}, {10, 12}, {20, 22}, {30, 32}, {40, 42}, {50, 60}}));
    // Slot 55 lies inside 50-59. Clearing it would leave 50-54 and 56-59, seven periods in all.
    QCOMPARE(splitting.press(55), Editor::Result::Refused);
    QCOMPARE(DaySlots::periodCount(splitting.states()), 6);

    // A drag that would open a seventh stops at the refusal.
    Editor dragging(armedRuns({{0, 2}, {10, 12}, {20, 22}, {30, 32}, {40, 42}}));
    // Five periods exist at first. This press opens the sixth and the drag only lengthens it, so
    // the press at 80 is the first to ask for a seventh.
    dragging.press(60);
    dragging.dragTo(65);
    QCOMPARE(dragging.press(80), Editor::Result::Refused);
}

void DaySlotsTest::onlyArmedByteReadsArmed()
{
    QByteArray day(DaySlots::kSlots, char(0xAF));
    day[0] = char(0x7F);
    day[1] = char(0xFF);
    day[2] = char(0x01);
    const QByteArray written = DaySlots::toBytes(DaySlots::fromBytes(day));
    // Bytes other than 0xAF read as clear even when they are not zero, and clear slots are written
    // back as zero.
    QCOMPARE(written.mid(0, 3), QByteArray(3, '\0'));
    QCOMPARE(uchar(written.at(3)), uchar(0xAF));
    QCOMPARE(written.size(), DaySlots::kSlots);
}

void DaySlotsTest::periodsOfDay_data()
{
    QTest::addColumn<QByteArray>("day");
    QTest::addColumn<QList<ArmPeriods::Period>>("periods");

    // A slot number times 15 minutes gives the time: 32 is 08:00 and 48 is 12:00. Slot end 96
    // would be 24:00, which QTime cannot hold, so 23:59 stands for midnight.
    QTest::newRow("08:00-12:00 and until midnight")
        << dayBytes(armedRuns({{32, 48}, {56, 96}}))
        << QList<ArmPeriods::Period>{{QTime(8, 0), QTime(12, 0)}, {QTime(14, 0), QTime(23, 59)}};
    QTest::newRow("until 23:45") << dayBytes(armedRuns({{0, 95}}))
                                 << QList<ArmPeriods::Period>{{QTime(0, 0), QTime(23, 45)}};
    QTest::newRow("nothing armed") << dayBytes(DaySlots::States{}) << QList<ArmPeriods::Period>{};
    // The run at slot 12, 03:00-03:15, is dropped. Such a day cannot be rebuilt from its six
    // periods, so periodsOfDay skips the way back for it.
    QTest::newRow("seventh period not shown")
        << dayBytes(armedRuns({{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}}))
        << QList<ArmPeriods::Period>{{QTime(0, 0), QTime(0, 15)},  {QTime(0, 30), QTime(0, 45)},
                                     {QTime(1, 0), QTime(1, 15)},  {QTime(1, 30), QTime(1, 45)},
                                     {QTime(2, 0), QTime(2, 15)},  {QTime(2, 30), QTime(2, 45)}};
}

void DaySlotsTest::periodsOfDay()
{
    QFETCH(QByteArray, day);
    QFETCH(QList<ArmPeriods::Period>, periods);
    QCOMPARE(ArmPeriods::periodsOfDay(day), periods);
    // Up to six periods, the day comes back unchanged.
    if (DaySlots::periodCount(DaySlots::fromBytes(day)) <= ArmPeriods::kMaxPeriods)
        QCOMPARE(ArmPeriods::dayOfPeriods(periods), day);
}

void DaySlotsTest::periodsToDay_data()
{
    QTest::addColumn<QList<ArmPeriods::Period>>("periods");
    QTest::addColumn<QByteArray>("day");

    // Start and end both round down to a slot: 08:10 gives 32 and 08:20 gives 33, the first slot
    // not armed.
    QTest::newRow("08:10-08:20 arms slot 32")
        << QList<ArmPeriods::Period>{{QTime(8, 10), QTime(8, 20)}} << dayBytes(armedRuns({{32, 33}}));
    // 08:14 rounds down to slot 32, the same as the start, so the run is empty.
    QTest::newRow("08:00-08:14 arms nothing")
        << QList<ArmPeriods::Period>{{QTime(8, 0), QTime(8, 14)}} << dayBytes(DaySlots::States{});
    QTest::newRow("23:45 stops before the last slot")
        << QList<ArmPeriods::Period>{{QTime(23, 0), QTime(23, 45)}} << dayBytes(armedRuns({{92, 95}}));
    // Rounding down would turn 23:59 into slot 95 and lose the last quarter hour; it counts as 96
    // instead.
    QTest::newRow("23:59 reaches midnight")
        << QList<ArmPeriods::Period>{{QTime(23, 0), QTime(23, 59)}} << dayBytes(armedRuns({{92, 96}}));
    QTest::newRow("all rows 00:00-00:00")
        << QVector<ArmPeriods::Period>(6, {QTime(0, 0), QTime(0, 0)}).toList() << dayBytes(DaySlots::States{});
    QTest::newRow("overlaps overlap")
        << QList<ArmPeriods::Period>{{QTime(1, 0), QTime(3, 0)}, {QTime(2, 0), QTime(4, 0)}}
        << dayBytes(armedRuns({{4, 16}}));
}

void DaySlotsTest::periodsToDay()
{
    QFETCH(QList<ArmPeriods::Period>, periods);
    QFETCH(QByteArray, day);
    QCOMPARE(ArmPeriods::dayOfPeriods(periods), day);
}

void DaySlotsTest::reversedPeriodFound()
{
    QList<ArmPeriods::Period> periods = QVector<ArmPeriods::Period>(6, {QTime(0, 0), QTime(0, 0)}).toList();
    // Equal start and end times do not count as reversed, so unused 00:00-00:00 rows pass.
    QCOMPARE(ArmPeriods::firstReversedPeriod(periods), -1);
    periods[2] = {QTime(10, 0), QTime(9, 0)};
    periods[4] = {QTime(11, 0), QTime(10, 0)};
    // Rows 2 and 4 are both reversed, and the lower index is the one reported.
    QCOMPARE(ArmPeriods::firstReversedPeriod(periods), 2);
}

QTEST_APPLESS_MAIN(DaySlotsTest)
#include "tst_day_slots.moc"
