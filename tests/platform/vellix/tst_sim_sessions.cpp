// Sessions of the simulated library: every login outcome a site can produce,
// device information, logout, clock synchronisation and the online search.
#include "TestDataFolder.h"
#include "sim_fixture.h"

#include <QtTest>

namespace {

// One device for each login outcome, told apart by address. Only the first names a user, which the
// "wrong user" row relies on. The serials serve the logins by serial number. The discover entries
// feed the online search: the first and third device share pass 1, but the third is offline and
// must not be found.
const QByteArray sessionDevices = R"([
 {"address": "10.0.0.1", "port": 8000, "user": "admin", "password": "secret", "serial": "S-A",
  "channels": 4, "alarmInputs": 2, "deviceType": 5, "discover": {"pass": 1, "mac": "00:aa"}},
 {"address": "10.0.0.2", "port": 8000, "password": "p", "locked": true},
 {"address": "10.0.0.3", "port": 8000, "password": "p", "online": false, "discover": {"pass": 1}},
 {"address": "10.0.0.4", "port": 8000, "password": "p", "loginResult": -9930},
 {"address": "10.0.0.5", "port": 8000, "password": "p", "blacklisted": true},
 {"address": "10.0.0.6", "port": 8000, "password": "p", "busy": true},
 {"address": "10.0.0.7", "port": 8000, "password": "p", "loginResult": -3},
 {"address": "10.0.0.8", "port": 8000, "password": "pa,ss", "serial": "P2P-0008", "channels": 2},
 {"address": "10.0.0.9", "port": 9000, "password": "", "serial": "REV-0009", "typeText": "NVD-0404",
  "channels": 8, "decoder": {"split": 4}, "discover": {"pass": 2, "mac": "00:bb", "reverse": true}}
])";

} // namespace

// The tests share only the constant site text above. Each builds its own harness from site data,
// so a session left open in one cannot influence the next.
class TestSimSessions : public QObject
{
    Q_OBJECT

private slots:
    void loginOutcome_data();
    void loginOutcome();
    void deviceInfoOpensNoSession();
    void logoutEndsSessionAndAlwaysAnswers();
    void reloginUnderSameIdReplacesSession();
    void emptyIdCountsAsOnline();
    void onlineSearchRecords();
    void searchRecordsOutliveTheCallback();
    void syncTimeResetsDeviceClock();
};

// In modes 2 and 3 the address column holds a serial number instead of an address, and the port
// given there does not match the device's own. The channels column is the count expected in the
// reply, which is 0 whenever the login fails.
void TestSimSessions::loginOutcome_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("channels");

    QTest::newRow("success") << QByteArray("10.0.0.1") << 8000 << 1 << QByteArray("admin") << QByteArray("secret") << 0 << 4;
    // Differs from the right password only in the case of the last letter, so the comparison must
    // respect case.
    QTest::newRow("wrong password") << QByteArray("10.0.0.1") << 8000 << 1 << QByteArray("admin") << QByteArray("secreT") << -9998 << 0;
    QTest::newRow("wrong user") << QByteArray("10.0.0.1") << 8000 << 1 << QByteArray("root") << QByteArray("secret") << -9998 << 0;
    // The wrong port, an unknown address and a device that is switched off all report -9997; a
    // caller cannot tell them apart from the code.
    QTest::newRow("wrong port") << QByteArray("10.0.0.1") << 8001 << 1 << QByteArray("admin") << QByteArray("secret") << -9997 << 0;
    QTest::newRow("unknown address") << QByteArray("10.9.9.9") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9997 << 0;
    QTest::newRow("locked") << QByteArray("10.0.0.2") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9996 << 0;
    QTest::newRow("unreachable") << QByteArray("10.0.0.3") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9997 << 0;
    // The site can dictate the result directly through loginResult, here -9930 and further down
    // -3. Such a value has to reach the caller unchanged.
    QTest::newRow("timeout code") << QByteArray("10.0.0.4") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9930 << 0;
    QTest::newRow("blacklist") << QByteArray("10.0.0.5") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9995 << 0;
    QTest::newRow("busy") << QByteArray("10.0.0.6") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -9994 << 0;
    QTest::newRow("other failure") << QByteArray("10.0.0.7") << 8000 << 1 << QByteArray("admin") << QByteArray("p") << -3 << 0;
    // This row and the next belong together: the whole password has to be accepted and the part
    // before the comma refused. Were the text split at commas, one of the two would fail.
    QTest::newRow("comma in password") << QByteArray("10.0.0.8") << 8000 << 1 << QByteArray("admin") << QByteArray("pa,ss") << 0 << 2;
    QTest::newRow("password cut at comma") << QByteArray("10.0.0.8") << 8000 << 1 << QByteArray("admin") << QByteArray("pa") << -9998 << 0;
    QTest::newRow("p2p by serial") << QByteArray("P2P-0008") << 1 << 2 << QByteArray("admin") << QByteArray("pa,ss") << 0 << 2;
    QTest::newRow("reverse by serial") << QByteArray("REV-0009") << 0 << 3 << QByteArray("admin") << QByteArray() << 0 << 8;
    QTest::newRow("empty password") << QByteArray("10.0.0.9") << 9000 << 1 << QByteArray("admin") << QByteArray() << 0 << 8;
}

// Runs once per row with a new harness. It checks the reply and then the session state, since a
// reply of 0 must go with an open session and a failure must leave none.
void TestSimSessions::loginOutcome()
{
    QFETCH(QByteArray, address);
    QFETCH(int, port);
    QFETCH(int, mode);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(int, result);
    QFETCH(int, channels);

    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    LogicMessage request = SimHarness::login("17", address, port, user, password, mode);
    // A marker value that shows whether param5 is echoed or replaced in the reply.
    request.param5 = 42;
    // The 0 returned here only says that the request was accepted. The outcome of the login comes
    // later in param1 of the reply.
    QCOMPARE(sim.post(request), 0);
    const QList<ReceivedNotice> replies = sim.takeCode(CMD_LOGIN);
    QCOMPARE(replies.size(), 1);
    const LogicMessage &reply = replies.first().block;
    QCOMPARE(reply.param1, result);
    QCOMPARE(replies.first().text3(), QByteArray("17"));
    QCOMPARE(reply.param3, channels);
    QCOMPARE(sim.state("17"), result == 0 ? 1 : 0);
    if (result == 0 && address == "10.0.0.1") {
        // The first device is the one with alarm inputs and a device type in the site, 2 and 5, so
        // its reply is checked for both.
        QCOMPARE(reply.param4, 2);
        QCOMPARE(reply.param5, qint64(5));          // the site's device type, not the echo
        QCOMPARE(replies.first().text2(), QByteArray("S-A"));
    } else if (result == 0) {
        QCOMPARE(reply.param5, qint64(42));         // no device type in the site: echo
    }
}

// The request is built like a login and differs only in its code. It is checked against the same
// credentials and answered with the same kind of data, but the id must remain logged out.
void TestSimSessions::deviceInfoOpensNoSession()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    sim.post(SimHarness::login("3", "10.0.0.1", 8000, "admin", "secret", 1, CMD_GET_DEVICE_INFO));
    QList<ReceivedNotice> replies = sim.takeCode(CMD_GET_DEVICE_INFO);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, 0);
    QCOMPARE(replies.first().block.param3, 4);
    QCOMPARE(replies.first().text2(), QByteArray("S-A"));
    QCOMPARE(replies.first().text3(), QByteArray("3"));
    QCOMPARE(sim.state("3"), 0);

    // A wrong password is reported just as for a login, with a reply and not with silence.
    sim.post(SimHarness::login("3", "10.0.0.1", 8000, "admin", "nope", 1, CMD_GET_DEVICE_INFO));
    replies = sim.takeCode(CMD_GET_DEVICE_INFO);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, -9998);
}

// Logs out a live session, the same one again, and an id that was never used. All three get a
// reply with result 0, so code waiting for a logout reply is not left hanging.
void TestSimSessions::logoutEndsSessionAndAlwaysAnswers()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "secret"));
    QCOMPARE(sim.state("1"), 1);
    sim.post(SimHarness::logout("1"));
    sim.post(SimHarness::logout("1"));
    sim.post(SimHarness::logout("99"));
    const QList<ReceivedNotice> replies = sim.takeCode(CMD_LOGOUT);
    QCOMPARE(replies.size(), 3);
    // The id comes back in the second text here, whereas a login reply carries it in the third.
    // The indexes rely on replies arriving in the order of the requests.
    QCOMPARE(replies.at(0).text2(), QByteArray("1"));
    QCOMPARE(replies.at(2).text2(), QByteArray("99"));
    for (const ReceivedNotice &reply : replies)
        QCOMPARE(reply.block.param1, 0);
    QCOMPARE(sim.state("1"), 0);
}

// An id moves to another device only when the new login succeeds. The first attempt goes to a
// locked device and fails with -9996, the second succeeds and takes the id over.
void TestSimSessions::reloginUnderSameIdReplacesSession()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "secret"));
    // The same id failing on another device leaves the old session alone.
    sim.post(SimHarness::login("1", "10.0.0.2", 8000, "admin", "p"));
    QCOMPARE(sim.takeCode(CMD_LOGIN).first().block.param1, -9996);
    QCOMPARE(sim.state("1"), 1);
    QVERIFY(sim.logIn("1", "10.0.0.8", 8000, "admin", "pa,ss"));
    // The session now belongs to the second device: an alarm on the first reaches nobody.
    QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 8000, 1, 2, 1), 0);
    // The return value counts the sessions reached. 0 for the old device and 1 for the new one
    // prove that the session was moved and not duplicated.
    QCOMPARE(VellixSim_injectAlarm("10.0.0.8", 8000, 1, 2, 1), 1);
}

// Nobody logs in during this test, so both answers come from the id alone. The second check is the
// contrast: an ordinary id without a session reads as 0.
void TestSimSessions::emptyIdCountsAsOnline()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    QCOMPARE(sim.state(""), 1);
    QCOMPARE(sim.state("5"), 0);
}

// Asks for passes 1 to 3 and reads the replies afterwards by index. param3 holds the number of
// records and data1 the records themselves, so a reader has to look at the count before touching
// the block.
void TestSimSessions::onlineSearchRecords()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    LogicMessage request = SimHarness::block(CMD_SEARCH_DEVICES);
    for (int pass = 1; pass <= 3; ++pass) {
        request.param1 = pass;
        sim.post(request);
    }
    const QList<ReceivedNotice> replies = sim.takeCode(CMD_SEARCH_DEVICES);
    QCOMPARE(replies.size(), 3);
    // Pass 1: only the reachable device of that pass.
    QCOMPARE(replies.at(0).block.param1, 0);
    QCOMPARE(replies.at(0).block.param3, 1);
    // The offsets below are the binary layout that readers of the record depend on: address text
    // at 4, port at 20, MAC at 56, type text at 96, reverse flag at 160 and serial at 164. The
    // address thus has 16 bytes, enough for the 15 characters of the longest dotted IPv4 address
    // and its terminating zero.
    const QByteArray first = replies.at(0).data1;
    QCOMPARE(first.size(), int(ONLINE_DEVICE_RECORD_SIZE));
    QCOMPARE(QByteArray(first.constData() + 4), QByteArray("10.0.0.1"));
    QCOMPARE(*reinterpret_cast<const qint32 *>(first.constData() + 20), 8000);
    QCOMPARE(QByteArray(first.constData() + 56), QByteArray("00:aa"));
    QCOMPARE(QByteArray(first.constData() + 164), QByteArray("S-A"));
    QCOMPARE(*reinterpret_cast<const qint32 *>(first.constData() + 160), 0);
    // Pass 2: a reverse-login decoder.
    QCOMPARE(replies.at(1).block.param3, 1);
    const QByteArray second = replies.at(1).data1;
    QVERIFY(QByteArray(second.constData() + 96).contains("NVD"));
    // The flag is 1 because this device is marked as reverse in its discover entry; the device
    // found in pass 1 has 0 at the same place.
    QCOMPARE(*reinterpret_cast<const qint32 *>(second.constData() + 160), 1);
    // Pass 3: nothing, and no block.
    QCOMPARE(replies.at(2).block.param1, 0);
    // A pass that finds nothing still counts as a success: the result is 0, the count is 0 and the
    // pointer is null.
    QCOMPARE(replies.at(2).block.param3, 0);
    QVERIFY(replies.at(2).block.data1 == nullptr);
}

// Other tests read the copy that the harness took; this one follows the raw pointer after the
// callback has returned. The library therefore has to keep the records alive beyond the callback,
// and the harness must still be running when they are read.
void TestSimSessions::searchRecordsOutliveTheCallback()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(sessionDevices));
    LogicMessage request = SimHarness::block(CMD_SEARCH_DEVICES);
    request.param1 = 1;
    sim.post(request);
    const QList<ReceivedNotice> replies = sim.takeCode(CMD_SEARCH_DEVICES);
    QCOMPARE(replies.size(), 1);
    // The pump reads the records later through the pointer the block carried.
    const char *records = static_cast<const char *>(replies.first().block.data1);
    QVERIFY(records);
    QCOMPARE(QByteArray(records + 4), QByteArray("10.0.0.1"));
}

void TestSimSessions::syncTimeResetsDeviceClock()
{
    TestDataFolder folder;
    // The device's clock runs 3600 s ahead, so an alarm at 08:00:00 simulated time is stamped
    // 09:00:00. The entry has no port, and the login on 8000 below shows that this is the default.
    SimHarness sim(SimHarness::site(R"([{"address": "10.0.0.1", "password": "p", "clockOffset": 3600}])"));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    VellixSim_injectAlarm("10.0.0.1", 0, 1, 2, 1);
    QCOMPARE(sim.takeCode(NTF_ALARM).first().text2(), QByteArray("2024-05-01 09:00:00"));
    // The clock is never advanced in this test, so the hour's difference between the two stamps
    // can only come from the synchronisation.
    sim.post(SimHarness::withText1(CMD_SYNC_TIME, "1"));
    VellixSim_injectAlarm("10.0.0.1", 0, 1, 2, 1);
    // Both notices are taken in one go to check their order: the confirmation of the new clock
    // comes first, then the alarm stamped with it.
    const QList<ReceivedNotice> after = sim.take();
    QCOMPARE(after.size(), 2);
    // The device confirms the new clock.
    QCOMPARE(after.first().block.code, int(CMD_SYNC_TIME));
    QCOMPARE(after.first().block.param1, 0);
    QCOMPARE(after.first().text1(), QByteArray("1"));
    QCOMPARE(after.last().text2(), QByteArray("2024-05-01 08:00:00"));
}

// Starts the tests with a core application only, so no display is needed. The moc file is included
// below because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimSessions)
#include "tst_sim_sessions.moc"
