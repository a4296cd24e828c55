// The rules of the video windows that need no widget: aspect fitting, the
// arithmetic of digital zoom, the playback watchdog and tree drops.

#include "videogrid/AspectFit.h"
#include "videogrid/PlaybackWatch.h"
#include "videogrid/TreeDrop.h"
#include "videogrid/ZoomGeometry.h"

#include <QMimeData>
#include <QtTest>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so Limits has to be
// declared to it at global scope, before limits_data() names it as a column type.
Q_DECLARE_METATYPE(ZoomGeometry::Limits)

class TestLiveRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data, and runs the test once per
    // row. Rename both together, or the QFETCH calls find no data.
    void aspectFit_data();
    void aspectFit();

    void chosenRectangle_data();
    void chosenRectangle();
    void limits_data();
    void limits();
    void pointerOffsetIsClamped_data();
    void pointerOffsetIsClamped();
    void windowStaysOnDesktop_data();
    void windowStaysOnDesktop();
    void wheelFactor_data();
    void wheelFactor();

    void playbackWatch_data();
    void playbackWatch();

    void treeDrop_data();
    void treeDrop();
    void dropOfOtherData();
};

// Each expected size is the largest one of the wanted ratio that fits the area. For 1:1 the
// picture fills the area instead of becoming square, and 0:0 takes the ratio from the natural
// size.
void TestLiveRules::aspectFit_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSizeF>("expected");
    // The area is the window less 4 px on each axis.
    QTest::newRow("1:1 stretches") << QSize(404, 304) << 1 << 1 << QSize() << QSizeF(400, 300);
    // The width decides here: 400 * 9 / 16 = 225, which fits in 300.
    QTest::newRow("16:9 in a wide window") << QSize(404, 304) << 16 << 9 << QSize() << QSizeF(400, 225);
    // 200 * 9 / 16 = 112.5, so the result has to be a QSizeF; whole pixels would lose the half.
    QTest::newRow("16:9 in a tall window") << QSize(204, 404) << 16 << 9 << QSize() << QSizeF(200, 112.5);
    // At the full width of 800 the height would be 600, more than the 300 there is, so the height
    // decides: 300 * 4 / 3 = 400.
    QTest::newRow("4:3 in a wide window") << QSize(804, 304) << 4 << 3 << QSize() << QSizeF(400, 300);
    QTest::newRow("4:3 exact") << QSize(404, 304) << 4 << 3 << QSize() << QSizeF(400, 300);
    QTest::newRow("0:0 natural 16:9") << QSize(404, 304) << 0 << 0 << QSize(1920, 1080) << QSizeF(400, 225);
    QTest::newRow("0:0 natural portrait") << QSize(404, 304) << 0 << 0 << QSize(300, 600) << QSizeF(150, 300);
    // QSize(0, 0) and the default QSize(), which is -1 x -1, are different values. Both must fall
    // back to the whole area rather than divide by zero or use a negative ratio.
    QTest::newRow("0:0 size not known") << QSize(404, 304) << 0 << 0 << QSize(0, 0) << QSizeF(400, 300);
    QTest::newRow("0:0 no size at all") << QSize(404, 304) << 0 << 0 << QSize() << QSizeF(400, 300);
}

void TestLiveRules::aspectFit()
{
    QFETCH(QSize, window);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QSize, natural);
    QFETCH(QSizeF, expected);
    QCOMPARE(AspectFit::videoSize(window, w, h, natural), expected);
}

// The four drag directions between the same corners must give one normalized rectangle. Its width
// is the plain difference, 50 - 10 = 40, not the 41 that QRect(topLeft, bottomRight) would give.
void TestLiveRules::chosenRectangle_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("down right") << QPoint(10, 20) << QPoint(50, 60) << QRect(10, 20, 40, 40);
    QTest::newRow("up left") << QPoint(50, 60) << QPoint(10, 20) << QRect(10, 20, 40, 40);
    QTest::newRow("up right") << QPoint(10, 60) << QPoint(50, 20) << QRect(10, 20, 40, 40);
    QTest::newRow("down left") << QPoint(50, 20) << QPoint(10, 60) << QRect(10, 20, 40, 40);
    QTest::newRow("click") << QPoint(30, 30) << QPoint(30, 30) << QRect();
    // One short side is enough to reject the drag: it is 50 px high but only 3 px wide. The result
    // is then a null QRect.
    QTest::newRow("3 px wide") << QPoint(30, 30) << QPoint(33, 80) << QRect();
    QTest::newRow("3 px high") << QPoint(30, 30) << QPoint(80, 27) << QRect();
    // 4 px on both axes is the smallest drag accepted, here made up and to the left: 30 - 26 = 4.
    QTest::newRow("4 px square") << QPoint(30, 30) << QPoint(26, 26) << QRect(26, 26, 4, 4);
}

void TestLiveRules::chosenRectangle()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QRect, expected);
    QCOMPARE(ZoomGeometry::chosenRectangle(press, release), expected);
}

// Limits are the free space on each side of the rectangle, in the order left, right, up, down. In
// the middle row, right is 400 - 100 - 100 = 200 and down is 300 - 50 - 80 = 170.
void TestLiveRules::limits_data()
{
    QTest::addColumn<QRect>("rectangle");
    QTest::addColumn<ZoomGeometry::Limits>("expected");
    const QSize surface(400, 300);
    Q_UNUSED(surface)
    QTest::newRow("top-left corner") << QRect(0, 0, 100, 80) << ZoomGeometry::Limits{0, 300, 0, 220};
    QTest::newRow("bottom-right corner") << QRect(300, 220, 100, 80) << ZoomGeometry::Limits{300, 0, 220, 0};
    QTest::newRow("middle") << QRect(100, 50, 100, 80) << ZoomGeometry::Limits{100, 200, 50, 170};
}

void TestLiveRules::limits()
{
    QFETCH(QRect, rectangle);
    QFETCH(ZoomGeometry::Limits, expected);
    // The rows are worked out for this 400 x 300 surface, so a change of size here means new right
    // and down values in the rows.
    QCOMPARE(ZoomGeometry::limitsFor(rectangle, QSize(400, 300)), expected);
}

void TestLiveRules::pointerOffsetIsClamped_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");
    // Anchor (500, 400); limits left 0, right 30, up 0, down 20 (a rectangle at the top-left).
    QTest::newRow("still") << QPoint(500, 400) << QPoint(0, 0);
    QTest::newRow("within") << QPoint(510, 405) << QPoint(10, 5);
    // The raw offset is (400, 300). Each axis is cut on its own, to 30 and to 20.
    QTest::newRow("past the right and down limits") << QPoint(900, 700) << QPoint(30, 20);
    // The raw offset is (-400, -350), but a rectangle in the corner has no room to the left or
    // above, so both axes stay at 0.
    QTest::newRow("left and up of a corner rectangle") << QPoint(100, 50) << QPoint(0, 0);
}

void TestLiveRules::pointerOffsetIsClamped()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);
    ZoomGeometry::Limits limits;
    limits.left = 0;
    limits.right = 30;
    limits.up = 0;
    limits.down = 20;
    QCOMPARE(ZoomGeometry::clampedOffset(pointer, QPoint(500, 400), limits), expected);
}

// The position is the centre less half the window plus the offset, then held inside the desktop.
// In the middle row that is 640 - 100 + 10 = 550 and 500 - 50 - 10 = 440.
void TestLiveRules::windowStaysOnDesktop_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("expected");
    // A 200 x 100 window on a 1280 x 1024 desktop.
    QTest::newRow("middle") << QPoint(640, 500) << QPoint(10, -10) << QPoint(550, 440);
    QTest::newRow("past the left and top edges") << QPoint(50, 20) << QPoint(-30, -30) << QPoint(0, 0);
    // The unclamped position would be (1190, 990). The largest allowed is 1279 - 200 = 1079 and
    // 1023 - 100 = 923, counted from the last pixel of the desktop, so one pixel stays free at the
    // right and bottom.
    QTest::newRow("past the right and bottom edges") << QPoint(1250, 1000) << QPoint(40, 40) << QPoint(1079, 923);
    // 1179 - 100 = 1079 is exactly the largest x allowed, so nothing is cut.
    QTest::newRow("one pixel from the right edge") << QPoint(1179, 500) << QPoint(0, 0) << QPoint(1079, 450);
}

void TestLiveRules::windowStaysOnDesktop()
{
    QFETCH(QPoint, centre);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, expected);
    QCOMPARE(ZoomGeometry::windowPosition(centre, QSize(200, 100), offset, QRect(0, 0, 1280, 1024)), expected);
}

// One wheel step of 120 changes the factor by one, and the factor stays within 2 to 4. A delta of
// 0 must not count as a step down.
void TestLiveRules::wheelFactor_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("2 up") << 2 << 120 << 3;
    QTest::newRow("3 up") << 3 << 120 << 4;
    QTest::newRow("4 up stays") << 4 << 120 << 4;
    QTest::newRow("4 down") << 4 << -120 << 3;
    QTest::newRow("2 down stays") << 2 << -120 << 2;
    QTest::newRow("no delta") << 3 << 0 << 3;
}

void TestLiveRules::wheelFactor()
{
    QFETCH(int, factor);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QCOMPARE(ZoomGeometry::wheelFactor(factor, delta), expected);
}

void TestLiveRules::playbackWatch_data()
{
    QTest::addColumn<QList<qint64>>("readings");
    QTest::addColumn<int>("endsAt"); // 1-based reading that ends the playback, 0 none
    // The first reading sets the position and four unchanged ones after it end the playback: 1 + 4
    // = 5. The two further readings check that the end is not reported again.
    QTest::newRow("frozen from the start") << QList<qint64>{7000, 7000, 7000, 7000, 7000, 7000, 7000} << 5;
    // Zeros do not count as a frozen position. Counting starts with the first 5000, at reading 4,
    // and the fourth repeat is reading 8.
    QTest::newRow("no position yet, then frozen")
        << QList<qint64>{0, 0, 0, 5000, 5000, 5000, 5000, 5000} << 8;
    QTest::newRow("moving every second") << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0;
    // Each value repeats three times before it changes, one short of the limit, and every change
    // starts the count again.
    QTest::newRow("slow progress every fourth second")
        << QList<qint64>{10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13} << 0;
    // 12 first appears at reading 3, so its fourth repeat is reading 7.
    QTest::newRow("stops after moving")
        << QList<qint64>{10, 11, 12, 12, 12, 12, 12, 12} << 7;
    QTest::newRow("no position ever") << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0} << 0;
}

void TestLiveRules::playbackWatch()
{
    QFETCH(QList<qint64>, readings);
    QFETCH(int, endsAt);
    PlaybackWatch watch;
    int ended = 0;
    // The loop goes on after the end was reported, so that a second report would be caught by the
    // check inside.
    for (int i = 0; i < readings.size(); ++i) {
        if (watch.reading(readings.at(i))) {
            QCOMPARE(ended, 0); // once
            ended = i + 1;
        }
    }
    QCOMPARE(ended, endsAt);
}

// A key has 13 characters: six digits, six digits and a kind digit. "0000120003452" splits into
// 000012, 000345 and 2, which is channel 345 of device 12. With kind 0 the middle six digits are
// the group id.
void TestLiveRules::treeDrop_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");  // device id of a channel
    QTest::addColumn<int>("second"); // channel id of a channel, group id of a group
    QTest::newRow("channel") << "0000120003452" << int(TreeDrop::Item::Channel) << 12 << 345;
    QTest::newRow("group with a six-digit id") << "0000011234560" << int(TreeDrop::Item::Group) << 0 << 123456;
    QTest::newRow("device") << "0000030000121" << int(TreeDrop::Item::None) << 0 << 0;
    QTest::newRow("ten-character group key") << "0000010050" << int(TreeDrop::Item::None) << 0 << 0;
    QTest::newRow("view plan") << "0000013" << int(TreeDrop::Item::None) << 0 << 0;
    QTest::newRow("letters in a number") << "00001x0003452" << int(TreeDrop::Item::None) << 0 << 0;
    // This has 13 characters and ends in 2 like a channel key, so neither the length nor the last
    // character is enough to accept it.
    QTest::newRow("garbage of key length") << "hello, world2" << int(TreeDrop::Item::None) << 0 << 0;
    QTest::newRow("empty") << "" << int(TreeDrop::Item::None) << 0 << 0;
    QTest::newRow("unknown kind") << "0000120003459" << int(TreeDrop::Item::None) << 0 << 0;
}

void TestLiveRules::treeDrop()
{
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(int, first);
    QFETCH(int, second);
    QMimeData data;
    data.setData(TreeDrop::kFormat, key.toUtf8());
    const TreeDrop::Item item = TreeDrop::read(&data);
    QCOMPARE(int(item.kind), kind);
    // Ids are compared only for the kinds that carry them. The zeros in the None rows, and in the
    // first column of the group row, are placeholders that nothing checks.
    if (item.kind == TreeDrop::Item::Channel) {
        QCOMPARE(item.deviceId, first);
        QCOMPARE(item.channelId, second);
    } else if (item.kind == TreeDrop::Item::Group) {
        QCOMPARE(item.groupId, second);
    }
}

void TestLiveRules::dropOfOtherData()
{
    // A key that arrives only as plain text (another program) is not taken.
    QMimeData text;
    text.setText(QStringLiteral("0000120003452"));
    // This is the key that the channel row of treeDrop() accepts, so only the missing format can
    // be the reason for None.
    QCOMPARE(int(TreeDrop::read(&text).kind), int(TreeDrop::Item::None));
    QCOMPARE(int(TreeDrop::read(static_cast<const QMimeData *>(nullptr)).kind), int(TreeDrop::Item::None));
}

// This main creates no GUI application, which is enough for plain values and QMimeData. A test
// that creates a widget cannot be added here without changing it.
QTEST_GUILESS_MAIN(TestLiveRules)
#include "tst_live_rules.moc"
