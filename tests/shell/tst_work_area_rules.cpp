#include "shell/WorkAreaRules.h"

#include <QtTest>

using Area = TitleWidget::Area;

class WorkAreaRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void areaRules_data();
    void areaRules();
    void detachedPositionCentresAt200();
    void mainWindowSize_data();
    void mainWindowSize();
    void mainWindowPlace_data();
    void mainWindowPlace();
    void monitorToOpen_data();
    void monitorToOpen();
};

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
    QVERIFY(WorkAreaRules::hasRight(0xFFFF, required));
    QCOMPARE(WorkAreaRules::hasRight(0xFFFF & ~right, required), right == 0);
}

void WorkAreaRulesTest::detachedPositionCentresAt200()
{
    QCOMPARE(WorkAreaRules::detachedPosition(QRect(0, 0, 1920, 1080), QSize(1024, 768)), QPoint(448, 200));
    QCOMPARE(WorkAreaRules::detachedPosition(QRect(0, 0, 1025, 900), QSize(1024, 670)), QPoint(0, 200));
    // Wider than the desktop: the window starts left of it, as the integer rule says.
    QCOMPARE(WorkAreaRules::detachedPosition(QRect(0, 0, 1000, 700), QSize(1220, 768)), QPoint(-110, 200));
}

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

void WorkAreaRulesTest::mainWindowPlace_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QSize>("placedMinimum");
    QTest::newRow("wide on a large screen, kept and centred")
        << QSize(352, 288) << QSize(1220, 768) << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1040)
        << QRect(350, 156, 1220, 768) << QSize(352, 288);
    QTest::newRow("standard on 1024 x 768 exactly") << QSize(352, 288) << QSize(1024, 768) << QRect(0, 0, 1024, 768)
                                                    << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768)
                                                    << QSize(352, 288);
    QTest::newRow("wide on 1024 x 768") << QSize(352, 288) << QSize(1220, 768) << QRect(0, 0, 1024, 768)
                                        << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768) << QSize(352, 288);
    QTest::newRow("standard above a task bar") << QSize(352, 288) << QSize(1024, 768) << QRect(0, 0, 1024, 768)
                                               << QRect(0, 0, 1024, 728) << QRect(0, 0, 1024, 728)
                                               << QSize(352, 288);
    QTest::newRow("configured, minimum cut too")
        << QSize(1280, 900) << QSize(1280, 900) << QRect(0, 0, 1280, 800) << QRect(0, 30, 1280, 770)
        << QRect(0, 30, 1280, 770) << QSize(1280, 770);
    QTest::newRow("wide on the second screen's free area")
        << QSize(352, 288) << QSize(1220, 768) << QRect(0, 0, 2944, 1080) << QRect(1920, 0, 1024, 740)
        << QRect(1920, 0, 1024, 740) << QSize(352, 288);
    QTest::newRow("narrower screen, height fits") << QSize(352, 288) << QSize(1024, 600) << QRect(0, 0, 800, 768)
                                                  << QRect(0, 0, 800, 768) << QRect(0, 84, 800, 600)
                                                  << QSize(352, 288);
}

void WorkAreaRulesTest::mainWindowPlace()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    QFETCH(QRect, desktop);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QFETCH(QSize, placedMinimum);
    const WorkAreaRules::WindowPlace place = WorkAreaRules::mainWindowPlace({minimum, size}, desktop, area);
    QCOMPARE(QRect(place.position, place.size), placed);
    QCOMPARE(place.minimum, placedMinimum);
}

void WorkAreaRulesTest::monitorToOpen_data()
{
    QTest::addColumn<QList<bool>>("open");
    QTest::addColumn<QList<bool>>("dragged");
    QTest::addColumn<int>("monitor");
    QTest::newRow("none open") << QList<bool>{false, false, false, false} << QList<bool>{false, false, false, false}
                               << 1;
    QTest::newRow("first two open") << QList<bool>{true, true, false, false}
                                    << QList<bool>{false, false, false, false} << 3;
    QTest::newRow("closed but dragged out is skipped")
        << QList<bool>{true, false, false, false} << QList<bool>{false, true, false, false} << 3;
    QTest::newRow("all in use") << QList<bool>{true, true, true, false} << QList<bool>{false, false, false, true} << 0;
}

void WorkAreaRulesTest::monitorToOpen()
{
    QFETCH(QList<bool>, open);
    QFETCH(QList<bool>, dragged);
    QFETCH(int, monitor);
    const bool openFlags[4] = {open[0], open[1], open[2], open[3]};
    const bool draggedFlags[4] = {dragged[0], dragged[1], dragged[2], dragged[3]};
    QCOMPARE(WorkAreaRules::monitorToOpen(openFlags, draggedFlags), monitor);
}

QTEST_GUILESS_MAIN(WorkAreaRulesTest)
#include "tst_work_area_rules.moc"
