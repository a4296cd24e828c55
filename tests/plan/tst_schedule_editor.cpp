// The week schedule editor and the period editor as the wizard's third step uses them.

#include "plan/DaySlots.h"
#include "plan/DisarmSetBar.h"
#include "plan/DisarmSetBarBack.h"
#include "plan/DisarmSetWidget.h"
#include "plan/EnableRatingWidget.h"
#include "plan/SelectTimeWidget.h"
#include "plan_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

// The tests work on days of 96 quarter-hour slots. Each test body creates its EngineFolder before
// the widgets, so the widgets are destroyed first.
class ScheduleEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void pressChangesSlotUnderPointer_data();
    void pressChangesSlotUnderPointer();
    void dragArmsUpToThePointersSlot();
    void seventhPeriodIsRefusedWithMessage();
    void storedScheduleLoadsAndOddBytesSaveClear();
    void periodEditorRoundTrip_data();
    void periodEditorRoundTrip();
    void reversedPeriodGivesMessageAndNoResult();
    void untouchedStepStoresDefaults();
    void modifiedPlanShowsItsLevel();
};

namespace {

void press(QWidget *widget, int x)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(x, widget->height() / 2));
}

// The event names no button as its cause but lists the left one as held, which is how Qt describes
// a move during a drag. sendEvent delivers it at once, so the widget has handled it on return.
void dragTo(QWidget *widget, int x)
{
    QMouseEvent move(QEvent::MouseMove, QPoint(x, widget->height() / 2), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Builds the stored bytes of one day from half-open slot runs: {32, 48} arms slots 32 to 47, which
// is 08:00 up to 12:00. Runs must stay within 0 to 96, as the index is not checked.
QByteArray dayWith(const QList<QPair<int, int>> &runs)
{
    DaySlots::States states{};
    for (const auto &run : runs) {
        for (int slot = run.first; slot < run.second; ++slot)
            states[slot] = true;
    }
    return DaySlots::toBytes(states);
}

} // namespace

void ScheduleEditorTest::pressChangesSlotUnderPointer_data()
{
    QTest::addColumn<int>("backWidth");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("slot");

    // The rows follow from whole pixels per slot. 194 / 96 gives 2, so x 21 is slot 10 and x 191
    // is slot 95. The 96 slots end at pixel 192, and x 193 must still count as slot 95. 300 / 96
    // gives 3.
    QTest::newRow("2 px slots, x 21") << 194 << 21 << 10;
    QTest::newRow("2 px slots, last slot's second pixel") << 194 << 191 << 95;
    QTest::newRow("2 px slots, right of the last slot") << 194 << 193 << 95;
    QTest::newRow("84 px asked, one pixel a slot given") << 84 << 50 << 50;
    QTest::newRow("3 px slots, first pixel") << 300 << 0 << 0;
}

void ScheduleEditorTest::pressChangesSlotUnderPointer()
{
    QFETCH(int, backWidth);
    QFETCH(int, x);
    QFETCH(int, slot);
    EngineFolder engine;
    DisarmSetBarBack back;
    back.resize(backWidth, 30);
    back.show();
    // For the row that asks for 84 pixels this shows that the widget kept room for one pixel a
    // slot, without which x 50 could not mean slot 50.
    QVERIFY(back.width() >= DaySlots::kSlots);
    press(&back, x);
    QTest::mouseRelease(&back, Qt::LeftButton, Qt::NoModifier, QPoint(x, 15));
    // The bar starts with the whole day armed, so a press and release at one place must clear
    // exactly the slot under the pointer.
    DaySlots::States expected = DaySlots::Editor::allArmed();
    expected[slot] = false;
    QVERIFY(back.getSlots() == expected);
}

void ScheduleEditorTest::dragArmsUpToThePointersSlot()
{
    EngineFolder engine;
    DisarmSetBar bar;
    // The day starts clear, so slots found armed at the end can only come from the drag.
    bar.setDayTime(QByteArray(96, '\0'));
    bar.back()->resize(194, 30);
    bar.show();
    // The slot width is read after show, and the positions are multiples of it, so the test holds
    // whatever width the bar ends up with.
    const int w = bar.back()->slotWidth();
    QVERIFY(w >= 1);
    QSignalSpy released(bar.back(), &DisarmSetBarBack::signalMouseRealse);
    press(bar.back(), 10 * w);
    dragTo(bar.back(), 20 * w);
    QTest::mouseRelease(bar.back(), Qt::LeftButton, Qt::NoModifier, QPoint(20 * w, 15));
    QCOMPARE(released.count(), 1);
    // The slot under the pointer at the end is not included: dragging from slot 10 to slot 20 arms
    // 10 to 19.
    QCOMPARE(DaySlots::toBytes(bar.daySlots()), dayWith({{10, 20}}));
}

void ScheduleEditorTest::seventhPeriodIsRefusedWithMessage()
{
    EngineFolder engine;
    BoxAnswerer answerer;
    DisarmSetBar bar;
    // Six separate runs are the most a day may hold. Slot 70 touches none of them, so arming it
    // would make a seventh, while a press beside a run would only lengthen that run.
    const QByteArray six = dayWith({{0, 2}, {10, 12}, {20, 22}, {30, 32}, {40, 42}, {50, 52}});
    bar.setDayTime(six);
    // At 98 pixels a slot is one pixel wide, so x 70 is slot 70.
    bar.back()->resize(98, 30);
    bar.show();
    press(bar.back(), 70);
    QTest::mouseRelease(bar.back(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 15));
    QCOMPARE(answerer.texts, QStringList{"It has reached the threshold!"});
    // The refused press must leave the day as it was, not just show the message.
    QCOMPARE(DaySlots::toBytes(bar.daySlots()), six);
}

void ScheduleEditorTest::storedScheduleLoadsAndOddBytesSaveClear()
{
    EngineFolder engine;
    QByteArray stored(kPlanScheduleBytes, char(0xAF));
    stored[0] = char(0x7F);                 // Monday 00:00
    stored[6 * 96 + 95] = char(0x00);       // Sunday 23:45
    stored[3 * 96 + 40] = char(0xFF);       // Thursday 10:00
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(stored.constData()));
    // The schedule and the edit mode are set before the editor is constructed, because the test
    // makes no later call to load them.
    engine.engine()->SetEditMode(EventPlanManage::EditModify);

    DisarmSetWidget editor;
    // Sunday's bar stands on top, Monday's at the bottom.
    QCOMPARE(editor.layout()->itemAt(0)->widget(), editor.bar(7));
    QCOMPARE(editor.layout()->itemAt(6)->widget(), editor.bar(1));
    // Bars are numbered from 1 for Monday while the bytes count from 0, so slot 95 of bar 7 is
    // byte 6 * 96 + 95 = 671.
    QVERIFY(!editor.bar(7)->daySlots()[95]);

    QByteArray expected = stored;
    // Bytes 0 and 3 * 96 + 40 = 328 held neither the armed nor the clear value. They load as clear
    // and are written back as zero, so saving normalises them; byte 671 was zero already.
    expected[0] = '\0';
    expected[3 * 96 + 40] = '\0';
    QCOMPARE(editor.saveSchedule(), expected);
    // saveSchedule both returns the bytes and stores them in the plan, so the stored copy is read
    // back separately.
    QByteArray buffer(kPlanScheduleBytes, '\0');
    EventPlanManage::GetCurrentTime(reinterpret_cast<uint8_t *>(buffer.data()));
    QCOMPARE(buffer, expected);
}

void ScheduleEditorTest::periodEditorRoundTrip_data()
{
    QTest::addColumn<QByteArray>("day");
    QTest::addColumn<QStringList>("rows");

    // QTime has no 24:00, so a run ending at slot 96 is shown as 23:59 and must come back as 96. A
    // run ending at slot 95 ends at 95 * 15 = 1425 minutes and stays 23:45.
    QTest::newRow("08:00-12:00 and 14:00-24:00") << dayWith({{32, 48}, {56, 96}})
                                                 << QStringList{"08:00-12:00", "14:00-23:59"};
    QTest::newRow("armed until 23:45") << dayWith({{0, 95}}) << QStringList{"00:00-23:45"};
    QTest::newRow("nothing armed") << dayWith({}) << QStringList{};
}

void ScheduleEditorTest::periodEditorRoundTrip()
{
    QFETCH(QByteArray, day);
    QFETCH(QStringList, rows);
    EngineFolder engine;
    DisarmSetWidget editor;
    const int tuesday = 2;
    editor.bar(tuesday)->setDayTime(day);
    // The click opens the period editor on the bar's present slots, so the day has to be set
    // before it.
    editor.bar(tuesday)->settingButton()->click();
    SelectTimeWidget *periods = editor.periodEditor();
    QVERIFY(periods);
    QVERIFY(periods->dayBox(tuesday)->isChecked());
    QStringList shown;
    for (int row = 0; row < 6; ++row) {
        const QString text = periods->startEdit(row)->time().toString("HH:mm") + "-"
                             + periods->endEdit(row)->time().toString("HH:mm");
        // A row reading 00:00-00:00 is an unused period and is left out of the comparison.
        if (text != "00:00-00:00")
            shown << text;
    }
    QCOMPARE(shown, rows);

    // Copy the day to Saturday too; Monday keeps its own.
    periods->dayBox(6)->setChecked(true);
    // Monday is changed while the period editor is open, which shows that confirming writes to the
    // ticked days only.
    editor.bar(1)->setDayTime(dayWith({{4, 8}}));
    periods->okButton()->click();
    // QTRY_VERIFY keeps processing events while it waits, so the editor need not be gone the
    // moment the click returns.
    QTRY_VERIFY(!editor.periodEditor());
    QCOMPARE(DaySlots::toBytes(editor.bar(tuesday)->daySlots()), day);
    QCOMPARE(DaySlots::toBytes(editor.bar(6)->daySlots()), day);
    QCOMPARE(DaySlots::toBytes(editor.bar(1)->daySlots()), dayWith({{4, 8}}));
}

void ScheduleEditorTest::reversedPeriodGivesMessageAndNoResult()
{
    EngineFolder engine;
    BoxAnswerer answerer;
    SelectTimeWidget periods;
    periods.setCurrentDay(3);
    // The single run fills row 0 with 08:00-12:00, leaving row 2 free for the reversed period. The
    // message counts rows from 1, hence "Period 3".
    periods.setTime(dayWith({{32, 48}}));
    periods.startEdit(2)->setTime(QTime(10, 0));
    periods.endEdit(2)->setTime(QTime(9, 0));
    QSignalSpy result(&periods, &SelectTimeWidget::signalSelectWeekTime);
    QCOMPARE(periods.applyPeriods(), -1);
    QCOMPARE(answerer.texts, QStringList{"Period 3,Begin time must less than end time!"});
    QCOMPARE(result.count(), 0);
    // After the refusal the editor keeps its entries, so the operator can correct the one wrong
    // row.
    QCOMPARE(periods.startEdit(0)->time(), QTime(8, 0));

    // Cancel closes without a result.
    periods.show();
    // The Cancel button is found by being the last QPushButton among the children; a push button
    // added after it would be clicked instead.
    periods.findChildren<QPushButton *>().last()->click();
    QVERIFY(!periods.isVisible());
    QCOMPARE(result.count(), 0);
}

void ScheduleEditorTest::untouchedStepStoresDefaults()
{
    EngineFolder engine;
    EnableRatingWidget step;
    QSignalSpy finished(&step, &EnableRatingWidget::finish);
    // Nothing is edited before confirming, so the values below are the step's own defaults: level
    // 3, not active and the whole week armed.
    step.confirmButton()->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(EventPlanManage::GetCurrentLevel(), 3);
    QCOMPARE(EventPlanManage::GetCurrentActive(), 0);
    QByteArray buffer(kPlanScheduleBytes, '\0');
    EventPlanManage::GetCurrentTime(reinterpret_cast<uint8_t *>(buffer.data()));
    QCOMPARE(buffer, QByteArray(kPlanScheduleBytes, char(0xAF)));
}

void ScheduleEditorTest::modifiedPlanShowsItsLevel()
{
    EngineFolder engine;
    // The plan's values and the modify mode are set first, as the step takes them over when it is
    // constructed. Level 0 and active differ from the defaults of a new plan, so showing defaults
    // would fail here.
    EventPlanManage::SetCurrentLevel(0);
    EventPlanManage::SetCurrentActive(true);
    engine.engine()->SetEditMode(EventPlanManage::EditModify);
    EnableRatingWidget step;
    QCOMPARE(step.levelBox()->currentText(), QString("Alarm"));
    QVERIFY(step.enableBox()->isChecked());
}

QTEST_MAIN(ScheduleEditorTest)
#include "tst_schedule_editor.moc"
