// The home page as the main window shows it (title bar, dashboard with its
// chart, status bar), grabbed offscreen to a PNG under the build's
// "screenshots" folder for a look by eye, and checked for its parts.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "records/SharedRecords.h"
#include "db/SqlEventDatabase.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/BarChart.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void addAlarmBurst(const QDateTime &time, int type, int count)
{
    for (int i = 0; i < count; ++i) {
        EventDBInfo alarm;
        copyFixedText(alarm.alarmtime, time.addSecs(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        alarm.alarmtype = alarm.alarmsubtype = type;
        alarm.alarmlevel = 2;
        alarm.dev = 1;
        alarm.chan = 1 + i % 4;
        QVERIFY(SqlEventDatabase::instance()->addAlarmEvent(alarm));
    }
}

} // namespace

class HomeScreenshotTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }
    void homePage_data();
    void homePage();

private:
    TestDataFolder m_folder;
};

void HomeScreenshotTest::homePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("file");
    QTest::newRow("1600 x 900") << QSize(1600, 900) << "home.png";
    QTest::newRow("1024 x 768") << QSize(1024, 768) << "home-1024.png";
}

void HomeScreenshotTest::homePage()
{
    QFETCH(QSize, size);
    QFETCH(QString, file);

    // Each row adds its own alarms (the store refuses the same alarm twice), at hours
    // every day has: a daylight-saving change skips or repeats a night hour.
    const QDateTime today(QDate::currentDate(), QTime(size.width() == 1600 ? 10 : 11, 0, 0));
    addAlarmBurst(today, 1, 12);
    addAlarmBurst(today, 2, 4);
    addAlarmBurst(today, 3, 27);
    addAlarmBurst(today, 7, 9);
    addAlarmBurst(today, 104, 15);

    int level = 0;
    AlarmLevelStatistic::instance()->reset();
    AlarmLevelStatistic::instance()->setLevelSource([&level](int, int, int) { return level++ % 5 - 1; });

    QWidget frame;
    frame.resize(size);
    auto *layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new TitleWidget(&frame);
    auto *home = new HomeWidget(&frame);
    home->setWindowFlags(Qt::Widget);
    layout->addWidget(title);
    layout->addWidget(home, 1);
    frame.setStyleSheet(QStringLiteral("QWidget#center_widget{ background:rgb(218,230,237); }"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    title->openArea(TitleWidget::Real1);
    title->openArea(TitleWidget::PlayBack);
    title->openArea(TitleWidget::EventCenter);
    title->openArea(TitleWidget::ResManage);
    title->setHomeSelected();
    for (int i = 0; i < 23; ++i)
        home->bottomBar()->onCountAlarmByLevel(1, 1, 1);
    home->dashboard()->onSlotTimerEvent();
    QCoreApplication::processEvents();

    const QImage image = frame.grab().toImage();
    const QString folder = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(image.save(folder + QLatin1Char('/') + file));
    }

    // The title strip in the theme colour, the chart's bars, the status bar.
    const QImage titleStrip = image.copy(title->geometry());
    QVERIFY(countPixels(titleStrip, Theme::instance()->getColor(), 4) > titleStrip.width() * 20);
    BarChart *chart = home->dashboard()->chart();
    const QImage chartImage = image.copy(QRect(chart->mapTo(&frame, QPoint(0, 0)), chart->size()));
    QVERIFY(countPixels(chartImage, QColor("SteelBlue"), 6) > 100);
    QVERIFY(countPixels(chartImage, QColor("DodgerBlue"), 6) > 100);
    BottomWidget *bar = home->bottomBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().bottom(), home->height() - 1);
    QCOMPARE(bar->button(BottomWidget::TotalButton)->text(), QStringLiteral("Total: 23"));
    QVERIFY(title->navigationButton(TitleWidget::Home)->isVisible());
}

QTEST_MAIN(HomeScreenshotTest)
#include "tst_home_screenshot.moc"
