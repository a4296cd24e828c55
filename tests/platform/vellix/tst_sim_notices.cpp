// How the simulated library calls back: on its own thread, never after
// shutdown, to every session of a device, deterministically; injected alarm
// and intelligent notices with their payloads; overrides of replies.
#include "TestDataFolder.h"
#include "sim_fixture.h"

#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QtTest>

#include <cstring>

namespace {

using SimSites::persons;

// Both devices listen on the same port, so the tests tell them apart by address. The first has
// four channels for the alarm, plate and item notices; the second has one channel and face capture
// for the face notices.
const QByteArray noticeDevices = R"([
 {"address": "10.0.0.1", "port": 8000, "password": "p", "channels": 4},
 {"address": "10.0.0.2", "port": 8000, "password": "p", "channels": 1, "faceCapture": true}
])";

// A received notice reduced to plain values, so that two runs can be compared after the harness
// that produced them is gone. The data blocks are not part of it; only code, numbers and texts
// are.
struct Trace
{
    int code;
    int p1, p2, p3, p4;
    qint64 p5;
    QByteArray t1, t2, t3;
    // Compares all nine fields. A field added to the struct has to be added here too, or a
    // difference in it would go unnoticed by scriptedRunRepeats().
    bool operator==(const Trace &o) const
    {
        return code == o.code && p1 == o.p1 && p2 == o.p2 && p3 == o.p3 && p4 == o.p4 && p5 == o.p5 && t1 == o.t1
            && t2 == o.t2 && t3 == o.t3;
    }
};

// Builds a fresh folder and harness, plays the scenario for 20 steps of 10 simulated seconds, 200
// s in all, and returns what arrived in order of arrival. Nothing may be carried over between
// calls, because scriptedRun() is called twice and the results must match.
QList<Trace> scriptedRun()
{
    TestDataFolder folder;
    // The scenario is spliced in as a further member behind the persons fragment, hence the
    // leading comma. The face step needs that fragment, since it names "alice".
    const QByteArray scenario = persons + R"(, "scenario": [
      {"at": "+10s", "alarm": {"device": "10.0.0.1", "channel": 2, "type": 2}},
      {"every": "60s", "face": {"device": "10.0.0.2", "channel": 1, "type": 151, "person": "alice", "raw": true}},
      {"every": "45s", "smart": {"device": "10.0.0.2", "channel": 1, "type": 151}},
      {"at": "+120s", "offline": {"device": "10.0.0.1", "seconds": 20}}])";
    SimHarness sim(SimHarness::site(noticeDevices, scenario));
    sim.logIn("1", "10.0.0.1", 8000, "admin", "p");
    sim.logIn("2", "10.0.0.2", 8000, "admin", "p");
    QList<Trace> trace;
    for (int step = 0; step < 20; ++step) {
        VellixSim_advance(10000);
        // Step 14 is the fifteenth advance, so the clock stands at 150 s. The offline step starts
        // at 120 s and lasts 20 s, so the device is back at 140 s and can take a login again. It
        // is posted rather than sent through logIn() so that its reply is collected by the take()
        // below and becomes part of the trace.
        if (step == 14)
            sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
        for (const ReceivedNotice &n : sim.take()) {
            const LogicMessage &b = n.block;
            // Only the file name of the snapshot path is kept. The directory belongs to the run's
            // own data folder and must not decide whether two runs are equal.
            trace.append({b.code, b.param1, b.param2, b.param3, b.param4, b.param5, n.text1(), n.text2(),
                          QFileInfo(QString::fromUtf8(n.text3())).fileName().toUtf8()});
        }
    }
    return trace;
}

} // namespace

// The private slots run in the order of declaration, but none depends on another: each one that
// drives the library sets up its own folder and harness. The folder is declared before the
// harness, so it is destroyed after it and still exists while the library shuts down.
class TestSimNotices : public QObject
{
    Q_OBJECT

private slots:
    void callbackRunsOnLibraryThread();
    void nothingArrivesAfterShutdown();
    void offlineReachesEverySession_data();
    void offlineReachesEverySession();
    void unreachableDeviceRefusesLogins();
    void alarmFields();
    void smartFacePayload();
    void smartPlateAndItems();
    void scriptedRunRepeats();
    void overrideFailsDelaysAndDrops();
    void newSiteEndsSessionsOfVanishedDevices();
    void requestLogHidesPasswords();
    void controlSocket();
};

// The harness notes the thread on which the callback ran, and the test compares it with its own.
// Exactly one reply is required first, so first() has something to read.
void TestSimNotices::callbackRunsOnLibraryThread()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    const QList<ReceivedNotice> replies = sim.take();
    QCOMPARE(replies.size(), 1);
    QVERIFY(replies.first().thread != std::this_thread::get_id());
}

void TestSimNotices::nothingArrivesAfterShutdown()
{
    TestDataFolder folder;
    // The other tests move the clock by hand; this one swaps the mode in the finished site text so
    // that replies fall due by themselves while shutdown is under way. The replacement does
    // nothing if the site text does not contain "manual" in quotes.
    SimHarness sim(SimHarness::site(noticeDevices, R"("latency": {"401": 1, "414": 2})")
                       .replace("\"manual\"", "\"realtime\""));
    // Queues 400 requests, a login and a search per round, without collecting a reply. With the
    // latencies set above, there is work pending for shutdown() to cut off.
    for (int i = 0; i < 200; ++i) {
        sim.post(SimHarness::login(QByteArray::number(i), "10.0.0.1", 8000, "admin", "p"));
        LogicMessage search = SimHarness::block(CMD_SEARCH_DEVICES);
        search.param1 = 1;
        sim.post(search);
    }
    sim.shutdown();
    // The worker is gone: nothing may still be delivered, and nothing new is taken.
    QCOMPARE(sim.post(SimHarness::login("x", "10.0.0.1", 8000, "admin", "p")), -1);
    // Moving time on by a minute gives a delayed reply that was left behind the chance to fall
    // due. The late callbacks are therefore counted last.
    VellixSim_advance(60000);
    QCOMPARE(VellixSim_waitIdle(100), 1);
    QCOMPARE(SimHarness::lateCallbacks(), 0);
}

// Both rows must lead to the same notices. They differ in what happens to the session, which
// offlineReachesEverySession() checks through the same flag.
void TestSimNotices::offlineReachesEverySession_data()
{
    QTest::addColumn<bool>("throughInjection");
    QTest::newRow("injected 233") << true;
    QTest::newRow("device switched off") << false;
}

// Sessions 1 and 7 share a device and session 2 is on the other one, so an event on the first
// device must produce two notices and not three.
void TestSimNotices::offlineReachesEverySession()
{
    QFETCH(bool, throughInjection);
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    QVERIFY(sim.logIn("7", "10.0.0.1", 8000, "admin", "p"));
    QVERIFY(sim.logIn("2", "10.0.0.2", 8000, "admin", "p"));
    // The two calls report differently: the injection returns the number of sessions reached, here
    // 2, while switching the device off returns 0 for success.
    if (throughInjection)
        QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 8000, 3, 233, 1), 2);
    else
        QCOMPARE(VellixSim_setOnline("10.0.0.1", 8000, 0), 0);
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_ALARM);
    QCOMPARE(notices.size(), 2);
    // A set is used because the order of the two notices is not part of the contract. Together
    // with the count of 2 it proves that each session got exactly one.
    QSet<QByteArray> ids;
    for (const ReceivedNotice &n : notices) {
        QCOMPARE(n.block.param1, 233);
        QCOMPARE(n.block.param2, 1);
        // The injection named channel 3, yet the notice carries 0, because 233 concerns the whole
        // device.
        QCOMPARE(n.block.param3, 0);
        ids.insert(n.text1());
    }
    QCOMPARE(ids, (QSet<QByteArray>{"1", "7"}));
    // An injected 233 is only a message and leaves the session logged in; switching the device off
    // really ends it. Session 2 is untouched in both cases.
    QCOMPARE(sim.state("1"), throughInjection ? 1 : 0);
    QCOMPARE(sim.state("2"), 1);
}

void TestSimNotices::unreachableDeviceRefusesLogins()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    // Port 0 finds the device by address alone, although the site lists it under 8000.
    QCOMPARE(VellixSim_setOnline("10.0.0.1", 0, 0), 0);
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    QCOMPARE(sim.takeCode(CMD_LOGIN).first().block.param1, -9997);
    QCOMPARE(VellixSim_setOnline("10.0.0.1", 0, 1), 0);
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    // An address that the site does not know gives -1, so a mistyped address can be told from a
    // successful switch.
    QCOMPARE(VellixSim_setOnline("10.9.9.9", 0, 1), -1);
}

void TestSimNotices::alarmFields()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    QVERIFY(sim.logIn("4", "10.0.0.1", 8000, "admin", "p"));
    // The manual clock starts at 08:00:00, so five seconds on, the first alarm must be stamped
    // 08:00:05.
    VellixSim_advance(5000);
    QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 0, 3, 2, 1), 1);
    QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 0, 3, 231, 1), 1);
    // An unknown device yields -1. That differs from 0, which means a known device with no session
    // to notify.
    QCOMPARE(VellixSim_injectAlarm("10.9.9.9", 0, 1, 2, 1), -1);
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_ALARM);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).block.param1, 2);
    QCOMPARE(notices.at(0).block.param3, 2);       // channel 3 travels as 2
    QCOMPARE(notices.at(0).text1(), QByteArray("4"));
    QCOMPARE(notices.at(0).text2(), QByteArray("2024-05-01 08:00:05"));
    QCOMPARE(notices.at(1).block.param3, 0);       // device-wide alarm
}

void TestSimNotices::smartFacePayload()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices, persons));
    QVERIFY(sim.logIn("2", "10.0.0.2", 8000, "admin", "p"));
    // The braces zero the whole struct, so the options not set below are null or 0.
    VellixSimSmart smart{};
    smart.person = "alice";
    smart.raw = 1;
    smart.value = 9;
    QCOMPARE(VellixSim_injectSmart("10.0.0.2", 0, 1, 151, &smart), 1);
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_SMART_ALARM);
    QCOMPARE(notices.size(), 1);
    const ReceivedNotice &n = notices.first();
    QCOMPARE(n.block.param1, 151);
    QCOMPARE(n.block.param2, 1);
    QCOMPARE(n.block.param4, 9);
    QVERIFY(n.block.data1 == nullptr);
    QCOMPARE(n.data2.size(), int(FACE_RECORD_SIZE));
    // The face record opens with the number of the matched person, 101 for "alice". The same
    // number is found again in the feature taken from the snapshot at the end of this test.
    QCOMPARE(*reinterpret_cast<const qint32 *>(n.data2.constData()), 101);
    // Four 32-bit values at offset 200 hold the face rectangle as left, top, right and bottom. The
    // check asks only that it has a positive width and height.
    const qint32 *face = reinterpret_cast<const qint32 *>(n.data2.constData() + 200);
    QVERIFY(face[2] > face[0] && face[3] > face[1]);
    // Since the raw flag is set, the picture itself travels in the third block and param5 gives
    // its length in bytes. The two bytes checked next are the start marker of a JPEG stream.
    QCOMPARE(n.block.param5, qint64(n.data3.size()));
    QVERIFY(n.data3.startsWith("\xff\xd8"));
    QVERIFY(!QImage::fromData(n.data3, "jpg").isNull());
    // The snapshot and its pre-alarm companion exist, and the snapshot carries the person.
    const QString snapshot = QString::fromUtf8(n.text3());
    QVERIFY(QFileInfo::exists(snapshot));
    const QFileInfo info(snapshot);
    QVERIFY(QFileInfo::exists(info.absolutePath() + "/pre_" + info.baseName() + info.suffix()));
    // The length is asked for first and counts 32-bit elements, so the buffer is large enough
    // before the library writes into it.
    std::vector<quint32> feature(sim.logic()->getFaceFeatureLength());
    QCOMPARE(sim.logic()->extractFaceFeature(snapshot.toUtf8().constData(), nullptr, 0, 0, 0, 0, 0, feature.data()), 1);
    QCOMPARE(feature[1], 101u);
}

// Covers the two uses of the first data block: a single plate record, or an array of items whose
// count is in param2. Both are injected before anything is collected, so index 0 is the plate and
// index 1 the items.
void TestSimNotices::smartPlateAndItems()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    VellixSimSmart plate{};
    plate.plateNumber = "ABC123";
    plate.noSnapshot = 1;
    QCOMPARE(VellixSim_injectSmart("10.0.0.1", 0, 2, 161, &plate), 1);
    VellixSimSmart items{};
    items.itemCount = 3;
    QCOMPARE(VellixSim_injectSmart("10.0.0.1", 0, 2, 101, &items), 1);
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_SMART_ALARM);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).data1.size(), int(PLATE_RECORD_SIZE));
    // The number is zero-terminated text at offset 16 of the record; the QByteArray constructor
    // stops at that zero and drops the padding.
    QCOMPARE(QByteArray(notices.at(0).data1.constData() + 16), QByteArray("ABC123"));
    // With noSnapshot set there is neither a path nor picture data. The item notice below leaves
    // the flag at 0 and must name a file that exists.
    QCOMPARE(notices.at(0).text3(), QByteArray());
    QVERIFY(notices.at(0).block.data3 == nullptr);
    QCOMPARE(notices.at(1).block.param2, 3);
    // The items lie back to back, so three of them take three times the size of one.
    QCOMPARE(notices.at(1).data1.size(), 3 * int(SMART_ITEM_SIZE));
    QVERIFY(notices.at(1).block.data2 == nullptr);
    QVERIFY(QFileInfo::exists(QString::fromUtf8(notices.at(1).text3())));
}

void TestSimNotices::scriptedRunRepeats()
{
    const QList<Trace> first = scriptedRun();
    const QList<Trace> second = scriptedRun();
    // Two empty traces would be equal as well, so the run must first prove that the scenario
    // produced a fair number of notices.
    QVERIFY(first.size() > 8);
    QVERIFY(first == second);
    // The scenario's offline step ended session 1 with a 233.
    bool offline = false;
    for (const Trace &t : first)
        offline = offline || (t.code == NTF_ALARM && t.p1 == 233 && t.t1 == "1");
    QVERIFY(offline);
}

// An override takes the command, the result to report, a delay in simulated milliseconds and the
// number of requests it applies to. The three parts use it to replace the result, to hold the
// reply back and to suppress it.
void TestSimNotices::overrideFailsDelaysAndDrops()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    VellixSim_override(CMD_LOGIN, -9996, 0, 1);
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    QCOMPARE(sim.takeCode(CMD_LOGIN).first().block.param1, -9996);
    QCOMPARE(sim.state("1"), 0);                 // a forced failure changes nothing

    // The login keeps its real result but is answered only after 31000 ms. 30999 ms must still
    // bring nothing, and the one millisecond after that must release the reply.
    VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, 31000, 1);
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    QVERIFY(sim.take().isEmpty());
    VellixSim_advance(30999);
    QVERIFY(sim.take().isEmpty());
    VellixSim_advance(1);
    QCOMPARE(sim.takeCode(CMD_LOGIN).first().block.param1, 0);

    // A delay of -1 drops the reply, here for two requests. Three logouts are posted, so just the
    // third is answered.
    VellixSim_override(CMD_LOGOUT, 0, -1, 2);
    sim.post(SimHarness::logout("1"));
    sim.post(SimHarness::logout("1"));
    sim.post(SimHarness::logout("1"));
    VellixSim_advance(1000);
    QCOMPARE(sim.takeCode(CMD_LOGOUT).size(), 1);
    QCOMPARE(sim.state("1"), 0);
}

void TestSimNotices::newSiteEndsSessionsOfVanishedDevices()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    QVERIFY(sim.logIn("2", "10.0.0.2", 8000, "admin", "p"));
    // Replaces the site while sessions are open. The first device is no longer listed, so session
    // 1 is told and ended; the second stays, and session 2 survives even though the new entry
    // leaves out the port.
    QCOMPARE(VellixSim_configure("{\"clock\": {\"mode\": \"manual\"}, \"devices\": [{\"address\": \"10.0.0.2\", \"password\": \"p\"}]}"), 0);
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_ALARM);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().text1(), QByteArray("1"));
    QCOMPARE(sim.state("1"), 0);
    QCOMPARE(sim.state("2"), 1);
    // This text is not valid JSON. The call is refused as a whole and the site set before stays in
    // force, as session 2 shows.
    QCOMPARE(VellixSim_configure("{\"devices\": [}"), -1);
    QCOMPARE(sim.state("2"), 1);
}

void TestSimNotices::requestLogHidesPasswords()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    // Start from an empty log, so that the checks below can only match the login posted next. Its
    // password is a distinctive word, since a search for the usual "p" would hit other text.
    VellixSim_clearLog();
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "topsecret"));
    sim.take();
    // The first call, with no buffer, returns the length; the extra byte leaves room for the
    // terminating zero. No request may be posted between the two calls, or the log could outgrow
    // the buffer.
    QByteArray log(VellixSim_requestLog(nullptr, 0) + 1, '\0');
    VellixSim_requestLog(log.data(), log.size());
    QVERIFY(log.contains("\"code\":401"));
    QVERIFY(log.contains("\"user\":\"admin\""));
    QVERIFY(!log.contains("topsecret"));
}

void TestSimNotices::controlSocket()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(noticeDevices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    char name[512];
    // The name may not be available right after the harness starts, so it is polled for instead of
    // read once.
    QTRY_VERIFY(VellixSim_socketName(name, sizeof name) > 0);
    const QFileInfo socketFile(QString::fromUtf8(name));
    // Neither the group nor others may read or write the socket; the masked bits must all be
    // clear.
    QCOMPARE(socketFile.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
    // Another process finds the socket through this file in the data folder, so its content must
    // match the name reported by the library. Surrounding white space is ignored.
    QFile announcement(folder.filePath("vellix-sim.socket"));
    QVERIFY(announcement.open(QIODevice::ReadOnly));
    QCOMPARE(announcement.readAll().trimmed(), QByteArray(name));

    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(name));
    QVERIFY(socket.waitForConnected(5000));
    // The protocol is one request per line and one answer per line, in the same order. Sending all
    // three at once also shows that an unknown command or a line that is not JSON gets an error
    // answer and does not end the connection.
    socket.write("{\"cmd\":\"injectAlarm\",\"address\":\"10.0.0.1\",\"channel\":2,\"type\":4}\n"
                 "{\"cmd\":\"bogus\"}\n"
                 "not json\n");
    QList<QByteArray> answers;
    // One wake-up may bring several answers or part of one, so only complete lines are taken. Five
    // seconds without data end the loop, and the count below then fails instead of the test
    // hanging.
    while (answers.size() < 3 && socket.waitForReadyRead(5000)) {
        while (socket.canReadLine())
            answers.append(socket.readLine().trimmed());
    }
    QCOMPARE(answers.size(), 3);
    QCOMPARE(answers.at(0), QByteArray("{\"ok\":true,\"sent\":1}"));
    QVERIFY(answers.at(1).contains("\"ok\":false"));
    QVERIFY(answers.at(2).contains("\"ok\":false"));
    const QList<ReceivedNotice> notices = sim.takeCode(NTF_ALARM);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().block.param1, 4);
    // Channel 2 in the request travels as 1, just as with an alarm injected by a direct call.
    QCOMPARE(notices.first().block.param3, 1);
}

QTEST_GUILESS_MAIN(TestSimNotices)
#include "tst_sim_notices.moc"
