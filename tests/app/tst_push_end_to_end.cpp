// The whole alarm road in the running client: a plan on a simulated channel,
// an alarm injected there: the family's sound plays, the status bar counts it
// at the plan's level and the push window shows the linked channel live;
// closing hides it, and with popups off an alarm opens nothing.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanEditBuffer.h"
#include "plan/WeekSchedule.h"
#include "planview/PushDetails.h"
#include "planview/PushVideoWindow.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/MainWindow.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QtTest>

namespace {

// Runs one session through two identical alarms and compares what follows with popups on and then
// off. storePlan builds the plan in the static current data of EventPlanManage and saves it; the
// test does this only once device 1 is online. The sound hook, both switches and the starting
// count are set before the first alarm, so that nothing it causes is missed. This address ties
// together the simulated recorder, the stored device and both injections.
const char *const kDockRecorderAddress = "192.168.1.40";

// Motion on channel 2 shows channel 2 live, at level 1.
int storePlan(EventPlanManage *engine)
{
    // The setters below are static and work on one shared plan under edit, so leftovers are
    // cleared before the new plan's id is read.
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);
    const int planId = engine->GetCurrentPlanId();
    EPCHANNEL source;
    source.parentSN = planId;
    // 62 goes with Num 2 and with the 60 handed to deviceChannels in the test; change them
    // together.
    source.ChannelId = 62;
    source.DeviceId = 1;
    source.Num = 2;
    source.AlarmType = 2;
    EventPlanManage::SetCurrentChannels({source});
    EventPlanManage::SetCurrentAlarmType(2);
    linkchannel link;
    link.parentSN = planId;
    link.ChannelId = 62;
    link.DeviceId = 1;
    link.Num = 2;
    link.Link = PlanLinkLive;
    EventPlanManage::SetCurrentLinks({link});
    // Each schedule byte is armed, so the plan holds at whatever day and hour the test runs. The
    // setter gets a bare pointer, so the array must have the full kPlanScheduleBytes.
    const QByteArray armed(kPlanScheduleBytes, char(WeekSchedule::kArmed));
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(armed.constData()));
    EventPlanManage::SetCurrentActive(true);
    EventPlanManage::SetCurrentLevel(1);
    // Read back, renamed and set again, so that only the name differs from what the edit already
    // holds.
    EPDATA plan;
    engine->GetCurrentEPData(plan);
    plan.setName(QStringLiteral("Dock motion"));
    EventPlanManage::SetCurrentEPData(plan);
    return engine->SaveCurrentData() ? planId : -1;
}

} // namespace

class PushEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void alarmOpensPushWindow();
};

void PushEndToEndTest::alarmOpensPushWindow()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedSite(5, {{kDockRecorderAddress, "SIM-NVR-0040"}}));
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("dock NVR"), QString::fromLatin1(kDockRecorderAddress))},
                       {},
                       deviceChannels(1, 4, 60, QStringLiteral("dock %1")),
                       false}));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("push-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    MainWindow *window = session.mainWindow();
    auto *push = window->findChild<PushVideoWindow *>();
    QVERIFY(push);
    QVERIFY(!push->isVisible());

    EventPlanManage *engine = EventPlanManage::Instance();
    const int planId = storePlan(engine);
    QVERIFY(planId > 0);

    MessageCenter *center = MessageCenter::instance();
    QStringList sounds;
    // Stands in for playback: the paths are collected, and the test needs no audio device.
    center->setSoundPlayer([&sounds](const QString &path) { sounds << path; });
    center->setSoundStatus(true);
    center->setPopupStatus(true);
    AlarmLevelStatistic *statistic = AlarmLevelStatistic::instance();
    const AlarmLevelStatistic::Counter counter = AlarmLevelStatistic::counterForPlanLevel(1);
    // Counts are compared with this starting value, so the two alarms must give before + 1 and
    // before + 2.
    const int before = statistic->count(counter);
    // Emptied just before the alarm, so the later check for exactly one 201 request counts nothing
    // from login.
    VellixSim_clearLog();

    QVERIFY(VellixSim_injectAlarm(kDockRecorderAddress, 8000, 2, 2, 1) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(push->isVisible(), 10000);
    QString motionSound;
    GlobalDataCenter::instance()->getMotionDetectSound(motionSound);
    QTRY_VERIFY(sounds.contains(motionSound));
    QTRY_COMPARE(statistic->count(counter), before + 1);
    QTRY_COMPARE(push->decision().shown().planId, planId);
    QCOMPARE(push->details()->nameText(), QStringLiteral("Dock motion"));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorRequests(201).size() == 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(push->grid()->isOpenFinished(), 5000);

    push->closeButton()->click();
    QVERIFY(!push->isVisible());

    // Popups off: the alarm is counted, the window stays shut.
    center->setPopupStatus(false);
    QVERIFY(VellixSim_injectAlarm(kDockRecorderAddress, 8000, 2, 2, 1) >= 1);
    // The count is awaited first because it proves that the second alarm has arrived. Checking at
    // once that the window is hidden would pass even if the alarm were still on its way.
    QTRY_COMPARE_WITH_TIMEOUT(statistic->count(counter), before + 2, 10000);
    QCoreApplication::processEvents();
    QVERIFY(!push->isVisible());
    QCOMPARE(push->decision().shown().planId, -1);

    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(PushEndToEndTest)
#include "tst_push_end_to_end.moc"
