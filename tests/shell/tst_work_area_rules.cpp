/*
 * Checks, as tables of inputs and expected results, which user right a work area needs, how large
 * its dragged-out window is, where windows go on a screen and which monitor opens next. Each test
 * function fetches one row from its _data() function, calls the rule and compares the answer. The
 * rules are called with numbers, rectangles and flags and no widget is made, so a run without a
 * GUI application is enough. Screen areas are in desktop coordinates, so a second screen may start
 * at x 1920 or y 1080, and a place worked out from zero would fail there.
 */
#include "shell/WorkAreaRules.h"

#include <QtTest>

using Area = TitleWidget::Area;

// Qt Test pairs a slot with its table by name, x() with x_data(), so a test that is renamed has to
// take its table along.
class WorkAreaRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void areaRules_data();
    void areaRules();
    void detachedPlace_data();
    void detachedPlace();
    void mainWindowSize_data();
    void mainWindowSize();
    void mainWindowPlace_data();
    void mainWindowPlace();
    void monitorToOpen_data();
    void monitorToOpen();
};

// The right is the bit a user's rights must hold for the area, and 0 means that none is needed.
// Areas are kept as int, so the enum needs no metatype declaration to be a column.
void WorkAreaRulesTest::areaRules_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("right");
    QTest::addColumn<QSize>("detached");
    const QSize standard(1024, 768);
    QTest::newRow("monitor 1") << int(TitleWidget::Real1) << 0x1 << standard;
    QTest::newRow("monitor 4") << int(TitleWidget::Real4) << 0x1 << standard;
    QTest::newRow("event centre") << int(TitleWidget::EventCenter) << 0x4 << standard;
    QTest::newRow("playback") << int(TitleWidget::PlayBack) << 0x2 << standard;
    QTest::newRow("event processing") << int(TitleWidget::EventPro) << 0x10 << standard;
    // The only area here with a lower window, 670 instead of 768; the two 1220 wide ones further
    // down are the other exceptions to the standard size.
    QTest::newRow("plan configuration") << int(TitleWidget::ConfigSet) << 0x800 << QSize(1024, 670);
    QTest::newRow("resource management") << int(TitleWidget::ResManage) << 0x200 << standard;
    QTest::newRow("user management") << int(TitleWidget::UserManage) << 0x1000 << standard;
    QTest::newRow("visitor registration") << int(TitleWidget::VistorSys) << 0 << QSize(1220, 768);
    QTest::newRow("person library") << int(TitleWidget::Profile) << 0 << QSize(1220, 768);
    QTest::newRow("basic settings") << int(TitleWidget::BasicManage) << 0 << standard;
    QTest::newRow("file settings") << int(TitleWidget::FileManage) << 0 << standard;
    QTest::newRow("version") << int(TitleWidget::VersionManage) << 0 << standard;
    QTest::newRow("e-map") << int(TitleWidget::Emap) << 0x40 << standard;
}

void WorkAreaRulesTest::areaRules()
{
    QFETCH(int, area);
    QFETCH(int, right);
    QFETCH(QSize, detached);
    const WorkAreaRules::Right required = WorkAreaRules::requiredRight(Area(area));
    QCOMPARE(int(required), right);
    QCOMPARE(WorkAreaRules::detachedSize(Area(area)), detached);
    // 0xFFFF holds each bit used in the table, the highest being 0x1000, so this user may open
    // each area listed.
    QVERIFY(WorkAreaRules::hasRight(0xFFFF, required));
    // Takes away just the required bit. For the event centre 0xFFFF & ~0x4 is 0xFFFB and the
    // answer must be no. For a right of 0 nothing is taken away, and the answer stays yes.
    QCOMPARE(WorkAreaRules::hasRight(0xFFFF & ~right, required), right == 0);
}

void WorkAreaRulesTest::detachedPlace_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("placed");
    // Across, the window is centred: (1920 - 1024) / 2 = 448. Down, it starts 200 below the top of
    // the area, not at the middle.
    QTest::newRow("large screen: centred, 200 px down") << QRect(0, 0, 1920, 1040) << QSize(1024, 768)
                                                        << QRect(448, 200, 1024, 768);
    // The area's own origin is added: 1920 + 448 = 2368.
    QTest::newRow("second screen: on it, not across both")
        << QRect(1920, 0, 1920, 1040) << QSize(1024, 768) << QRect(2368, 200, 1024, 768);
    // The 200 count from the area's top, below the panel: 30 + 200 = 230.
    QTest::newRow("below a top panel") << QRect(0, 30, 1920, 1050) << QSize(1024, 670) << QRect(448, 230, 1024, 670);
    // A height of 780 does not fit into 768, so it is cut, and nothing is left for the 200 px
    // offset.
    QTest::newRow("1024 x 768: cut to the screen") << QRect(0, 0, 1024, 768) << QSize(1024, 780)
                                                   << QRect(0, 0, 1024, 768);
    // At 200 the window would end at 870, past 768, so it moves up to 768 - 670 = 98 and keeps its
    // size.
    QTest::newRow("1024 x 768: raised to fit") << QRect(0, 0, 1024, 768) << QSize(1024, 670)
                                               << QRect(0, 98, 1024, 670);
    QTest::newRow("wide area on a small screen") << QRect(0, 0, 1000, 700) << QSize(1220, 768)
                                                 << QRect(0, 0, 1000, 700);
}

// A dragged-out window lies within the free area of its screen, whole.
void WorkAreaRulesTest::detachedPlace()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QRect, placed);
    const QRect result = WorkAreaRules::detachedPlace(area, size);
    QCOMPARE(result, placed);
    // Checked apart from the expected rectangle, so a new row with a wrong expectation that leaves
    // the screen fails too.
    QVERIFY(area.contains(result));
}

// Layout 0 takes the configured size as both minimum and size. Layout 1 is the wide window, and
// the other values tried, 2 and -1, give the standard one; these ignore the configured size and
// have the small minimum.
void WorkAreaRulesTest::mainWindowSize_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSize>("configured");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    QTest::newRow("configured size") << 0 << QSize(1280, 900) << QSize(1280, 900) << QSize(1280, 900);
    QTest::newRow("wide") << 1 << QSize(1280, 900) << QSize(352, 288) << QSize(1220, 768);
    QTest::newRow("other value") << 2 << QSize(1280, 900) << QSize(352, 288) << QSize(1024, 768);
    QTest::newRow("negative value") << -1 << QSize(1280, 900) << QSize(352, 288) << QSize(1024, 768);
}

void WorkAreaRulesTest::mainWindowSize()
{
    QFETCH(int, layout);
    QFETCH(QSize, configured);
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    const WorkAreaRules::WindowSize result =
        WorkAreaRules::mainWindowSize(layout, configured.width(), configured.height());
    QCOMPARE(result.minimum, minimum);
    QCOMPARE(result.size, size);
}

// Unlike a dragged-out window, the main window is centred both ways. A size larger than the area
// is cut first and then centred: 1220 x 768 on 1920 x 1040 gives x (1920 - 1220) / 2 = 350 and y
// (1040 - 768) / 2 = 136.
void WorkAreaRulesTest::mainWindowPlace_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QSize>("placedMinimum");
    QTest::newRow("wide on a large screen, kept and centred")
        << QSize(352, 288) << QSize(1220, 768) << QRect(0, 0, 1920, 1040) << QRect(350, 136, 1220, 768)
        << QSize(352, 288);
    QTest::newRow("standard on 1024 x 768 exactly") << QSize(352, 288) << QSize(1024, 768) << QRect(0, 0, 1024, 768)
                                                    << QRect(0, 0, 1024, 768) << QSize(352, 288);
    QTest::newRow("wide on 1024 x 768") << QSize(352, 288) << QSize(1220, 768) << QRect(0, 0, 1024, 768)
                                        << QRect(0, 0, 1024, 768) << QSize(352, 288);
    QTest::newRow("standard above a task bar") << QSize(352, 288) << QSize(1024, 768) << QRect(0, 0, 1024, 728)
                                               << QRect(0, 0, 1024, 728) << QSize(352, 288);
    // The height is cut from 900 to 770. The minimum has to follow, because a window cannot be
    // made smaller than its minimum and would reach past the area again.
    QTest::newRow("configured, minimum cut too") << QSize(1280, 900) << QSize(1280, 900) << QRect(0, 30, 1280, 770)
                                                 << QRect(0, 30, 1280, 770) << QSize(1280, 770);
    QTest::newRow("wide on the second screen's free area")
        << QSize(352, 288) << QSize(1220, 768) << QRect(1920, 0, 1024, 740) << QRect(1920, 0, 1024, 740)
        << QSize(352, 288);
    // Centred on its own screen, not across the desktop of both.
    QTest::newRow("standard on a large second screen")
        << QSize(352, 288) << QSize(1024, 768) << QRect(1920, 0, 1920, 1040) << QRect(2368, 136, 1024, 768)
        << QSize(352, 288);
    // The offset downwards is added as well: y is 1080 + (1024 - 768) / 2 = 1208, and x is (1280 -
    // 1024) / 2 = 128.
    QTest::newRow("standard on a second screen below the first")
        << QSize(352, 288) << QSize(1024, 768) << QRect(0, 1080, 1280, 1024) << QRect(128, 1208, 1024, 768)
        << QSize(352, 288);
    // Width and height are cut independently: 1024 becomes 800, while 600 stays and is centred at
    // (768 - 600) / 2 = 84.
    QTest::newRow("narrower screen, height fits") << QSize(352, 288) << QSize(1024, 600) << QRect(0, 0, 800, 768)
                                                  << QRect(0, 84, 800, 600) << QSize(352, 288);
}

void WorkAreaRulesTest::mainWindowPlace()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QFETCH(QSize, placedMinimum);
    // Minimum comes first, then size. Both are QSize, so the wrong order would still compile.
    const WorkAreaRules::WindowPlace place = WorkAreaRules::mainWindowPlace({minimum, size}, area);
    QCOMPARE(QRect(place.position, place.size), placed);
    QCOMPARE(place.minimum, placedMinimum);
}

// Monitors count from 1 while the lists count from 0, so monitor n is entry n - 1. The result 0
// means that no monitor is free.
void WorkAreaRulesTest::monitorToOpen_data()
{
    QTest::addColumn<QList<bool>>("open");
    QTest::addColumn<QList<bool>>("dragged");
    QTest::addColumn<int>("monitor");
    QTest::newRow("none open") << QList<bool>{false, false, false, false} << QList<bool>{false, false, false, false}
                               << 1;
    QTest::newRow("first two open") << QList<bool>{true, true, false, false}
                                    << QList<bool>{false, false, false, false} << 3;
    // Monitor 2 is closed in the main window but in use in a window of its own, so the first free
    // one is 3.
    QTest::newRow("closed but dragged out is skipped")
        << QList<bool>{true, false, false, false} << QList<bool>{false, true, false, false} << 3;
    QTest::newRow("all in use") << QList<bool>{true, true, true, false} << QList<bool>{false, false, false, true} << 0;
}

void WorkAreaRulesTest::monitorToOpen()
{
    QFETCH(QList<bool>, open);
    QFETCH(QList<bool>, dragged);
    QFETCH(int, monitor);
    // The rule takes plain arrays of four flags, so each row's lists must have four entries.
    const bool openFlags[4] = {open[0], open[1], open[2], open[3]};
    const bool draggedFlags[4] = {dragged[0], dragged[1], dragged[2], dragged[3]};
    QCOMPARE(WorkAreaRules::monitorToOpen(openFlags, draggedFlags), monitor);
}

QTEST_GUILESS_MAIN(WorkAreaRulesTest)
#include "tst_work_area_rules.moc"
