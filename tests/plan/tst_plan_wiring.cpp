// The process-wide engine as the client runs it: a pop-up listener of the alarm
// hub, following device deletions and channel names of the bridge.

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "plan_fixture.h"

#include "TestDataFolder.h"

#include <QSignalSpy>
#include <QtTest>

// Each test starts from singletons set up in init() and a new temporary folder, and cleanup()
// takes both down again, so tests do not build on each other's plans. Alarms travel through
// deliver(), which queues a notice in m_waiting and has the hub fetch it through the source
// installed in init(). The tests then look at the engine's push signal, at its stored rows, or at
// whether the engine object still exists.
class PlanWiringTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds init() and cleanup() by name and runs them around each test function, not as
    // tests.
    void init();
    void cleanup();
    void alarmsFromTheHubPushWhilePopUpsAreOn();
    void deviceDeletionOfTheBridgeDropsRows();
    void releasedEngineHearsNothingMore();

private:
    void deliver(int deviceId, int channel, int alarmType, const QString &time);

    TestDataFolder *m_folder = nullptr;
    QList<DEVICENOTICE *> m_waiting;
};

void PlanWiringTest::init()
{
    EventPlanManage::ClearCurrentData();
    m_folder = new TestDataFolder;
    CCommon::Instance()->setTeardownPause([](int) {});
    MessageCenter *hub = MessageCenter::instance();
    // The swap hands over all waiting notices at once, and m_waiting keeps whatever list the hub
    // passed in. The lambda holds this object, so the hub has to be released before the object
    // goes.
    hub->setAlarmSource([this](QList<DEVICENOTICE *> &notices) { notices.swap(m_waiting); });
    hub->setSoundPlayer([](const QString &) {});
    hub->setPopupStatus(true);
}

void PlanWiringTest::cleanup()
{
    EventPlanManage::Release();
    // Runs pending deleteLater() calls now, while the hub and the bridge still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageCenter::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    // Qt wants a connection unused when it is removed, so this follows the engine's release and
    // precedes the folder's deletion.
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    delete m_folder;
    m_folder = nullptr;
}

// Returns once the hub has nothing pending, so callers can count signals straight away. A timeout
// marks the test failed but leaves only this function.
void PlanWiringTest::deliver(int deviceId, int channel, int alarmType, const QString &time)
{
    auto *notice = new DEVICENOTICE;
    notice->type = 801;
    notice->deviceId = QString::number(deviceId);
    notice->channel = channel;
    notice->subType = alarmType;
    notice->text = time;
    m_waiting.append(notice);
    MessageCenter::instance()->onSlotDispatchAlarmMessage();
    QTRY_COMPARE(MessageCenter::instance()->pendingCount(), 0);
}

void PlanWiringTest::alarmsFromTheHubPushWhilePopUpsAreOn()
{
    CHANNEL channel;
    channel.channelId = 31;
    channel.waynum = 2;
    channel.myDevice = 7;
    channel.name = QStringLiteral("仓库-2");
    CCommon::Instance()->addChannel(channel);

    EventPlanManage *engine = EventPlanManage::Instance();
    QCOMPARE(EventPlanManage::Instance(), engine);
    QCOMPARE(engine->dispatcherType, 0);
    // The plan watches number 2 of device 7, while the notice below says channel 1: notices count
    // channels from 0.
    const int planId = PlanFixture::savePlan(*engine, {QStringLiteral("warehouse"), 2, 0, true, {}, {{7, 2}}, {{7, 2, 1}}});
    QSignalSpy pushes(engine, &EventPlanManage::signalPushAlarm);

    deliver(7, 1, 2, QStringLiteral("2024-01-01 03:00:00"));
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pushes.at(0).at(0).toInt(), planId);
    QCOMPARE(pushes.at(0).at(3).toString(), QStringLiteral("仓库-2"));

    MessageCenter::instance()->setPopupStatus(false);
    // The time is one second later, so a repeated alarm time cannot be what keeps the push away.
    deliver(7, 1, 2, QStringLiteral("2024-01-01 03:00:01"));
    QCOMPARE(pushes.count(), 1);
}

void PlanWiringTest::deviceDeletionOfTheBridgeDropsRows()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    const int planId = PlanFixture::savePlan(*engine, {QStringLiteral("p"), 2, 0, true, {}, {{7, 1}, {8, 1}}, {{7, 2, 1}}});
    // The checks below do not wait, so the rows must be gone when the emit returns.
    emit CCommon::Instance()->signalDeleteDevice(7);
    QList<EPCHANNEL> channels;
    engine->GetPlanChannels(planId, channels);
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.at(0).DeviceId, 8);
    QList<linkchannel> links;
    QCOMPARE(engine->GetPlanLinks(planId, links), -1); // no link left at all
    QVERIFY(links.isEmpty());
    EPDATA plan;
    plan.ID = planId;
    QCOMPARE(engine->GetPlanById(plan), 0);
}

void PlanWiringTest::releasedEngineHearsNothingMore()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    PlanFixture::savePlan(*engine, {QStringLiteral("p"), 2, 0, true, {}, {{7, 1}}, {{7, 1, 1}}});
    // The QPointer turns null when the engine is destroyed, so it can still be asked afterwards.
    QPointer<EventPlanManage> watched(engine);
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
    // The hub outlives the engine here: it must not call the deleted listener.
    deliver(7, 0, 2, QStringLiteral("2024-01-01 03:00:00"));
    QVERIFY(EventPlanManage::Instance() != nullptr);
}

QTEST_MAIN(PlanWiringTest)
#include "tst_plan_wiring.moc"
