// The busy indicator's animation steps and its 30-second time-out.

#include "widgets_fixture.h"

#include "widgets/BusyWidget.h"

#include <QSignalSpy>
#include <QtTest>

class TestBusyWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void timeoutTick_data();
    void timeoutTick();
    void picturesCycle();
    void stopResetsCount();
};

void TestBusyWidget::timeoutTick_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("firstTimeoutTick");
    QTest::newRow("1000 ms") << 1000 << 30;
    QTest::newRow("200 ms") << 200 << 150;
    QTest::newRow("40000 ms") << 40000 << 1;
}

void TestBusyWidget::timeoutTick()
{
    QFETCH(int, interval);
    QFETCH(int, firstTimeoutTick);
    BusyWidget busy;
    QSignalSpy spy(&busy, &BusyWidget::connectTimeout);
    busy.startBusy(interval);
    QVERIFY(busy.isRunning());
    // The timer's ticks, driven by hand.
    for (int tick = 1; tick < firstTimeoutTick; ++tick)
        busy.changePicture();
    QCOMPARE(spy.count(), 0);
    busy.changePicture();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(busy.pictureNumber(), 1);
    QVERIFY(busy.isRunning()); // again after each further 30 seconds
    for (int tick = 0; tick < firstTimeoutTick; ++tick)
        busy.changePicture();
    QCOMPARE(spy.count(), 2);
}

void TestBusyWidget::picturesCycle()
{
    BusyWidget busy;
    busy.startBusy(1000);
    QCOMPARE(busy.size(), QSize(66, 66));
    QStringList shown;
    for (int tick = 0; tick < 13; ++tick) {
        busy.changePicture();
        const QString style = busy.styleSheet();
        shown << style.mid(style.lastIndexOf('/') + 1).chopped(1);
        QVERIFY(style.contains(QLatin1String("border-radius:24px")));
    }
    QCOMPARE(shown.first(), QStringLiteral("dot1"));
    QCOMPARE(shown.at(11), QStringLiteral("dot12"));
    QCOMPARE(shown.at(12), QStringLiteral("dot1"));
}

void TestBusyWidget::stopResetsCount()
{
    BusyWidget busy;
    QSignalSpy spy(&busy, &BusyWidget::connectTimeout);
    busy.startBusy(1000);
    for (int tick = 0; tick < 29; ++tick)
        busy.changePicture();
    busy.stopBusy();
    QVERIFY(!busy.isRunning());
    busy.startBusy(1000);
    for (int tick = 0; tick < 29; ++tick)
        busy.changePicture();
    QCOMPARE(spy.count(), 0);
    busy.changePicture();
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestBusyWidget)
#include "tst_busy_widget.moc"
