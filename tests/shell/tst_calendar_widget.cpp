// The date-and-time picker popup of the search panels.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/HCalendarWidget.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

class CalendarWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }

    void okAtOnceGivesTheValueSet();
    void dayClickAndTimeField();
    void monthChangeStandsForTodaysDay();
    void dateOnPage_data();
    void dateOnPage();
    void monthChangeOnThe31st();
    void cancelForgetsThePickedDay();
    void newValueForgetsThePickedDay();
    void leavingHidesWithoutEmitting();
    void movePopupPlacesLeftOfThePointer();

private:
    // Presses OK and returns the emitted value, or an invalid QDateTime unless exactly one signal
    // came. A missing signal thus fails the caller's comparison instead of reading from an empty
    // list.
    QDateTime confirm(HCalendarWidget &popup);

    TestDataFolder m_folder;
};

QDateTime CalendarWidgetTest::confirm(HCalendarWidget &popup)
{
    // Made before the click, because the signal is emitted while mouseClick is still running.
    QSignalSpy chosen(&popup, &HCalendarWidget::clicked);
    QTest::mouseClick(popup.okButton(), Qt::LeftButton);
    if (chosen.count() != 1)
        return QDateTime();
    return chosen.first().first().toDateTime();
}

void CalendarWidgetTest::okAtOnceGivesTheValueSet()
{
    HCalendarWidget popup;
    QCOMPARE(popup.size(), QSize(288, 220));
    popup.setDateTime(QDateTime(QDate(2021, 3, 5), QTime(9, 15, 30)));
    popup.show();
    QCOMPARE(confirm(popup), QDateTime(QDate(2021, 3, 5), QTime(9, 15, 30)));
    QVERIFY(!popup.isVisible());
}

void CalendarWidgetTest::dayClickAndTimeField()
{
    HCalendarWidget popup;
    popup.setDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0, 0)));
    popup.show();
    // Emitting the signal avoids having to find the day's cell on screen. It does not move the
    // calendar's own selection, so the 17th can reach the result only through the popup's handling
    // of the click.
    emit popup.calendar()->clicked(QDate(2024, 5, 17));
    popup.timeField()->setTime(QTime(8, 0, 0));
    QCOMPARE(confirm(popup), QDateTime(QDate(2024, 5, 17), QTime(8, 0, 0)));
    // Confirming also drops the picked day, so it cannot leak into the next opening.
    QVERIFY(!popup.isDatePicked());
}

void CalendarWidgetTest::monthChangeStandsForTodaysDay()
{
    HCalendarWidget popup;
    // A fixed today keeps the result independent of the day the test runs. The expected 10 June
    // takes its day from here and its month from the page, not the 2nd that was set.
    popup.setTodaySource([] { return QDate(2024, 5, 10); });
    popup.setDateTime(QDateTime(QDate(2024, 5, 2), QTime(7, 30, 0)));
    popup.show();
    popup.calendar()->showNextMonth();
    QCOMPARE(confirm(popup), QDateTime(QDate(2024, 6, 10), QTime(7, 30, 0)));
}

void CalendarWidgetTest::dateOnPage_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("expected");

    // The day comes from today and is cut to the length of the month on the page: 31 becomes 29 in
    // February 2024.
    QTest::newRow("31 January to February of a leap year") << QDate(2024, 1, 31) << 2024 << 2 << QDate(2024, 2, 29);
    QTest::newRow("31 January to February") << QDate(2023, 1, 31) << 2023 << 2 << QDate(2023, 2, 28);
    QTest::newRow("31st to June") << QDate(2024, 5, 31) << 2024 << 6 << QDate(2024, 6, 30);
    // The page's year decides the length of February: today lies in leap year 2024, but the page
    // shows 2025, so 30 becomes 28.
    QTest::newRow("30th to February") << QDate(2024, 4, 30) << 2025 << 2 << QDate(2025, 2, 28);
    QTest::newRow("day that exists") << QDate(2024, 1, 12) << 2023 << 11 << QDate(2023, 11, 12);
}

void CalendarWidgetTest::dateOnPage()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, expected);
    QCOMPARE(HCalendarWidget::dateOnPage(year, month, today), expected);
}

void CalendarWidgetTest::monthChangeOnThe31st()
{
    HCalendarWidget popup;
    popup.setTodaySource([] { return QDate(2024, 1, 31); });
    popup.setDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 0, 0)));
    popup.show();
    popup.calendar()->showNextMonth();
    const QDateTime chosen = confirm(popup);
    // An uncut 31 February would be an invalid date, and confirm also returns an invalid value
    // when no signal came, so validity is checked first.
    QVERIFY(chosen.isValid());
    QCOMPARE(chosen, QDateTime(QDate(2024, 2, 29), QTime(23, 0, 0)));
}

void CalendarWidgetTest::cancelForgetsThePickedDay()
{
    HCalendarWidget popup;
    popup.setDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0, 0)));
    popup.show();
    emit popup.calendar()->clicked(QDate(2024, 5, 20));
    QTest::mouseClick(popup.cancelButton(), Qt::LeftButton);
    QVERIFY(!popup.isVisible());

    // Reopened without a new value: the calendar's own selection counts, not the
    // day clicked before the cancel.
    popup.calendar()->setSelectedDate(QDate(2024, 5, 3));
    popup.show();
    // Only the date is compared; the point is that 3 May wins over the 20 May clicked before the
    // cancel.
    QCOMPARE(confirm(popup).date(), QDate(2024, 5, 3));
}

void CalendarWidgetTest::newValueForgetsThePickedDay()
{
    HCalendarWidget popup;
    popup.setDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0, 0)));
    popup.show();
    emit popup.calendar()->clicked(QDate(2024, 5, 20));
    // Set while the popup is open and 20 May is picked. If the pick survived, OK would give 20 May
    // instead of the new value.
    popup.setDateTime(QDateTime(QDate(2022, 11, 8), QTime(6, 5, 4)));
    QCOMPARE(confirm(popup), QDateTime(QDate(2022, 11, 8), QTime(6, 5, 4)));
}

void CalendarWidgetTest::leavingHidesWithoutEmitting()
{
    HCalendarWidget popup;
    // Must be shown first, or the hidden state checked after the leave event would prove nothing.
    popup.show();
    QVERIFY(popup.isVisible());
    QSignalSpy chosen(&popup, &HCalendarWidget::clicked);
    QEvent leave(QEvent::Leave);
    // sendEvent runs the handler before it returns, so the checks can follow directly without a
    // real pointer.
    QApplication::sendEvent(&popup, &leave);
    QVERIFY(!popup.isVisible());
    QCOMPARE(chosen.count(), 0);
}

void CalendarWidgetTest::movePopupPlacesLeftOfThePointer()
{
    HCalendarWidget popup;
    popup.movePopup(QPoint(900, 500));
    // 900 - 592 is 308: the popup's width of 288 plus a gap of 20. The height of the pointer is
    // kept.
    QCOMPARE(popup.pos(), QPoint(592, 500));
}

QTEST_MAIN(CalendarWidgetTest)
#include "tst_calendar_widget.moc"
