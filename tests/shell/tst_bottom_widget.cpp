// The bottom status bar: alarm counts by level shared by every bar, the sound
// and popup switches shared through the delivery centre, and leaving the centre.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/BottomWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

DEVICENOTICE *alarmNotice(const QString &deviceId, int channel, int alarmType)
{
    auto *notice = new DEVICENOTICE;
    // Every notice carries this same type, so the tests differ only in device, channel and
    // subType.
    notice->type = 801;
    notice->deviceId = deviceId;
    notice->channel = channel;
    // The alarm type travels in subType and comes back as the first argument of the level source:
    // passing 1 here makes countsByPlanLevel find alarmType 1 in the recorded call.
    notice->subType = alarmType;
    return notice;
}

// Hands the notices to every registered listener the way the timer would.
void deliver(QList<DEVICENOTICE *> notices)
{
    MessageCenter *center = MessageCenter::instance();
    // The swap hands the whole list over in one go, so the source must be in place before the
    // dispatch below asks for it.
    center->setAlarmSource([&notices](QList<DEVICENOTICE *> &taken) { taken.swap(notices); });
    center->onSlotDispatchAlarmMessage();
    // Works the queue off completely, so a test can check counts and captions as soon as deliver
    // returns.
    while (center->pendingCount() > 0)
        center->deliverStep();
    // The source above refers to the local list, which dies when this function returns. Putting an
    // empty source in its place keeps a later dispatch from reading it.
    center->setAlarmSource([](QList<DEVICENOTICE *> &) {});
}

QString caption(BottomWidget &bar, BottomWidget::ButtonId id)
{
    return bar.button(id)->text();
}

// Arguments of one level lookup. The record is filled by position from a braced list and its
// fields are all int, so reordering them would still compile but mix up the values.
struct LevelCall
{
    int alarmType;
    int deviceId;
    int channel;
};

} // namespace

// The level source installed in initTestCase serves every test: it writes to m_levelCalls and
// answers with m_planLevel. A test therefore sets m_planLevel before it delivers anything.
class BottomWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void captionsStartAtZero();
    void countsByPlanLevel_data();
    void countsByPlanLevel();
    void levelIsAskedOncePerNotice();
    void statisticUpdates_data();
    void statisticUpdates();
    void soundSwitchInStepAcrossBars();
    void popupSwitchInStepAcrossBars();
    void closedBarLeavesTheCentre();
    void barOutlivesTheCentre();
    void pauseButton();
    void levelButtonsReportClicks();

private:
    // Built with the test object, so it exists before initTestCase runs and goes only after
    // cleanupTestCase.
    TestDataFolder m_folder;
    QList<LevelCall> m_levelCalls;
    // Level the source answers with; -1 stands for an alarm without a plan, which is counted as a
    // notice.
    int m_planLevel = -1;
};

void BottomWidgetTest::initTestCase()
{
    prepareShellTests();
    // A player that does nothing keeps delivered alarms silent during the run.
    MessageCenter::instance()->setSoundPlayer([](const QString &) {});
    // Capturing this means m_planLevel is read at each call, so a test can change the answer
    // without installing a new source.
    AlarmLevelStatistic::instance()->setLevelSource([this](int alarmType, int deviceId, int channel) {
        m_levelCalls.append({alarmType, deviceId, channel});
        return m_planLevel;
    });
}

void BottomWidgetTest::init()
{
    // The statistic is one object for the whole process. Without this reset the counts of one test
    // would show in the captions of the next.
    AlarmLevelStatistic::instance()->reset();
    m_levelCalls.clear();
    m_planLevel = -1;
}

void BottomWidgetTest::cleanupTestCase()
{
    MessageCenter::release();
}

void BottomWidgetTest::captionsStartAtZero()
{
    BottomWidget bar;
    QCOMPARE(caption(bar, BottomWidget::TotalButton), QStringLiteral("Total: 0"));
    QCOMPARE(caption(bar, BottomWidget::AlarmButton), QStringLiteral("Alarm: 0"));
    QCOMPARE(caption(bar, BottomWidget::ImportantButton), QStringLiteral("Important: 0"));
    QCOMPARE(caption(bar, BottomWidget::NormalButton), QStringLiteral("Normal: 0"));
    QCOMPARE(caption(bar, BottomWidget::NoticeButton), QStringLiteral("Notice: 0"));
    // The bar is not shown here, so isVisible would be false for every button. isHidden picks out
    // the ones hidden in their own right.
    QVERIFY(bar.button(BottomWidget::UserButton)->isHidden());
    QVERIFY(bar.button(BottomWidget::PauseButton)->isHidden());
    QVERIFY(!bar.button(BottomWidget::PauseButton)->isEnabled());
    QCOMPARE(bar.dispatcherType, 1);
}

void BottomWidgetTest::countsByPlanLevel_data()
{
    QTest::addColumn<int>("planLevel");
    QTest::addColumn<QList<int>>("expected"); // total, alarm, important, normal, notice

    // Levels 0 to 3 raise the counter at index level + 1, and the total rises in each row: level 2
    // gives {1, 0, 0, 1, 0}. Level -1 lands on the notice counter, just as level 3 does.
    QTest::newRow("alarm (0)") << 0 << QList<int>{1, 1, 0, 0, 0};
    QTest::newRow("important (1)") << 1 << QList<int>{1, 0, 1, 0, 0};
    QTest::newRow("normal (2)") << 2 << QList<int>{1, 0, 0, 1, 0};
    QTest::newRow("notice (3)") << 3 << QList<int>{1, 0, 0, 0, 1};
    QTest::newRow("no plan (-1)") << -1 << QList<int>{1, 0, 0, 0, 1};
}

void BottomWidgetTest::countsByPlanLevel()
{
    QFETCH(int, planLevel);
    QFETCH(QList<int>, expected);
    m_planLevel = planLevel;
    BottomWidget bar;
    // The bar has to exist by now, because the counting goes through a listening bar. The id is
    // text in the notice and reaches the level source as the number 7.
    deliver({alarmNotice(QStringLiteral("7"), 2, 1)});

    QCOMPARE(m_levelCalls.size(), 1);
    QCOMPARE(m_levelCalls[0].alarmType, 1);
    QCOMPARE(m_levelCalls[0].deviceId, 7);
    QCOMPARE(m_levelCalls[0].channel, 3); // channels count from 1
    // The order must match both the Counter values 0 to 4 and the expected columns, since one
    // index walks through all three.
    const BottomWidget::ButtonId buttons[] = {BottomWidget::TotalButton, BottomWidget::AlarmButton,
                                              BottomWidget::ImportantButton, BottomWidget::NormalButton,
                                              BottomWidget::NoticeButton};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Counter(i)), expected[i]);
        // The blank before the number matters: with 1 expected, a caption ending in \": 11\" does
        // not pass.
        QVERIFY2(caption(bar, buttons[i]).endsWith(QStringLiteral(" %1").arg(expected[i])),
                 qPrintable(caption(bar, buttons[i])));
    }
}

void BottomWidgetTest::levelIsAskedOncePerNotice()
{
    m_planLevel = 1;
    BottomWidget home;
    BottomWidget monitor;
    BottomWidget playback;
    // Three bars hear three notices, yet only three lookups and a total of 3 may result. If each
    // bar counted for itself, there would be nine.
    deliver({alarmNotice(QStringLiteral("3"), 0, 2), alarmNotice(QStringLiteral("3"), 1, 2),
             alarmNotice(QStringLiteral("not a number"), 0, 4)});
    QCOMPARE(m_levelCalls.size(), 3);
    // An id that is not a number becomes device 0, and its notice is still counted.
    QCOMPARE(m_levelCalls[2].deviceId, 0);
    for (BottomWidget *bar : {&home, &monitor, &playback}) {
        QCOMPARE(caption(*bar, BottomWidget::TotalButton), QStringLiteral("Total: 3"));
        QCOMPARE(caption(*bar, BottomWidget::ImportantButton), QStringLiteral("Important: 3"));
    }
}

void BottomWidgetTest::statisticUpdates_data()
{
    QTest::addColumn<int>("alarmsBefore"); // alarms of plan level 0 counted first
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("alarmAfter");
    QTest::addColumn<int>("totalAfter");

    // Here level 4 addresses the alarm counter and level 0 the total, unlike the plan levels,
    // where 0 means alarm. No alarm has been counted, so -1 would lead below zero and the counter
    // stays at 0.
    QTest::newRow("alarm below zero stays zero") << 0 << 4 << -1 << 0 << 0;
    // 3 - 2 leaves 1 alarm while the total keeps its 3: a change to one level does not carry over
    // to the total.
    QTest::newRow("alarm 3 less 2") << 3 << 4 << -2 << 1 << 3;
    QTest::newRow("total less 1") << 3 << 0 << -1 << 3 << 2;
    QTest::newRow("unknown level") << 3 << 5 << -2 << 3 << 3;
}

void BottomWidgetTest::statisticUpdates()
{
    QFETCH(int, alarmsBefore);
    QFETCH(int, level);
    QFETCH(int, changed);
    QFETCH(int, alarmAfter);
    QFETCH(int, totalAfter);
    // Must be 0 before the loop, so that each counted alarm raises both the alarm counter and the
    // total.
    m_planLevel = 0;
    BottomWidget bar;
    // Calls the bar directly, without the centre; three rounds give Alarm 3 and Total 3 as the
    // starting point.
    for (int i = 0; i < alarmsBefore; ++i)
        bar.onCountAlarmByLevel(1, 1, 1);
    bar.onSlotLevelStatisticUpdate(level, changed);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Alarm), alarmAfter);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Total), totalAfter);
    QCOMPARE(caption(bar, BottomWidget::AlarmButton), QStringLiteral("Alarm: %1").arg(alarmAfter));
}

void BottomWidgetTest::soundSwitchInStepAcrossBars()
{
    MessageCenter *center = MessageCenter::instance();
    // The switch lives in the centre and outlasts a test, so the starting state is set explicitly,
    // before the bars read it.
    center->setSoundStatus(false);
    BottomWidget first;
    BottomWidget second;
    QVERIFY(second.button(BottomWidget::SoundButton)->styleSheet().contains(QStringLiteral("close-sound")));

    QTest::mouseClick(first.button(BottomWidget::SoundButton), Qt::LeftButton);
    QVERIFY(center->soundStatus());
    for (BottomWidget *bar : {&first, &second}) {
        const QString style = bar->button(BottomWidget::SoundButton)->styleSheet();
        // The slash before the name and the bracket after it keep a style sheet with the
        // close-sound picture from matching.
        QVERIFY2(style.contains(QStringLiteral(":/sysButton/sound)")), qPrintable(style));
    }

    QTest::mouseClick(second.button(BottomWidget::SoundButton), Qt::LeftButton);
    QVERIFY(!center->soundStatus());
    for (BottomWidget *bar : {&first, &second})
        QVERIFY(bar->button(BottomWidget::SoundButton)->styleSheet().contains(QStringLiteral("close-sound")));
}

void BottomWidgetTest::popupSwitchInStepAcrossBars()
{
    MessageCenter *center = MessageCenter::instance();
    center->setPopupStatus(true);
    BottomWidget first;
    BottomWidget second;
    // The caption names what a click will do, not the present state: popups are on, so it reads
    // \"Close pop\".
    QCOMPARE(second.button(BottomWidget::PopupButton)->text(), QStringLiteral("Close pop"));

    QSignalSpy shut(&first, &BottomWidget::onClickedShutPopup);
    QTest::mouseClick(first.button(BottomWidget::PopupButton), Qt::LeftButton);
    QCOMPARE(shut.count(), 1);
    QVERIFY(!center->popupStatus());
    QCOMPARE(first.button(BottomWidget::PopupButton)->text(), QStringLiteral("Open pop"));
    QCOMPARE(second.button(BottomWidget::PopupButton)->text(), QStringLiteral("Open pop"));

    // A bar made while popups are off reads the same.
    BottomWidget third;
    QCOMPARE(third.button(BottomWidget::PopupButton)->text(), QStringLiteral("Open pop"));

    QTest::mouseClick(second.button(BottomWidget::PopupButton), Qt::LeftButton);
    QVERIFY(center->popupStatus());
    for (BottomWidget *bar : {&first, &second, &third})
        QCOMPARE(bar->button(BottomWidget::PopupButton)->text(), QStringLiteral("Close pop"));
}

void BottomWidgetTest::closedBarLeavesTheCentre()
{
    m_planLevel = 2;
    // Held by pointer so that this bar can be destroyed in the middle of the test while the second
    // one lives on.
    auto first = std::make_unique<BottomWidget>();
    BottomWidget second;
    deliver({alarmNotice(QStringLiteral("1"), 0, 3)});
    QCOMPARE(m_levelCalls.size(), 1);

    // The first bar counted; once it is gone the next one takes over, and the
    // centre never calls the deleted bar.
    first.reset();
    deliver({alarmNotice(QStringLiteral("1"), 0, 3), alarmNotice(QStringLiteral("1"), 0, 3)});
    QCOMPARE(m_levelCalls.size(), 3);
    // One notice counted by the first bar plus two by the second make 3: the counts belong to the
    // shared statistic and outlive the bar that made them.
    QCOMPARE(caption(second, BottomWidget::NormalButton), QStringLiteral("Normal: 3"));
}

void BottomWidgetTest::barOutlivesTheCentre()
{
    auto bar = std::make_unique<BottomWidget>();
    MessageCenter::release();
    bar.reset(); // must not bring the centre back nor touch the old one
    // Getting this far is the check itself; a destructor that touched the deleted centre could
    // crash before it.
    QVERIFY(true);
    // This makes a new centre, which lacks the silent player from initTestCase, so it is set again
    // for the tests that follow.
    MessageCenter::instance()->setSoundPlayer([](const QString &) {});
}

void BottomWidgetTest::pauseButton()
{
    BottomWidget bar;
    // Children of a window that is not shown are never visible, so without this the isVisible
    // checks after showPauseButton(false) could not hold.
    bar.show();
    bar.showPauseButton(true);
    QVERIFY(!bar.button(BottomWidget::PopupButton)->isVisible());
    QVERIFY(!bar.button(BottomWidget::PauseButton)->isVisible());
    bar.showPauseButton(false);
    QVERIFY(bar.button(BottomWidget::PopupButton)->isVisible());
    bar.setPauseButtonStatus(true);
    QVERIFY(bar.button(BottomWidget::PauseButton)->styleSheet().contains(QStringLiteral("#cccccc")));
    bar.setPauseButtonStatus(false);
    QVERIFY(!bar.button(BottomWidget::PauseButton)->styleSheet().contains(QStringLiteral("#cccccc")));
}

void BottomWidgetTest::levelButtonsReportClicks()
{
    BottomWidget bar;
    // A QSignalSpy records only what is emitted after it is made, so all five stand ready before
    // the first click.
    QSignalSpy total(&bar, &BottomWidget::onClickedTotal);
    QSignalSpy alarm(&bar, &BottomWidget::onClickedAlarm);
    QSignalSpy important(&bar, &BottomWidget::onClickedImportant);
    QSignalSpy normal(&bar, &BottomWidget::onClickedNormal);
    QSignalSpy notice(&bar, &BottomWidget::onClickedNotice);
    QTest::mouseClick(bar.button(BottomWidget::TotalButton), Qt::LeftButton);
    QTest::mouseClick(bar.button(BottomWidget::AlarmButton), Qt::LeftButton);
    QTest::mouseClick(bar.button(BottomWidget::ImportantButton), Qt::LeftButton);
    QTest::mouseClick(bar.button(BottomWidget::NormalButton), Qt::LeftButton);
    QTest::mouseClick(bar.button(BottomWidget::NoticeButton), Qt::LeftButton);
    QCOMPARE(QList<int>({total.count(), alarm.count(), important.count(), normal.count(), notice.count()}),
             QList<int>({1, 1, 1, 1, 1}));
}

// Runs the private slots in the order they are declared. The moc file is included because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(BottomWidgetTest)
#include "tst_bottom_widget.moc"
