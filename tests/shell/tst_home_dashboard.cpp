// The home dashboard: statistics ranges, counts from the event store, tiles.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "db/SqlEventDatabase.h"
#include "records/SharedRecords.h"
#include "shell/BarChart.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/DistroChartItem.h"
#include "shell/HomeWidget.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/StatisticRange.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"

#include <QComboBox>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using ShellWidgets::sendMouse;

// Stores one alarm of level 2 whose subtype equals its type. QVERIFY inside a helper leaves only
// the helper: a refused alarm marks the test as failed, but the calling test runs on to its next
// own check.
void addAlarm(const QString &time, int type, int device = 1, int channel = 1)
{
    EventDBInfo alarm;
    copyFixedText(alarm.alarmtime, time);
    alarm.alarmtype = alarm.alarmsubtype = type;
    alarm.alarmlevel = 2;
    alarm.dev = device;
    alarm.chan = channel;
    QVERIFY(SqlEventDatabase::instance()->addAlarmEvent(alarm));
}

// Reads the heights that the chart holds now, in series order, so that a test compares the whole
// chart with one list. The bars stand for type 1, type 2, type 3, type 7 and, last, the types 100
// to 105 together.
QList<double> bars(const ContentWidget &dashboard)
{
    QList<double> values;
    const DistroChartItem *series = dashboard.chart()->series();
    for (size_t i = 0; i < series->dataSize(); ++i)
        values.append(series->sample(int(i)).y());
    return values;
}

// Plays the operator's choice in the range box. Qt emits textActivated only for a choice made by
// the user, so setCurrentIndex() alone would not send it. The index is set first so that a slot
// reading the box finds the new entry.
void choose(ContentWidget &dashboard, int index)
{
    dashboard.rangeSelector()->setCurrentIndex(index);
    emit dashboard.rangeSelector()->textActivated(dashboard.rangeSelector()->itemText(index));
}

} // namespace

class HomeDashboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }
    void cleanup();

    void ranges_data();
    void ranges();
    void countsOfTheChosenRange();
    void emptyRangeClearsTheChart();
    void intelligentFamiliesShareOneBar();
    void refreshKeepsTheRange();
    void businessTileClick();
    void toolkitTileClick();
    void entriesOutOfReachLookFaded_data();
    void entriesOutOfReachLookFaded();
    void layoutZeroHidesVisitorTiles();
    void homeRelaysTheDashboardAndBar();

private:
    // Built with the test object, so it is there before initTestCase() runs, and shared by all the
    // test functions. That is why cleanup() has to remove the database between them.
    TestDataFolder m_folder;
};

// Runs after every test function and every data row. The tests compare exact counts, so alarms
// left by one would add to the bars of the next.
void HomeDashboardTest::cleanup()
{
    // The store is released before its file is removed, so that the file is not deleted under an
    // open connection.
    SqlEventDatabase::release();
    QFile::remove(QStringLiteral("zozarudaz.db"));
}

// The selections are 0 for the day, 1 for the week and 2 for the month. Start and end are texts
// down to the second, the end being the last second of its day.
void HomeDashboardTest::ranges_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("today") << 0 << QDate(2024, 3, 7) << "2024-03-07 00:00:00" << "2024-03-07 23:59:59";
    // Weeks run from Monday to Sunday. Sunday the 10th is the last day of its week, so the start
    // lies six days back, on the 4th.
    QTest::newRow("week on a Sunday") << 1 << QDate(2024, 3, 10) << "2024-03-04 00:00:00" << "2024-03-10 23:59:59";
    // A Monday starts its own week: no day back and six forward, which gives the same range as the
    // row above.
    QTest::newRow("week on a Monday") << 1 << QDate(2024, 3, 4) << "2024-03-04 00:00:00" << "2024-03-10 23:59:59";
    // The 1st of January 2025 is a Wednesday: two days back reach 30 December and four days
    // forward 5 January, so day, month and year all roll over.
    QTest::newRow("week across the year") << 1 << QDate(2025, 1, 1) << "2024-12-30 00:00:00"
                                          << "2025-01-05 23:59:59";
    QTest::newRow("month of March") << 2 << QDate(2024, 3, 15) << "2024-03-01 00:00:00" << "2024-03-31 23:59:59";
    // The end follows the real length of the month: 29 days in 2024, 28 in 2023.
    QTest::newRow("February of a leap year") << 2 << QDate(2024, 2, 3) << "2024-02-01 00:00:00"
                                             << "2024-02-29 23:59:59";
    QTest::newRow("February") << 2 << QDate(2023, 2, 28) << "2023-02-01 00:00:00" << "2023-02-28 23:59:59";
    // A combo box without a current entry has the index -1. The range is then two empty texts.
    QTest::newRow("no selection") << -1 << QDate(2024, 3, 7) << "" << "";
}

// The day is passed in, so the result does not depend on the clock.
void HomeDashboardTest::ranges()
{
    QFETCH(int, selection);
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const StatisticRange range = StatisticRange::forSelection(selection, today);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
}

// Counts the same seven alarms over three ranges that each contain the one before. The 7th of
// March 2024 is a Thursday, so its week runs from the 4th to the 10th.
void HomeDashboardTest::countsOfTheChosenRange()
{
    addAlarm(QStringLiteral("2024-03-07 08:00:00"), 1);
    addAlarm(QStringLiteral("2024-03-07 09:00:00"), 1);
    addAlarm(QStringLiteral("2024-03-07 10:00:00"), 3);
    addAlarm(QStringLiteral("2024-03-05 10:00:00"), 2);
    addAlarm(QStringLiteral("2024-03-05 11:00:00"), 7);
    addAlarm(QStringLiteral("2024-03-20 11:00:00"), 7);
    addAlarm(QStringLiteral("2024-03-07 12:00:00"), 6); // device offline: not charted

    ContentWidget dashboard;
    // The fixed day has to be in place before choose(), because the chosen range is worked out
    // from it.
    dashboard.setTodaySource([] { return QDate(2024, 3, 7); });
    choose(dashboard, StatisticRange::Today);
    // The day holds two alarms of type 1 and one of type 3. The alarm of type 6 lies in all three
    // ranges and adds to no bar.
    QCOMPARE(bars(dashboard), QList<double>({2, 0, 1, 0, 0}));
    choose(dashboard, StatisticRange::Week);
    // The week adds the two alarms of 5 March, one of type 2 and one of type 7.
    QCOMPARE(bars(dashboard), QList<double>({2, 1, 1, 1, 0}));
    choose(dashboard, StatisticRange::Month);
    // The month adds the alarm of 20 March, which raises the type 7 bar from 1 to 2.
    QCOMPARE(bars(dashboard), QList<double>({2, 1, 1, 2, 0}));
}

// The week comes first to put a bar on the chart; only then do the zeros of the day show that old
// values are cleared.
void HomeDashboardTest::emptyRangeClearsTheChart()
{
    addAlarm(QStringLiteral("2024-03-05 10:00:00"), 2);
    ContentWidget dashboard;
    dashboard.setTodaySource([] { return QDate(2024, 3, 7); });
    choose(dashboard, StatisticRange::Week);
    QCOMPARE(bars(dashboard), QList<double>({0, 1, 0, 0, 0}));
    // A day without alarms shows empty bars, not the week's.
    choose(dashboard, StatisticRange::Today);
    QCOMPARE(bars(dashboard), QList<double>({0, 0, 0, 0, 0}));
}

void HomeDashboardTest::intelligentFamiliesShareOneBar()
{
    // Each type gets its own second, padded to two digits: type 103 is stored at 10:00:03. The six
    // alarms therefore differ in time as well as in type.
    for (int type = 100; type <= 105; ++type)
        addAlarm(QStringLiteral("2024-03-07 10:00:%1").arg(type - 100, 2, 10, QLatin1Char('0')), type);
    ContentWidget dashboard;
    dashboard.setTodaySource([] { return QDate(2024, 3, 7); });
    choose(dashboard, StatisticRange::Today);
    QCOMPARE(bars(dashboard), QList<double>({0, 0, 0, 0, 6}));
}

// The alarm is added after the range was chosen, so its bar can only come from the timer's new
// count.
void HomeDashboardTest::refreshKeepsTheRange()
{
    ContentWidget dashboard;
    dashboard.setTodaySource([] { return QDate(2024, 3, 7); });
    // 300000 ms are five minutes.
    QCOMPARE(dashboard.refreshTimer()->interval(), 300000);
    QVERIFY(dashboard.refreshTimer()->isActive());
    choose(dashboard, StatisticRange::Month);
    // The first second of the month belongs to the range. This day lies outside both the day and
    // the week of 7 March, so a bar of 1 also shows that the month stayed chosen.
    addAlarm(QStringLiteral("2024-03-01 00:00:00"), 3);
    // The timer's tick counts the chosen range again.
    QVERIFY(QMetaObject::invokeMethod(dashboard.refreshTimer(), "timeout"));
    QCOMPARE(bars(dashboard), QList<double>({0, 0, 1, 0, 0}));
}

// The tile counts a click when the button is released at the very point where it was pressed, and
// passes on clicks of its picture button.
void HomeDashboardTest::businessTileClick()
{
    SkinButtonWidget tile;
    tile.resize(300, 120);
    tile.show();
    QSignalSpy clicks(&tile, &SkinButtonWidget::clicked);
    // For a tile of 300 x 120 this is the point (280, 110). The next check makes sure that the
    // picture button does not lie there.
    const QPoint onText(tile.width() - 20, tile.height() - 10);
    QVERIFY(tile.childAt(onText) != tile.pictureButton());

    sendMouse(&tile, QEvent::MouseButtonPress, onText);
    // A release one pixel further right is no click.
    sendMouse(&tile, QEvent::MouseButtonRelease, onText + QPoint(1, 0));
    QCOMPARE(clicks.count(), 0);
    sendMouse(&tile, QEvent::MouseButtonPress, onText);
    sendMouse(&tile, QEvent::MouseButtonRelease, onText);
    QCOMPARE(clicks.count(), 1);

    QTest::mouseClick(tile.pictureButton(), Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
}

// This tile reports at the press, without waiting for the release.
void HomeDashboardTest::toolkitTileClick()
{
    SkinToolButton tile;
    tile.setText(QStringLiteral("User manage"));
    tile.resize(200, 50);
    tile.show();
    QSignalSpy clicks(&tile, &SkinToolButton::clicked);
    const QPoint beside(tile.width() - 5, tile.height() / 2);
    QVERIFY(tile.childAt(beside) != tile.pictureButton());
    sendMouse(&tile, QEvent::MouseButtonPress, beside);
    QCOMPARE(clicks.count(), 1); // at the press

    // The picture reports once, through the event loop.
    QTest::mouseClick(tile.pictureButton(), Qt::LeftButton);
    // The picture's click is still on its way here, as no event loop has run since. QTRY_COMPARE
    // runs one until the count is 2.
    QCOMPARE(clicks.count(), 1);
    QTRY_COMPARE(clicks.count(), 2);
    // One more pass through the event loop lets a second, unwanted report arrive before the last
    // count.
    QTest::qWait(0);
    QCOMPARE(clicks.count(), 2);
}

void HomeDashboardTest::entriesOutOfReachLookFaded_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("toolkit tile") << "toolkit";
    QTest::newRow("title bar entry") << "title";
}

void HomeDashboardTest::entriesOutOfReachLookFaded()
{
    QFETCH(QString, entry);
    // Owns the widget, so that it is deleted even when a check leaves the function early.
    std::unique_ptr<QWidget> widget;
    if (entry == QLatin1String("toolkit")) {
        auto *tile = new SkinToolButton;
        tile->setIconName(QStringLiteral(":/toolWidget/user"));
        tile->setText(QStringLiteral("User manage"));
        tile->resize(200, 50);
        widget.reset(tile);
    } else {
        auto *button = new ToolButton(QStringLiteral(":/toolWidget/user"));
        button->setText(QStringLiteral("Emap"));
        widget.reset(button);
    }
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    // How far the rendering stands out from its background (the corner), laid
    // on a dark face as the title bar shows the entries: a faded entry stands out less.
    const auto contrast = [&widget] {
        QImage image(widget->size(), QImage::Format_RGB32);
        image.fill(QColor(20, 40, 60));
        QPainter painter(&image);
        painter.drawPixmap(0, 0, widget->grab());
        painter.end();
        const QColor face(image.pixel(0, 0));
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel(image.pixel(x, y));
                // Adds up the distance of each colour channel: a pixel (50, 60, 70) on the face
                // (20, 40, 60) adds 30 + 20 + 10 = 60.
                sum += std::abs(pixel.red() - face.red()) + std::abs(pixel.green() - face.green())
                       + std::abs(pixel.blue() - face.blue());
            }
        }
        return sum;
    };
    const qint64 enabled = contrast();
    widget->setEnabled(false);
    const qint64 disabled = contrast();
    // Whole-number form of "below 80 percent": with 1000 enabled, 799 passes and 800 fails. An
    // empty rendering fails too, since 0 is not less than 0.
    QVERIFY2(disabled * 10 < enabled * 8, qPrintable(QStringLiteral("%1 / %2").arg(disabled).arg(enabled)));
    widget->setEnabled(true);
    QCOMPARE(contrast(), enabled);
}

void HomeDashboardTest::layoutZeroHidesVisitorTiles()
{
    {
        // The inner block ends before the dashboard is built, because QSettings writes its values
        // to the file at the latest when it is destroyed.
        QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("system/syslayout"), 0);
    }
    ContentWidget dashboard;
    dashboard.resize(1200, 700);
    dashboard.show();
    // isVisible() is false for any child of a window not yet shown, so without show() the two
    // checks for hidden tiles would prove nothing.
    QVERIFY(dashboard.businessTile(ContentWidget::MonitorTile)->isVisible());
    QVERIFY(dashboard.businessTile(ContentWidget::ResourceTile)->isVisible());
    QVERIFY(!dashboard.businessTile(ContentWidget::VisitorsTile)->isVisible());
    QVERIFY(!dashboard.businessTile(ContentWidget::ProfileTile)->isVisible());
    QCOMPARE(dashboard.businessTile(ContentWidget::MonitorTile)->title(), QStringLiteral("Monitor"));
    QCOMPARE(dashboard.businessTile(ContentWidget::MonitorTile)->iconName(), QStringLiteral(":/toolWidget/monitor"));
}

void HomeDashboardTest::homeRelaysTheDashboardAndBar()
{
    HomeWidget home;
    QSignalSpy monitor(&home, &HomeWidget::showRealMonitorDlg);
    QSignalSpy version(&home, &HomeWidget::showVersionSetupDlg);
    QSignalSpy notice(&home, &HomeWidget::onClickedNotice);
    QSignalSpy shutPopup(&home, &HomeWidget::onClickedShutPopup);
    // The tiles' signals are emitted directly: only the connections up to HomeWidget are tested
    // here, not the mouse handling.
    emit home.dashboard()->businessTile(ContentWidget::MonitorTile)->clicked();
    emit home.dashboard()->toolkitTile(ContentWidget::VersionTile)->clicked();
    QCOMPARE(monitor.count(), 1);
    QCOMPARE(version.count(), 1);
    QTest::mouseClick(home.bottomBar()->button(BottomWidget::NoticeButton), Qt::LeftButton);
    QCOMPARE(notice.count(), 1);
    QTest::mouseClick(home.bottomBar()->button(BottomWidget::PopupButton), Qt::LeftButton);
    // Checked between the two clicks, so it covers the first click alone.
    QCOMPARE(shutPopup.count(), 0);
    QTest::mouseClick(home.bottomBar()->button(BottomWidget::PopupButton), Qt::LeftButton); // back on
}

QTEST_MAIN(HomeDashboardTest)
#include "tst_home_dashboard.moc"
