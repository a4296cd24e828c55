// What the client takes for a recorder's now: its alarms' times against their
// arrival, on its connection only; the computer's clock where it told nothing.

#include "bridge_fixture.h"

#include "StampedAlarm.h"
#include "TestDataFolder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <memory>

class TestRecorderClocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alarmsTellTheRecordersNow_data();
    void alarmsTellTheRecordersNow();
    void theLastAlarmTellsTheClock_data();
    void theLastAlarmTellsTheClock();
    void whatEndsTheEstimate_data();
    void whatEndsTheEstimate();

private:
    // Device 1 keeps its clock that many seconds from the computer's.
    void setRecorderClock(int offsetSeconds);
    void alarm();
    int64_t computerNow() const { return m_sim.wallSeconds; }
    int64_t recorderNow() const { return m_sim.bridge()->recorderNow(QStringLiteral("1")); }

    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_sim;
};

void TestRecorderClocks::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    // Intelligent alarms tell the recorder's time as well.
    m_sim.create(true);
    m_sim.addFirstEncoder(2, QStringLiteral("channel"));
    QVERIFY(m_sim.logIn());
    m_sim.wallSeconds = VellixSim_now() / 1000;
}

void TestRecorderClocks::cleanup()
{
    m_sim.destroy();
    m_folder.reset();
}

void TestRecorderClocks::setRecorderClock(int offsetSeconds)
{
    QVERIFY(BridgeFixture::configureRecorderClock(offsetSeconds));
}

void TestRecorderClocks::alarm()
{
    QCOMPARE(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, 1, 2, 1), 1);
    m_sim.settle();
}

void TestRecorderClocks::alarmsTellTheRecordersNow_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("behind") << -30;
    QTest::newRow("on time") << 0;
    QTest::newRow("ahead") << 90;
}

void TestRecorderClocks::alarmsTellTheRecordersNow()
{
    QFETCH(int, offset);
    setRecorderClock(offset);
    // Nothing heard yet: the computer's clock stands in.
    QCOMPARE(recorderNow(), computerNow());
    alarm();
    QCOMPARE(recorderNow(), computerNow() + offset);
    m_sim.advance(20000);
    QCOMPARE(recorderNow(), computerNow() + offset);
    // Another recorder told nothing.
    QCOMPARE(m_sim.bridge()->recorderNow(QStringLiteral("2")), computerNow());
}

void TestRecorderClocks::theLastAlarmTellsTheClock_data()
{
    QTest::addColumn<int>("laterOffset"); // the recorder's clock when the second alarm comes
    QTest::addColumn<int>("late");        // seconds the second alarm was on its way
    QTest::addColumn<int>("told");        // what the client then takes for the recorder's clock
    QTest::addColumn<bool>("intelligent"); // the second alarm is an intelligent one
    QTest::newRow("clock set back mid-connection") << 0 << 0 << 0 << false;
    QTest::newRow("clock set back, told by an intelligent alarm") << 0 << 0 << 0 << true;
    QTest::newRow("clock put forward mid-connection") << 150 << 0 << 150 << false;
    // A set-back and a late alarm look alike: the lower clock is the one that
    // never names a span the recorder has not recorded yet.
    QTest::newRow("late alarm") << 90 << 600 << 90 - 600 << false;
}

// A recorder 90 s ahead tells its time on an alarm, then on another one.
void TestRecorderClocks::theLastAlarmTellsTheClock()
{
    QFETCH(int, laterOffset);
    QFETCH(int, late);
    QFETCH(int, told);
    QFETCH(bool, intelligent);
    setRecorderClock(90);
    alarm();
    QCOMPARE(recorderNow(), computerNow() + 90);
    m_sim.advance(5000);
    setRecorderClock(laterOffset);
    if (intelligent) {
        VellixSimSmart plate{};
        plate.noSnapshot = 1;
        QCOMPARE(VellixSim_injectSmart(kSimDevices[0].address, kSimDevices[0].port, 1, 161, &plate), 1);
        m_sim.settle();
    } else if (late == 0) {
        alarm();
    } else {
        const LogicMessage sentEarlier = motionAlarmStamped("1", 1, computerNow() + laterOffset - late);
        QCOMPARE(VellixSim_injectRaw(&sentEarlier), 0);
        m_sim.settle();
    }
    QCOMPARE(recorderNow(), computerNow() + told);
    m_sim.advance(20000);
    QCOMPARE(recorderNow(), computerNow() + told);
}

void TestRecorderClocks::whatEndsTheEstimate_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("device lost") << "lost";
    QTest::newRow("logged out") << "logout";
    QTest::newRow("logged in again") << "login";
    QTest::newRow("clocks synchronised from the settings") << "synchronise";
    QTest::newRow("time reset") << "reset";
}

// The recorder may keep another time afterwards: the computer's clock stands
// in until it tells its time again.
void TestRecorderClocks::whatEndsTheEstimate()
{
    QFETCH(QString, road);
    setRecorderClock(90);
    alarm();
    QCOMPARE(recorderNow(), computerNow() + 90);
    CCommon *bridge = m_sim.bridge();
    if (road == QLatin1String("lost")) {
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
        m_sim.settle();
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
        QVERIFY(m_sim.logIn());
    } else if (road == QLatin1String("logout")) {
        int style = kSimDevices[0].style;
        int port = kSimDevices[0].port;
        bridge->logoutDevice(&style, &port, QString::fromLatin1(kSimDevices[0].address), QStringLiteral("1"));
        // As the device form does after its logout: the login loop takes the device up again.
        int id = 1;
        int offline = 0;
        bridge->setDeviceStatus(&id, &offline);
        m_sim.settle();
    } else if (road == QLatin1String("login")) {
        // A login the device answers opens a new connection, whatever the client thought of the old one.
        int id = 1;
        int offline = 0;
        bridge->setDeviceStatus(&id, &offline);
        QVERIFY(m_sim.logIn());
    } else if (road == QLatin1String("synchronise")) {
        bridge->synchronizeDeviceClocks();
        m_sim.settle();
    } else {
        emit bridge->signalSynchroTime();
        m_sim.settle();
    }
    QCOMPARE(recorderNow(), computerNow());
    if (road == QLatin1String("lost") || road == QLatin1String("logout") || road == QLatin1String("login")) {
        QVERIFY(m_sim.logIn());
        alarm();
        QCOMPARE(recorderNow(), computerNow() + 90);
    } else {
        // The recorder took the computer's time.
        alarm();
        QCOMPARE(recorderNow(), computerNow());
    }
}

QTEST_MAIN(TestRecorderClocks)
#include "tst_recorder_clocks.moc"
