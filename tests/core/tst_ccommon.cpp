// The bridge over the simulated logic library: login loop, notice intake and
// pump, offline handling, ageing and teardown.

#include "bridge_fixture.h"

#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/SharedConnection.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <cstring>

// The notice signal carries its DEVICENOTICE as a void pointer, which the tests read back from spy
// arguments through QVariant.
Q_DECLARE_METATYPE(void *)

class TestCCommon : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstPassLogsEveryDeviceIn();
    void failedLoginRetry_data();
    void failedLoginRetry();
    void lostLoginReplyIsPostedAgainAfter30s();
    void deviceOfflineAlarm();
    void playProgress_data();
    void playProgress();
    void alarmNotRaisedLeavesNoTrace();
    void smartNoticeFollowsSetting_data();
    void smartNoticeFollowsSetting();
    void pumpKeepsArrivalOrderAcrossTicks();
    void ageingUsesMonotonicClock();
    void timerStepAgesWithinItsBudget();
    void decoderWindowBlocksGoAfterTheirSlot_data();
    void decoderWindowBlocksGoAfterTheirSlot();
    void callbackUsesRegisteredBridgeOnly();
    void onlineSearchGate();
    void teardownLogsOutBeforePauseAndNothingAfter();
    void databaseHandlesSharedWithStores_data();
    void databaseHandlesSharedWithStores();
    void doorDeviceFollowsTheModel();

private:
    // Both pointers are valid only between init() and cleanup().
    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_fixture = nullptr;
};

// Runs before each test and each data row, so no devices, queued notices or clock values carry
// over from one to the next.
void TestCCommon::init()
{
    m_folder = new TestDataFolder;
    m_fixture = new BridgeFixture;
}

// Runs after a failed test as well. The fixture goes before the folder, in reverse order of
// creation. callbackUsesRegisteredBridgeOnly() starts by expecting no bridge, so none may outlive
// this.
void TestCCommon::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestCCommon::firstPassLogsEveryDeviceIn()
{
    CCommon *bridge = m_fixture->create();
    m_fixture->addSiteDevices();
    bridge->startReloginTimer(3000);

    // Called directly, so the test does not wait for the 3000 ms timer.
    bridge->reloginDevices();
    // 999999999 stands for a login that has been posted and not yet answered; the reply turns it
    // into 1 or into a negative error code.
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(bridge->getDeviceStatus(id), 999999999);
    const QList<QJsonObject> logins = BridgeFixture::requests(CMD_LOGIN);
    QCOMPARE(logins.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The requests are logged in id order: entry 0 is device 1, which was built from
        // kSimDevices[0].
        QCOMPARE(logins[i].value("t3").toString(), QString::number(i + 1));
        QCOMPARE(logins[i].value("t1").toString(), QString::fromLatin1(kSimDevices[i].address));
        QCOMPARE(logins[i].value("p5").toInt(), 1);
    }

    // Connected before settle(), because that is where the replies are pumped. One notice per
    // login makes three.
    QSignalSpy notices(bridge, &CCommon::signalDeviceNotice);
    m_fixture->settle();
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(bridge->getDeviceStatus(id), 1);
    QCOMPARE(notices.size(), 3);

    // Online devices are left alone by the next pass.
    BridgeFixture::clearLog();
    bridge->reloginDevices();
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), 0);
}

void TestCCommon::failedLoginRetry_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("retried");
    // The codes fall into two groups: -9998 and -9996 end the attempts, while -9997 and -9994 let
    // the next pass post another login.
    QTest::newRow("wrong password") << -9998 << false;
    QTest::newRow("locked") << -9996 << false;
    QTest::newRow("timeout") << -9997 << true;
    QTest::newRow("busy") << -9994 << true;
}

void TestCCommon::failedLoginRetry()
{
    QFETCH(int, failure);
    QFETCH(bool, retried);
    CCommon *bridge = m_fixture->create();
    bridge->addDevice(BridgeFixture::device(4, kSimDevices[0]));

    // The override spoils one login only. A second one is answered normally, which is why a
    // retried row ends at status 1.
    VellixSim_override(CMD_LOGIN, failure, 0, 1);
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(4), failure);

    BridgeFixture::clearLog();
    // The log was cleared, so the count below covers this second pass alone. A device that is not
    // retried keeps its error code as its status.
    m_fixture->advance(3000);
    bridge->reloginDevices();
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), retried ? 1 : 0);
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(4), retried ? 1 : failure);
}

void TestCCommon::lostLoginReplyIsPostedAgainAfter30s()
{
    CCommon *bridge = m_fixture->create();
    bridge->addDevice(BridgeFixture::device(2, kSimDevices[1]));

    // With VELLIX_SIM_KEEP_RESULT and -1 the simulator loses the reply to one login, so the status
    // is still pending after settle().
    VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, -1, 1);
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(2), 999999999);

    BridgeFixture::clearLog();
    // Just under the limit, a pending login is not posted twice. The single millisecond added
    // below makes it 30000, and the login goes out again.
    m_fixture->advance(29999);
    bridge->reloginDevices();
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), 0);

    m_fixture->advance(1);
    bridge->reloginDevices();
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), 1);
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(2), 1);
}

void TestCCommon::deviceOfflineAlarm()
{
    CCommon *bridge = m_fixture->create();
    m_fixture->addSiteDevices();
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    // Drops the logins from the log, so that the logout search further down sees only what the
    // offline alarm causes.
    BridgeFixture::clearLog();

    QSignalSpy down(bridge, &CCommon::signalDeviceDown);
    QSignalSpy notices(bridge, &CCommon::signalDeviceNotice);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    // Waits for the simulator without running the pump, unlike settle(). That keeps the two steps
    // apart: the callback has run, but the device status is still 1.
    VellixSim_waitIdle(5000);

    // The callback puts the alarm on the alarm list at once.
    QList<DEVICENOTICE *> alarms;
    bridge->takeAlarmNotices(alarms);
    QCOMPARE(alarms.size(), 1);
    QCOMPARE(alarms.first()->type, int(NTF_ALARM));
    QCOMPARE(alarms.first()->subType, 233);
    QCOMPARE(alarms.first()->deviceId, QStringLiteral("1"));
    // takeAlarmNotices() hands the notices over, so the caller has to delete them.
    qDeleteAll(alarms);

    // The queued copy takes the device offline at the pump.
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 0);
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().first().toInt(), 1);
    const QList<QJsonObject> logouts = BridgeFixture::requests(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().value("t2").toString(), QStringLiteral("1"));
    // Other notices may arrive in the same settle(), so only alarms of subtype 233 are counted.
    // The pointers can still be read after their signal because the bridge keeps recent notices
    // until they age out.
    int emittedAlarms = 0;
    for (const QList<QVariant> &arguments : notices) {
        auto *notice = static_cast<DEVICENOTICE *>(arguments.first().value<void *>());
        if (notice->type == NTF_ALARM && notice->subType == 233)
            ++emittedAlarms;
    }
    QCOMPARE(emittedAlarms, 1);
    // The alarm names device 1, so its neighbours must stay online.
    QCOMPARE(bridge->getDeviceStatus(2), 1);

    // Unreachable devices fail with a timeout and are retried until they are back.
    bridge->reloginDevices();
    m_fixture->settle();
    QVERIFY(bridge->getDeviceStatus(1) != 1);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
}

// The empty braces zero the whole message, so a test sets only the fields it is about and the
// texts start out empty.
static LogicMessage block(int code)
{
    LogicMessage message{};
    message.code = code;
    return message;
}

void TestCCommon::playProgress_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("emitted");
    // Only the final step reaches receivers; 37 and 99 are recorded without a signal.
    QTest::newRow("37") << 37 << false;
    QTest::newRow("99") << 99 << false;
    QTest::newRow("100") << 100 << true;
}

void TestCCommon::playProgress()
{
    QFETCH(int, progress);
    QFETCH(bool, emitted);
    CCommon *bridge = m_fixture->create();
    QSignalSpy notices(bridge, &CCommon::signalDeviceNotice);

    LogicMessage message = block(NTF_PROGRESS);
    message.param1 = progress;
    // param3 is the key and param4 the value of the progress record: getDownloadProgress(77)
    // returns 1700000123 whatever the percentage is.
    message.param3 = 77;
    message.param4 = 1700000123;
    VellixSim_injectRaw(&message);
    m_fixture->settle();

    QCOMPARE(bridge->getDownloadProgress(77), int64_t(1700000123));
    QCOMPARE(notices.size(), emitted ? 1 : 0);
    if (emitted) {
        auto *notice = static_cast<DEVICENOTICE *>(notices.first().first().value<void *>());
        // In the emitted notice the percentage from param1 arrives as value1, and the key from
        // param3 as count.
        QCOMPARE(notice->type, int(NTF_PROGRESS));
        QCOMPARE(notice->value1, 100);
        QCOMPARE(notice->count, 77);
    }
    // A step that is not emitted is not kept among the recent notices either.
    QCOMPARE(bridge->recentNoticeCount(), emitted ? 1 : 0);
}

void TestCCommon::alarmNotRaisedLeavesNoTrace()
{
    CCommon *bridge = m_fixture->create();
    QSignalSpy notices(bridge, &CCommon::signalDeviceNotice);
    LogicMessage message = block(NTF_ALARM);
    message.param1 = 233;
    // Type and subtype are those of the offline alarm, but with 2 in param2 the callback must drop
    // the message, leaving nothing on the queue or on the alarm list.
    message.param2 = 2;
    qstrcpy(message.text1, "1");
    VellixSim_injectRaw(&message);
    // Using settle() here would run the pump, and an empty queue would then prove nothing about
    // the callback.
    VellixSim_waitIdle(5000);

    QCOMPARE(bridge->queuedNoticeCount(), 0);
    QList<DEVICENOTICE *> alarms;
    bridge->takeAlarmNotices(alarms);
    QCOMPARE(alarms.size(), 0);
    m_fixture->settle();
    QCOMPARE(notices.size(), 0);
    QCOMPARE(bridge->recentNoticeCount(), 0);
}

void TestCCommon::smartNoticeFollowsSetting_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void TestCCommon::smartNoticeFollowsSetting()
{
    QFETCH(bool, enabled);
    CCommon *bridge = m_fixture->create(enabled);
    QCOMPARE(bridge->isSmartEnabled(), enabled);
    LogicMessage message = block(NTF_SMART_ALARM);
    message.param1 = 181;
    qstrcpy(message.text1, "1");
    VellixSim_injectRaw(&message);
    VellixSim_waitIdle(5000);

    QList<DEVICENOTICE *> alarms;
    bridge->takeAlarmNotices(alarms);
    // With the setting off, the notice is dropped instead of put on the alarm list.
    QCOMPARE(alarms.size(), enabled ? 1 : 0);
    qDeleteAll(alarms);
    // Never queued for the pump either way.
    QCOMPARE(bridge->queuedNoticeCount(), 0);
}

void TestCCommon::pumpKeepsArrivalOrderAcrossTicks()
{
    CCommon *bridge = m_fixture->create();
    QSignalSpy notices(bridge, &CCommon::signalDeviceNotice);
    for (int i = 0; i < 50; ++i) {
        LogicMessage message = block(NTF_CODE_ZERO);
        // Numbers the blocks. param2 comes back as value1, and code NTF_CODE_ZERO comes back as
        // type NTF_STATUS, so the order can be checked at the end.
        message.param2 = i;
        VellixSim_injectRaw(&message);
    }
    VellixSim_waitIdle(5000);
    QCOMPARE(bridge->queuedNoticeCount(), 50);

    // Without a budget each tick still takes one block, the oldest.
    bridge->setPumpBudgetNs(0);
    // pumpNotices() returns how many blocks it took. A budget of 0 must not starve the queue, so
    // these two ticks take blocks 0 and 1.
    QCOMPARE(bridge->pumpNotices(), 1);
    QCOMPARE(bridge->pumpNotices(), 1);
    // With the normal budget one tick works the rest off.
    bridge->setPumpBudgetNs(8000000);
    // 50 blocks less the two already taken, within a budget of 8 ms.
    QCOMPARE(bridge->pumpNotices(), 48);
    QCOMPARE(notices.size(), 50);
    for (int i = 0; i < 50; ++i) {
        auto *notice = static_cast<DEVICENOTICE *>(notices.at(i).first().value<void *>());
        QCOMPARE(notice->type, int(NTF_STATUS));
        QCOMPARE(notice->value1, i);
    }
}

void TestCCommon::ageingUsesMonotonicClock()
{
    CCommon *bridge = m_fixture->create();
    LogicMessage message = block(NTF_CODE_ZERO);
    VellixSim_injectRaw(&message);
    m_fixture->settle();
    // Puts the two notices 4000 ms apart, so that one can come of age without the other.
    m_fixture->advance(4000);
    VellixSim_injectRaw(&message);
    m_fixture->settle();
    QCOMPARE(bridge->recentNoticeCount(), 2);

    // The system clock goes back an hour: nothing waits for it to catch up.
    m_fixture->wallSeconds -= 3600;
    // The first notice is now 4000 + 6000 = 10000 ms old, which is not yet enough; its age has to
    // exceed ten seconds.
    m_fixture->monotonicMs += 6000;
    QCOMPARE(bridge->ageNotices(), 0);
    // At 10001 ms the first notice goes. The second is only 6001 ms old and stays.
    m_fixture->monotonicMs += 1;
    QCOMPARE(bridge->ageNotices(), 1);
    QCOMPARE(bridge->recentNoticeCount(), 1);
    // One tick releases every notice that is old enough, not one per tick.
    VellixSim_injectRaw(&message);
    m_fixture->settle();
    // The second notice is now 26001 ms old and the third 20000 ms, so a single call releases
    // both.
    m_fixture->monotonicMs += 20000;
    QCOMPARE(bridge->ageNotices(), 2);
    QCOMPARE(bridge->recentNoticeCount(), 0);
}

void TestCCommon::timerStepAgesWithinItsBudget()
{
    CCommon *bridge = m_fixture->create();
    // A burst of notices, pumped, then all of them ten seconds old at once.
    constexpr int kAged = 3000;
    LogicMessage message = block(NTF_CODE_ZERO);
    for (int i = 0; i < kAged; ++i)
        VellixSim_injectRaw(&message);
    m_fixture->settle();
    QCOMPARE(bridge->recentNoticeCount(), kAged);
    // One millisecond past the limit for the whole burst, while the five blocks injected next stay
    // young.
    m_fixture->monotonicMs += 10001;
    // Blocks waiting for the same tick.
    constexpr int kQueued = 5;
    for (int i = 0; i < kQueued; ++i)
        VellixSim_injectRaw(&message);
    // Leaves the five blocks on the queue, so ageing and pumping compete for the same tick.
    VellixSim_waitIdle(5000);
    QCOMPARE(bridge->queuedNoticeCount(), kQueued);

    // Each look at the pump's clock finds 0.1 ms more gone.
    qint64 nowNs = 0;
    // The clock moves only when it is read, so the outcome does not depend on the speed of the
    // machine. A budget of 8 ms, for example, would be used up after 80 looks, long before 3000
    // notices are released.
    bridge->setPumpClock([&nowNs] { return nowNs += 100 * 1000; });
    QSignalSpy pumped(bridge, &CCommon::signalDeviceNotice);
    bridge->onPumpTimer();
    // The tick neither releases the whole burst at once nor leaves the queue waiting.
    const int releasedFirst = kAged + pumped.size() - bridge->recentNoticeCount();
    // Pumped notices join the recent ones, so they are added before subtracting. If one was pumped
    // and 2801 remain, 3000 + 1 - 2801 = 200 were released.
    QVERIFY2(releasedFirst > 0 && releasedFirst < kAged, qPrintable(QString::number(releasedFirst)));
    QVERIFY(pumped.size() >= 1);
    // The next ticks release the rest, and never the young ones.
    for (int tick = 0; tick < 1000 && bridge->recentNoticeCount() > kQueued; ++tick)
        bridge->onPumpTimer();
    // The loop gives up after 1000 ticks, so ageing that stalls shows as a failed comparison
    // rather than a hang. The monotonic clock stands still meanwhile, so the five young notices
    // never come of age.
    QCOMPARE(pumped.size(), kQueued);
    QCOMPARE(bridge->queuedNoticeCount(), 0);
    QCOMPARE(bridge->recentNoticeCount(), kQueued);
}

void TestCCommon::decoderWindowBlocksGoAfterTheirSlot_data()
{
    QTest::addColumn<bool>("receiverKeepsOne");
    QTest::newRow("read in the slot") << false;
    QTest::newRow("one kept by its receiver") << true;
}

void TestCCommon::decoderWindowBlocksGoAfterTheirSlot()
{
    QFETCH(bool, receiverKeepsOne);
    CCommon *bridge = m_fixture->create();
    // The count is not tied to this bridge, so the test compares against its starting value
    // instead of zero.
    const int blocksBefore = LogicBuffer::liveBlocks();

    // A burst of window answers as a wall load brings them, each block marked with its window.
    constexpr int kBurst = 40;
    QVector<QByteArray> windows;
    for (int w = 0; w < kBurst; ++w) {
        QByteArray bytes(DECODER_WINDOW_BLOCK_SIZE, '\0');
        // The window number goes into the first bytes and the number plus one into the last, so
        // window 7 ends in 8. A block that was cut short or mixed up with another shows in the
        // slot.
        memcpy(bytes.data(), &w, sizeof w);
        bytes[DECODER_WINDOW_BLOCK_SIZE - 1] = char(w + 1);
        windows.append(bytes);
    }
    QList<int> readInSlot;
    DEVICENOTICE *kept = nullptr;
    // Declared after the variables that the lambda captures by reference, so it is destroyed first
    // and takes the connection with it.
    QObject receiver;
    connect(bridge, &CCommon::signalDeviceNotice, &receiver, [&](void *pointer) {
        auto *notice = static_cast<DEVICENOTICE *>(pointer);
        // A failed check returns from the lambda, not from the test. The window is then missing
        // from readInSlot, and the size check below notices too.
        QVERIFY(notice->data);
        const char *bytes = static_cast<const char *>(notice->data);
        int window = -1;
        memcpy(&window, bytes, sizeof window);
        QCOMPARE(int(bytes[DECODER_WINDOW_BLOCK_SIZE - 1]), window + 1);
        readInSlot.append(window);
        if (receiverKeepsOne && window == 7) {
            // The reference has to be taken inside the slot, because once the slot returns, a
            // block that nobody holds is freed.
            notice->AddRef();
            kept = notice;
        }
    });
    for (int w = 0; w < kBurst; ++w) {
        LogicMessage message = block(CMD_DECODER_INFO);
        message.param2 = 4;
        message.param4 = w;
        qstrcpy(message.text1, "3");
        // Points into windows, which lives until the end of the test and also serves as the
        // reference for the kept block.
        message.data1 = windows[w].data();
        VellixSim_injectRaw(&message);
    }
    m_fixture->settle();

    QCOMPARE(readInSlot.size(), kBurst);
    // Every notice is still kept for late receivers, without the blocks nobody holds.
    QCOMPARE(bridge->recentNoticeCount(), kBurst);
    // Forty notices remain but their blocks are gone, except the one belonging to window 7 when
    // its receiver kept it.
    QCOMPARE(LogicBuffer::liveBlocks(), blocksBefore + (receiverKeepsOne ? 1 : 0));
    if (kept) {
        QVERIFY(kept->data);
        QCOMPARE(memcmp(kept->data, windows[7].constData(), DECODER_WINDOW_BLOCK_SIZE), 0);
        // Gives back the reference taken in the slot; without this the last count would stay one
        // too high.
        kept->Release();
    }
    m_fixture->monotonicMs += 10001;
    QCOMPARE(bridge->ageNotices(), kBurst);
    QCOMPARE(LogicBuffer::liveBlocks(), blocksBefore);
}

void TestCCommon::callbackUsesRegisteredBridgeOnly()
{
    LogicMessage message = block(NTF_CODE_ZERO);
    // No bridge: the callback must not create one.
    CCommon::onLogicNotice(&message, nullptr);
    QVERIFY(!CCommon::hasInstance());

    CCommon *bridge = m_fixture->create();
    // The callback takes its bridge from the second argument and does not look for the existing
    // instance, so a null pointer drops the message.
    CCommon::onLogicNotice(&message, nullptr);
    QCOMPARE(bridge->queuedNoticeCount(), 0);
    CCommon::onLogicNotice(&message, bridge);
    // Queued within the call itself, so no settle() is needed before counting.
    QCOMPARE(bridge->queuedNoticeCount(), 1);
}

void TestCCommon::onlineSearchGate()
{
    CCommon *bridge = m_fixture->create();
    int pass = 1;
    QVERIFY(bridge->searchOnlineDevices(&pass));
    // The first search is still unanswered, so a second is turned away. The reply that settle()
    // brings in opens the gate again.
    QVERIFY(!bridge->searchOnlineDevices(&pass));
    m_fixture->settle();
    QVERIFY(bridge->searchOnlineDevices(&pass));
    m_fixture->settle();

    // A lost reply holds the next search back for 30 s, no longer.
    VellixSim_override(CMD_SEARCH_DEVICES, VELLIX_SIM_KEEP_RESULT, -1, 1);
    QVERIFY(bridge->searchOnlineDevices(&pass));
    m_fixture->settle();
    // Same inclusive limit as for a lost login: refused at 29999 ms, allowed at 30000.
    m_fixture->advance(29999);
    QVERIFY(!bridge->searchOnlineDevices(&pass));
    m_fixture->advance(1);
    QVERIFY(bridge->searchOnlineDevices(&pass));
    // The log was never cleared: four calls returned true and posted a request, and the two
    // refused ones posted nothing.
    QCOMPARE(BridgeFixture::requests(CMD_SEARCH_DEVICES).size(), 4);
}

void TestCCommon::teardownLogsOutBeforePauseAndNothingAfter()
{
    CCommon *bridge = m_fixture->create();
    m_fixture->addSiteDevices();
    bridge->reloginDevices();
    m_fixture->settle();

    QList<int> posted;
    bool paused = false;
    int postedAfterPause = 0;
    // Installed after the logins have been answered, so the list starts with what the teardown
    // posts.
    bridge->setPostObserver([&](const LogicMessage &message, int) {
        posted.append(message.code);
        if (paused)
            ++postedAfterPause;
    });
    QList<int> logoutsAtPause;
    // Stands in for the real wait, so the test does not lose three seconds. The copy taken here
    // holds what was posted before the pause.
    bridge->setTeardownPause([&](int ms) {
        QCOMPARE(ms, 3000);
        logoutsAtPause = posted;
        paused = true;
    });
    // Both lambdas run inside this call and write to the locals above.
    m_fixture->destroy();

    // One logout for each of the three online devices, and nothing else before the pause.
    QCOMPARE(logoutsAtPause, (QList<int>{CMD_LOGOUT, CMD_LOGOUT, CMD_LOGOUT}));
    QCOMPARE(postedAfterPause, 0);
    QVERIFY(!CCommon::hasInstance());
}

void TestCCommon::databaseHandlesSharedWithStores_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("connectionName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("bridgeFirst");
    // Selector n belongs to connection connect_n. Bridge and store have to use the same name, or
    // they would not share a handle.
    QTest::newRow("Source.db, store outlives the bridge's use") << 1 << "connect_1" << "Source.db" << false;
    QTest::newRow("Source.db, bridge outlives the store's use") << 1 << "connect_1" << "Source.db" << true;
    QTest::newRow("PlanView.db, store outlives the bridge's use") << 2 << "connect_2" << "PlanView.db" << false;
    QTest::newRow("PresetPoint.db, bridge outlives the store's use") << 3 << "connect_3" << "PresetPoint.db" << true;
}

void TestCCommon::databaseHandlesSharedWithStores()
{
    QFETCH(int, selector);
    QFETCH(QString, connectionName);
    QFETCH(QString, fileName);
    QFETCH(bool, bridgeFirst);
    CCommon *bridge = m_fixture->create();
    SharedConnection store(connectionName, fileName);
    if (bridgeFirst) {
        QVERIFY(bridge->ConnectSqlite(selector));
        QVERIFY(store.acquire());
        // The store's release takes the count from two users to one, so the connection has to stay
        // open for the bridge.
        store.release();
        // The bridge still works on its handle.
        QSqlQuery query(QSqlDatabase::database(connectionName, false));
        // The handle was fetched with false, meaning do not open it, so the query works only if
        // the connection was left open.
        QVERIFY(query.exec("SELECT 1"));
        QCOMPARE(SharedConnection::users(connectionName), 1);
        bridge->DisconnectSqlite(selector);
    } else {
        QVERIFY(store.acquire());
        QVERIFY(bridge->ConnectSqlite(selector));
        // Connecting twice still counts the bridge as one user: a single DisconnectSqlite() leaves
        // only the store.
        QVERIFY(bridge->ConnectSqlite(selector));
        bridge->DisconnectSqlite(selector);
        // The store's handle is still open and usable.
        QVERIFY(store.database().isOpen());
        QSqlQuery query(store.database());
        QVERIFY(query.exec("SELECT 1"));
        QCOMPARE(SharedConnection::users(connectionName), 1);
        store.release();
    }
    // When the last user lets go, the named connection is removed from Qt as well, whichever side
    // was last.
    QCOMPARE(SharedConnection::users(connectionName), 0);
    QVERIFY(!QSqlDatabase::contains(connectionName));
}

void TestCCommon::doorDeviceFollowsTheModel()
{
    CCommon *bridge = m_fixture->create();
    // 0 means that no device has the name.
    QCOMPARE(bridge->getNvrDeviceId(), 0);
    DEVICE recorder = BridgeFixture::device(1, kSimDevices[0]);
    recorder.name = QStringLiteral("nvr");
    bridge->addDevice(recorder);
    QCOMPARE(bridge->getNvrDeviceId(), 1);

    // Of two devices so named, the one set last; once it loses the name, the other.
    DEVICE second = BridgeFixture::device(2, kSimDevices[1]);
    // The first device is called "nvr" and this one "NVR"; both count, so case is ignored.
    second.name = QStringLiteral("NVR");
    bridge->addDevice(second);
    bridge->setNvrDeviceId(2);
    QCOMPARE(bridge->getNvrDeviceId(), 2);
    // The id set above still says 2, but the name decides, so the lookup falls back to device 1.
    second.name = QStringLiteral("Recorder");
    QVERIFY(bridge->modifyDevice(2, second));
    QCOMPARE(bridge->getNvrDeviceId(), 1);

    // Device 2 is still in the model under the name Recorder, so removing device 1 leaves no
    // match.
    bridge->removeDevicesWithChannels({1});
    QCOMPARE(bridge->getNvrDeviceId(), 0);
    // An id set for a device without the name opens nothing.
    bridge->setNvrDeviceId(2);
    QCOMPARE(bridge->getNvrDeviceId(), 0);
}

QTEST_MAIN(TestCCommon)
#include "tst_ccommon.moc"
