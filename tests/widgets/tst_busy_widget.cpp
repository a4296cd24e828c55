// The busy indicator's animation steps, its 30-second time-out, and the
// keyboard it gives back when it goes.

#include "widgets_fixture.h"

#include "widgets/BusyWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The tests of the counts call changePicture themselves and do not run the event loop in between,
// so the ticks are exact and no test waits for real seconds. Only the keyboard test needs real
// windows and their events.
class TestBusyWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void timeoutTick_data();
    void timeoutTick();
    void picturesCycle();
    void stopResetsCount();
    void keyboardGoesBackToTheWindowItBlocked_data();
    void keyboardGoesBackToTheWindowItBlocked();
};

void TestBusyWidget::timeoutTick_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("firstTimeoutTick");
    // The expected tick is 30000 ms divided by the interval: 30 for 1000 ms and 150 for 200 ms. An
    // interval longer than 30 seconds times out at its first tick.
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
    // One tick short of the limit nothing may have been reported; the next call is the one that
    // must report.
    QCOMPARE(spy.count(), 0);
    busy.changePicture();
    QCOMPARE(spy.count(), 1);
    // The number is 1 in every row, after 30, 150 or 1 ticks. Counting on through twelve pictures
    // would give 6 after 30 ticks, so the time-out has to start the pictures again.
    QCOMPARE(busy.pictureNumber(), 1);
    QVERIFY(busy.isRunning()); // again after each further 30 seconds
    // A full round of ticks is needed for the second signal, which shows that the count starts
    // again at the time-out.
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
    // Thirteen ticks are one more than there are pictures, so the last one shows the step from
    // dot12 back to dot1.
    for (int tick = 0; tick < 13; ++tick) {
        busy.changePicture();
        const QString style = busy.styleSheet();
        // The picture's name follows the last slash of the style sheet, and the one character that
        // closes it is cut off.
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
    // Each run stops one tick short of the 30 that time out. If stopBusy kept the count, the first
    // tick of the second run would already report.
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

void TestBusyWidget::keyboardGoesBackToTheWindowItBlocked_data()
{
    QTest::addColumn<bool>("spinnerHadKeyboard");
    QTest::newRow("the spinner had the keyboard: back to the window") << true;
    QTest::newRow("another window had it: it keeps it") << false;
}

// The spinner holds the keyboard while it spins over a window; when it goes,
// that window has the keyboard again at the control that had it, and Tab
// moves on from there. A window the operator went to meanwhile keeps it.
void TestBusyWidget::keyboardGoesBackToTheWindowItBlocked()
{
    QFETCH(bool, spinnerHadKeyboard);
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(second));

    auto *busy = new BusyWidget(&window);
    busy->startBusy(1000);
    busy->show();
    // The spinner is a window of its own although it has a parent, so it can be the active one.
    // Activation arrives through the window system, hence the waiting comparison.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(busy));
    QWidget other;
    if (!spinnerHadKeyboard) {
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(QApplication::activeWindow(), &other);
    }
    busy->stopBusy();
    busy->hide();
    if (!spinnerHadKeyboard) {
        // What the hide queued for the window system has run.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        // A plain comparison after the events have run, because a waiting one would succeed at
        // once and miss an activation that changes later.
        QCOMPARE(QApplication::activeWindow(), &other);
        return;
    }
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(second));
    // Going back from the second field must reach the first, which shows that the tab order is
    // intact as well as the focus.
    QTest::keyClick(second, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(first));
}

QTEST_MAIN(TestBusyWidget)
#include "tst_busy_widget.moc"
