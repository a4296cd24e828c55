/*
 * Checks how an alarm's time text decides whether the alarm falls into an armed part of the week.
 * The text, together with the time of receipt, becomes a day of the week and a minute of the day,
 * and these select one byte of a schedule with 96 quarter-hour slots a day, Monday first. The
 * tests cover the slot edges, the one byte value that arms, positions outside the week, and the
 * fallback to the receipt time when the text cannot be read.
 */
#include "plan/WeekSchedule.h"
#include "plan/PlanRecords.h"

#include <QtTest>

class WeekScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void armedSlotBoundaries_data();
    void armedSlotBoundaries();
    void onlyTheArmedByteArms();
    void alarmMomentFromText_data();
    void alarmMomentFromText();
};

namespace {

// Takes a slot of the whole week, 0 to 671, and arms nothing else, so a positive answer proves
// that exactly this byte was read.
QByteArray scheduleArming(int slot)
{
    QByteArray schedule(kPlanScheduleBytes, '\0');
    schedule[slot] = char(WeekSchedule::kArmed);
    return schedule;
}

// Day 2 and minute 720 occur in no row with readable text, so a wrong fallback to the receipt time
// shows up as a wrong moment.
const QDateTime kReceivedTuesdayNoon(QDate(2024, 1, 2), QTime(12, 0, 0));

} // namespace

void WeekScheduleTest::armedSlotBoundaries_data()
{
    QTest::addColumn<int>("armedSlot");
    QTest::addColumn<QString>("alarmTime");
    QTest::addColumn<bool>("armed");

    const int monday0800 = 8 * 4;         // Monday 08:00-08:15
    const int sunday2345 = 6 * 96 + 95;   // the last slot of the week
    const int monday0000 = 0;
    // 2024-01-01 is a Monday, 2024-01-07 a Sunday.
    QTest::newRow("monday 08:00:00 opens the slot") << monday0800 << "2024-01-01 08:00:00" << true;
    QTest::newRow("monday 08:14:59 still inside") << monday0800 << "2024-01-01 08:14:59" << true;
    // 08:15 is minute 495, and 495 / 15 = 33, one past the armed slot 32. At 08:14 the division
    // still gives 32.
    QTest::newRow("monday 08:15:00 next slot") << monday0800 << "2024-01-01 08:15:00" << false;
    QTest::newRow("monday 07:59:59 slot before") << monday0800 << "2024-01-01 07:59:59" << false;
    QTest::newRow("tuesday same hour") << monday0800 << "2024-01-02 08:05:00" << false;
    QTest::newRow("next monday same hour") << monday0800 << "2024-01-08 08:05:00" << true;
    QTest::newRow("sunday 23:59 last slot armed") << sunday2345 << "2024-01-07 23:59:59" << true;
    // One second after the armed last slot, 671, the week wraps round to slot 0.
    QTest::newRow("monday 00:00 after armed sunday") << sunday2345 << "2024-01-08 00:00:00" << false;
    QTest::newRow("monday 00:00 first slot armed") << monday0000 << "2024-01-08 00:00:00" << true;
    QTest::newRow("sunday 23:59 before armed monday") << monday0000 << "2024-01-07 23:59:59" << false;
}

void WeekScheduleTest::armedSlotBoundaries()
{
    QFETCH(int, armedSlot);
    QFETCH(QString, alarmTime);
    QFETCH(bool, armed);
    const QByteArray schedule = scheduleArming(armedSlot);
    const WeekSchedule::Moment moment = WeekSchedule::alarmMoment(alarmTime, kReceivedTuesdayNoon);
    QCOMPARE(WeekSchedule::isArmed(reinterpret_cast<const uint8_t *>(schedule.constData()), moment), armed);
}

void WeekScheduleTest::onlyTheArmedByteArms()
{
    // The filler is nonzero on purpose: neither 0xFF at minute 0 nor 0x01 at minute 15 may arm, so
    // a test for nonzero would fail here.
    QByteArray schedule(kPlanScheduleBytes, char(0xFF));
    schedule[1] = char(0x01);
    schedule[2] = char(WeekSchedule::kArmed);
    const auto *bytes = reinterpret_cast<const uint8_t *>(schedule.constData());
    QVERIFY(!WeekSchedule::isArmed(bytes, 1, 0));
    QVERIFY(!WeekSchedule::isArmed(bytes, 1, 15));
    QVERIFY(WeekSchedule::isArmed(bytes, 1, 30));
    // Out-of-range moments read nothing beyond the schedule.
    QCOMPARE(WeekSchedule::slotIndex(8, 0), -1);
    QCOMPARE(WeekSchedule::slotIndex(0, 0), -1);
    // Minute 1440 must be refused rather than carried over, as 1440 / 15 = 96 would be Tuesday's
    // first slot.
    QCOMPARE(WeekSchedule::slotIndex(1, 1440), -1);
    // The last valid moment gives 6 * 96 + 1439 / 15 = 576 + 95 = 671.
    QCOMPARE(WeekSchedule::slotIndex(7, 1439), 671);
    QVERIFY(!WeekSchedule::isArmed(bytes, 1, -1));
}

void WeekScheduleTest::alarmMomentFromText_data()
{
    QTest::addColumn<QString>("alarmTime");
    QTest::addColumn<int>("dayOfWeek");
    QTest::addColumn<int>("minuteOfDay");

    // Seconds are dropped, not rounded: 13:07:59 stays minute 787.
    QTest::newRow("well formed") << "2024-01-03 13:07:59" << 3 << 13 * 60 + 7;
    QTest::newRow("trailing text ignored") << "2024-01-06 00:14:00.123" << 6 << 14;
    QTest::newRow("empty uses receipt") << "" << 2 << 12 * 60;
    // This text has 19 characters, as many as a well-formed time, so its length alone cannot give
    // it away.
    QTest::newRow("garbage uses receipt") << "not a time at all!!" << 2 << 12 * 60;
    // The fallback is for the whole moment. The date here is a valid Wednesday, yet the day
    // expected is the receipt's Tuesday, not a mix of both.
    QTest::newRow("bad time uses receipt") << "2024-01-03 25:61:00" << 2 << 12 * 60;
    QTest::newRow("bad date uses receipt") << "2024-13-40 08:00:00" << 2 << 12 * 60;
    QTest::newRow("short text uses receipt") << "2024-01-03 08:00" << 2 << 12 * 60;
}

void WeekScheduleTest::alarmMomentFromText()
{
    QFETCH(QString, alarmTime);
    QFETCH(int, dayOfWeek);
    QFETCH(int, minuteOfDay);
    const WeekSchedule::Moment moment = WeekSchedule::alarmMoment(alarmTime, kReceivedTuesdayNoon);
    QCOMPARE(moment.dayOfWeek, dayOfWeek);
    QCOMPARE(moment.minuteOfDay, minuteOfDay);
}

// The guiless main creates only a QCoreApplication, which is enough because no widget is used
// here.
QTEST_GUILESS_MAIN(WeekScheduleTest)
#include "tst_week_schedule.moc"
