// Top-level windows that nobody placed open in the middle of their parent's
// screen area, not in its corner; a window placed by its owner, or moved by
// the operator before it was shown again, stays where it was put.

#include "widgets/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void centredIn_data();
    void centredIn();
    void unplacedWindowOpensCentred_data();
    void unplacedWindowOpensCentred();
    void placedWindowKeepsItsPlace();
    void secondShowKeepsTheOperatorsPlace();
    void childFirstShownAsWindowLater();
};

void TestWindowPlacement::centredIn_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    // Half of what is left over on each axis: (800 - 240) / 2 = 280 and (600 - 120) / 2 = 240.
    QTest::newRow("middle") << QRect(0, 0, 800, 600) << QSize(240, 120) << QPoint(280, 240);
    // The area's own offset counts: 30 + (570 - 100) / 2 = 265 from the top.
    QTest::newRow("area with a panel above") << QRect(0, 30, 800, 570) << QSize(200, 100) << QPoint(300, 265);
    // On a screen to the right the offset is in x: 1280 + (1024 - 640) / 2 = 1472.
    QTest::newRow("second screen") << QRect(1280, 0, 1024, 768) << QSize(640, 450) << QPoint(1472, 159);
    // Plain centring would give (600 - 700) / 2 = -50 and put the top of the window out of reach;
    // y is held at the area's top, 0, while x is centred as usual.
    QTest::newRow("taller than the area keeps the top inside") << QRect(0, 0, 800, 600) << QSize(400, 700)
                                                                << QPoint(200, 0);
    // Here x would come to 100 - 112 = -12, so it is held at the area's left edge, 100.
    QTest::newRow("wider than the area keeps the left inside") << QRect(100, 0, 800, 600) << QSize(1024, 200)
                                                                << QPoint(100, 200);
}

void TestWindowPlacement::centredIn()
{
    QFETCH(QRect, area);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlacement::centredIn(area, frame), expected);
}

void TestWindowPlacement::unplacedWindowOpensCentred_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withParent");
    QTest::newRow("dialog of a parent") << int(Qt::Dialog | Qt::FramelessWindowHint) << true;
    QTest::newRow("window of a parent") << int(Qt::Window | Qt::FramelessWindowHint) << true;
    QTest::newRow("dialog without parent") << int(Qt::Dialog | Qt::FramelessWindowHint) << false;
}

void TestWindowPlacement::unplacedWindowOpensCentred()
{
    QFETCH(int, flags);
    QFETCH(bool, withParent);
    QWidget parent;
    parent.setGeometry(0, 0, 300, 200);
    // The parent is shown and exposed first, so that it is on a screen whose free area can be
    // asked for.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QWidget *window = new QWidget(withParent ? &parent : nullptr, Qt::WindowFlags(flags));
    window->setFixedSize(240, 120);
    WindowPlacement::centreOnFirstShow(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect area = parent.screen()->availableGeometry();
    QCOMPARE(WindowPlacement::parentScreenArea(window), area);
    // Rules out the corner separately, the place this test is meant to keep the window from.
    QVERIFY(window->geometry().topLeft() != area.topLeft());
    // One pixel of play, since halving an odd size and QRect::center() both round to whole pixels.
    QVERIFY(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(window->frameGeometry().center().y() - area.center().y()) <= 1);
    // With a parent, the window is deleted by the parent's destructor; only the parentless one has
    // to be deleted here.
    if (!withParent)
        delete window;
}

void TestWindowPlacement::placedWindowKeepsItsPlace()
{
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setFixedSize(200, 100);
    WindowPlacement::centreOnFirstShow(&window);
    // The move comes after centreOnFirstShow() was asked for and before the first show. It still
    // has to win over the centring.
    window.move(40, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(40, 30));
}

void TestWindowPlacement::secondShowKeepsTheOperatorsPlace()
{
    QWidget window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window.setFixedSize(200, 100);
    WindowPlacement::centreOnFirstShow(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Makes sure the first show did place the window; otherwise the check after the second show
    // would say little.
    QVERIFY(window.pos() != QPoint(0, 0));
    window.hide();
    // Moved while hidden, so the second show is where a centring repeated by mistake would undo
    // it.
    window.move(10, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(10, 20));
}

void TestWindowPlacement::childFirstShownAsWindowLater()
{
    // A page shown inside its owner first and detached into a window later is
    // centred when it first shows as a window.
    QWidget owner;
    owner.resize(400, 300);
    auto *page = new QWidget(&owner);
    page->setFixedSize(200, 100);
    // Asked for while the page is still a child. Showing it inside its owner must neither move it
    // nor use up the request.
    WindowPlacement::centreOnFirstShow(page);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QCOMPARE(page->pos(), QPoint(0, 0));
    // Changing the window flags hides a widget, so the page has to be shown again.
    page->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const QRect area = owner.screen()->availableGeometry();
    // The expected place is worked out from the frame size, so that borders would count too.
    QCOMPARE(page->pos(), WindowPlacement::centredIn(area, page->frameGeometry().size()));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
