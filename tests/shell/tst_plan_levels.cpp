// The status bars take an alarm's level from the plan engine.

#include "TestDataFolder.h"
#include "plan/EventPlanManage.h"
#include "plan/WeekSchedule.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/PlanLevelSource.h"

#include <QtTest>

class PlanLevelsTest : public QObject
{
    Q_OBJECT

private slots:
    void levelOfTheCoveringPlan();

private:
    TestDataFolder m_folder;
};

void PlanLevelsTest::levelOfTheCoveringPlan()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);
    const int planId = engine->GetCurrentPlanId();
    EPCHANNEL source;
    // The channel names the plan being edited as its parent.
    source.parentSN = planId;
    source.ChannelId = 1001;
    source.DeviceId = 7;
    source.Num = 3;
    source.AlarmType = 1;
    EventPlanManage::SetCurrentChannels({source});
    EventPlanManage::SetCurrentAlarmType(1);
    EventPlanManage::SetCurrentLinks({});
    // Every byte of the schedule is armed, so the result does not depend on the hour or weekday of
    // the run.
    const QByteArray armed(kPlanScheduleBytes, char(WeekSchedule::kArmed));
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(armed.constData()));
    EventPlanManage::SetCurrentActive(true);
    EventPlanManage::SetCurrentLevel(1);
    EPDATA plan;
    // The plan is read back first and only its name changed, so the other fields return as the
    // engine gave them.
    engine->GetCurrentEPData(plan);
    plan.setName(QStringLiteral("hall"));
    EventPlanManage::SetCurrentEPData(plan);
    QVERIFY(engine->SaveCurrentData());

    const AlarmLevelStatistic::LevelSource level = planAlarmLevelSource();
    // The arguments are alarm type, device and number. The saved plan covers type 1 of device 7,
    // number 3; another number or another type gives -1.
    QCOMPARE(level(1, 7, 3), 1);
    QCOMPARE(level(1, 7, 4), -1);
    QCOMPARE(level(2, 7, 3), -1);

    // The statistic is one shared instance, so it is reset before counting.
    AlarmLevelStatistic::instance()->reset();
    AlarmLevelStatistic::instance()->countAlarm(7, 3, 1);
    // No plan covers device 8, so this alarm counts as Notice, while the one before has level 1
    // and counts as Important.
    AlarmLevelStatistic::instance()->countAlarm(8, 1, 1);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Important), 1);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Notice), 1);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Total), 2);
    EventPlanManage::Release();
}

QTEST_MAIN(PlanLevelsTest)
#include "tst_plan_levels.moc"
