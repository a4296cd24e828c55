// The contract of the simulated library beyond sessions: replies of every
// request family with their fields, reply order per window, playback progress,
// recordings and downloads as valid files, faces, decoders and overrides.
#include "SimulatorSocket.h"
#include "TestDataFolder.h"
#include "sim_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

using SimSites::persons;

// Channel 2 recorded only a 10-second segment, channel 4 has no signal.
const QByteArray devices = R"([
 {"address": "10.0.0.1", "port": 8000, "password": "p", "channels": 4, "noSignal": [4],
  "streams": {"main": [1280, 720, 2048], "sub": [640, 360, 256]},
  "recording": {"days": 4, "chunkMinutes": 60,
                "segments": {"2": [["2024-05-01 07:00:00", "2024-05-01 07:00:10"]]}}},
 {"address": "10.0.0.2", "port": 8000, "password": "p", "channels": 1},
 {"address": "10.0.0.50", "port": 8000, "password": "p", "typeText": "NVD", "channels": 4, "decoder": {"split": 4}}
])";
qint64 at(const char *text)
{
    // Read as local time, as the site's clock is, so the results can be compared with the
    // library's seconds whatever the machine's time zone.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss")).toSecsSinceEpoch();
}

// Text longer than its field is cut and still ends in a zero, and what is not given stays zero.
// The parameters have no fixed meaning: a window number goes into p3 for 201 and into p3 for 503,
// but the replies return it in different places.
LogicMessage request(int code, int p1, int p2, int p3, int p4, const QByteArray &t1, const QByteArray &t2 = QByteArray())
{
    LogicMessage m = SimHarness::block(code);
    m.param1 = p1;
    m.param2 = p2;
    m.param3 = p3;
    m.param4 = p4;
    qstrncpy(m.text1, t1.constData(), sizeof m.text1);
    qstrncpy(m.text2, t2.constData(), sizeof m.text2);
    return m;
}

void putRange(LogicMessage &m, qint64 start, qint64 end)
{
    // Fills the front of a 616-byte recording record: three 32-bit integers, then start and end as
    // 64-bit seconds at offsets 16 and 24. The search test reads its results at the same two
    // offsets.
    const qint32 head[3] = {2, 1, 1};
    std::memcpy(m.text3, head, sizeof head);
    std::memcpy(m.text3 + 16, &start, 8);
    std::memcpy(m.text3 + 24, &end, 8);
}

// Size, header, trailer: what makes a file of ours playable; returns its record count or -1.
int davRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // Six records make a file of 256 + 6 x 1024 + 16 = 6416 bytes, which gives a body of 6144. A
    // file shorter than header and trailer gives a negative body, and a record written only in
    // part leaves a remainder; both count as invalid.
    const int body = bytes.size() - 256 - 16;
    if (body < 0 || body % 1024 != 0 || !bytes.startsWith("VXDAV1"))
        return -1;
    const QByteArray trailer = bytes.right(16);
    // Building the array from a plain pointer stops at the first zero, so the padding behind the
    // trailer's text does not enter the comparison.
    if (QByteArray(trailer.constData()) != "VXDAV:1")
        return -1;
    return body / 1024;
}

// One command through the simulator's control socket; its answer.
struct Logged
{
    // The folder is declared first so that it is destroyed last: the library is shut down and its
    // files are closed before the folder goes.
    TestDataFolder folder;
    SimHarness sim;
    explicit Logged(const QByteArray &extra = persons) : sim(SimHarness::site(devices, extra))
    {
        // logIn takes the login reply out of the list, so a test starts with no notices waiting.
        // The result is not checked here; a failed login shows in the test's own first request.
        sim.logIn("1", "10.0.0.1", 8000, "admin", "p");
    }
};

} // namespace

class TestSimContract : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void stopReplyPrecedesNextPlaybackReply();
    void playbackProgressAndControls();
    void searchBatchesThenFinalAnswer();
    void searchStopEndsTheAnswerWhenHonoured_data();
    void searchStopEndsTheAnswerWhenHonoured();
    void stoppedSearchGivesUpItsPlace_data();
    void stoppedSearchGivesUpItsPlace();
    void searchAfterAHonouredStopAnswersAtItsOwnLatency();
    void searchesPlayARealRecordersTiming_data();
    void searchesPlayARealRecordersTiming();
    void interleavingDeviceMixesItsChannelsAnswers_data();
    void interleavingDeviceMixesItsChannelsAnswers();
    void recordingGrowsAsValidFile();
    void downloadCompleteAndPlayable();
    void stoppedDownloadLeavesValidFile();
    void faceSeedsMatch();
    void decoderWindowRoundTrip();
    void overridesForceFailuresAndDropReplies();
    void refusedPostsChangeNothing();
    void scenarioRefusesPosts();
    void linkDroppedSilently_data();
    void linkDroppedSilently();
    void liveWindowState();
    void picturesAreMadeApartFromTheRequest_data();
    void picturesAreMadeApartFromTheRequest();
};

void TestSimContract::replies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    QTest::addColumn<int>("p3");
    QTest::addColumn<int>("p4");
    QTest::addColumn<QByteArray>("t1");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("replies");     // 0 = no reply
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("replyP2");
    QTest::addColumn<int>("replyP3");
    QTest::addColumn<int>("replyP4");

    // The request's window, 21, comes back in param4 of the reply and its channel in param2. For
    // 504 and 505 below the window returns in param3 instead, which is why each row spells out all
    // reply fields.
    QTest::newRow("201 live") << 201 << 0 << 0 << 21 << 0 << QByteArray("1") << false << 1 << 0 << 0 << 0 << 21;
    // Channels count from 0 in these requests, so a device with four has 0 to 3, and 9 is refused.
    QTest::newRow("201 no such channel") << 201 << 0 << 9 << 21 << 0 << QByteArray("1") << false << 1 << -1 << 9 << 0 << 21;
    QTest::newRow("201 not logged in") << 201 << 0 << 0 << 21 << 0 << QByteArray("9") << false << 1 << -1 << 0 << 0 << 21;
    QTest::newRow("203 nothing open") << 203 << 0 << 0 << 22 << 0 << QByteArray("1") << false << 1 << -1 << 0 << 0 << 22;
    QTest::newRow("206 record") << 206 << 1 << 0 << 0 << 0 << QByteArray("1") << true << 1 << 0 << 1 << 0 << 0;
    // With folder false the test hands over a path below a regular file, where no folder can be
    // made. The request then fails with -1 although channel and session are good.
    QTest::newRow("206 unwritable") << 206 << 1 << 0 << 0 << 0 << QByteArray("1") << false << 1 << -1 << 1 << 0 << 0;
    QTest::newRow("207 not recording") << 207 << 1 << 0 << 0 << 0 << QByteArray("1") << false << 1 << -1 << 1 << 0 << 0;
    QTest::newRow("208 capture") << 208 << 2 << 0 << 0 << 0 << QByteArray("1") << true << 1 << 0 << 2 << 0 << 0;
    QTest::newRow("504 no playback") << 504 << 0 << 0 << 23 << 0 << QByteArray("1") << false << 1 << -1 << 0 << 23 << 0;
    QTest::newRow("505 no playback") << 505 << 0 << 0 << 23 << 0 << QByteArray("1") << false << 1 << -1 << 0 << 23 << 0;
    QTest::newRow("601 start") << 601 << 4 << 1 << 5 << 0 << QByteArray("1") << false << 1 << 0 << 1 << 5 << 0;
    QTest::newRow("602 lens") << 602 << 1 << 1 << 1 << 5 << QByteArray("1") << false << 1 << 0 << 1 << 1 << 5;
    QTest::newRow("701 talk") << 701 << 1 << 2 << 0 << 0 << QByteArray("1") << false << 1 << 0 << 2 << 0 << 0;
    QTest::newRow("702 no talk") << 702 << 0 << 2 << 0 << 0 << QByteArray("1") << false << 1 << -1 << 2 << 0 << 0;
    QTest::newRow("1001 not a decoder") << 1001 << 3 << 0 << 1 << 0 << QByteArray("1") << false << 1 << -1 << 3 << 1 << 0;
    QTest::newRow("1003 stop all unbound") << 1003 << 7 << 0 << -1 << -1 << QByteArray("-1") << false << 1 << -1 << 7 << 0 << 0;
    QTest::newRow("413 clock set") << 413 << 0 << 0 << 0 << 0 << QByteArray("1") << false << 1 << 0 << 0 << 0 << 0;
    // Without a session 413 stays silent, whereas 201 in the same case answers with -1. A client
    // has to find out by waiting.
    QTest::newRow("413 not logged in") << 413 << 0 << 0 << 0 << 0 << QByteArray("9") << false << 0 << 0 << 0 << 0 << 0;
    // From here on the requests have no reply at all. Their result columns are fillers, as the
    // test returns once it has seen an empty list.
    QTest::newRow("502 no reply") << 502 << 0 << 0 << 0 << 0 << QByteArray("1") << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("506 no reply") << 506 << 0 << 0 << 23 << 100 << QByteArray("1") << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("603 no reply") << 603 << 22 << 0 << 7 << 0 << QByteArray("1") << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("607 no reply") << 607 << 5 << 0 << 10 << 10 << QByteArray("1") << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("802 no reply") << 802 << 0 << 1 << 0 << 0 << QByteArray("1") << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("902 no reply") << 902 << 1 << 100 << 0 << 0 << QByteArray() << false << 0 << 0 << 0 << 0 << 0;
}

void TestSimContract::replies()
{
    QFETCH(int, code);
    QFETCH(int, p1);
    QFETCH(int, p2);
    QFETCH(int, p3);
    QFETCH(int, p4);
    QFETCH(QByteArray, t1);
    QFETCH(bool, folder);
    QFETCH(int, replies);
    QFETCH(int, result);
    QFETCH(int, replyP2);
    QFETCH(int, replyP3);
    QFETCH(int, replyP4);

    Logged site;
    // An unwritable target: a path below a regular file.
    QFile blocker(site.folder.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder goes out with backslashes on purpose. Unless the library turns them into
    // separators of its own, the file lands under another name and the listing below stays empty.
    const QByteArray target = folder ? site.folder.filePath("media").replace('/', '\\').toUtf8()
                                     : site.folder.filePath("blocker/sub").toUtf8();
    site.sim.post(request(code, p1, p2, p3, p4, t1, target), 1);
    const QList<ReceivedNotice> notices = site.sim.take();
    // The number is compared before the first notice is touched, since a row that expects no reply
    // leaves the list empty.
    QCOMPARE(notices.size(), replies);
    if (replies == 0)
        return;
    const LogicMessage &reply = notices.first().block;
    QCOMPARE(reply.code, code);
    QCOMPARE(reply.param1, result);
    QCOMPARE(reply.param2, replyP2);
    QCOMPARE(reply.param3, replyP3);
    QCOMPARE(reply.param4, replyP4);
    QCOMPARE(notices.first().text1(), t1);
    if (folder) {
        // Written with "/" separators although the folder came with "\".
        const QStringList written = QDir(site.folder.filePath("media")).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        // Session, first parameter and the time of the manual clock, which stands at 08:00:00: p1
        // = 2 gives "1_2_20240501080000.". The pattern ends at the dot, so recording and capture
        // can differ in their extension.
        QVERIFY(written.first().startsWith(QStringLiteral("1_%1_20240501080000.").arg(p1)));
    }
}

// The stop takes 150 ms and the playback 1 ms, so replies sent in order of their own latency would
// come out reversed. The test shows that a window's stop is answered first; otherwise a client
// could take the late stop reply for the end of its new playback.
void TestSimContract::stopReplyPrecedesNextPlaybackReply()
{
    TestDataFolder folder;
    // Realtime, with a stop that answers slowly and a playback that answers at once.
    SimHarness sim(SimHarness::site(devices, R"("latency": {"203": 150, "503": 1, "201": 1, "401": 1})")
                       .replace("\"manual\"", "\"realtime\""));
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    // Time runs by itself in this test, so the login is awaited by polling the session's state
    // instead of with logIn().
    QTRY_COMPARE(sim.state("1"), 1);
    sim.post(request(201, 0, 0, 30, 0, "1"));
    QList<ReceivedNotice> early;
    // take() forgets what it returns, so every poll adds to the list and only then tests it. The
    // comma expression does both within one condition.
    QTRY_VERIFY((early += sim.take(), !early.isEmpty() && early.last().block.code == 201));
    // The simulated clock counts in milliseconds and ranges in seconds.
    const qint64 now = VellixSim_now() / 1000;
    LogicMessage playback = request(503, 0, 0, 30, 0, "1");
    putRange(playback, now - 80, now);
    sim.post(request(203, 0, 0, 30, 0, "1"), 1);
    sim.post(playback);
    QList<ReceivedNotice> notices;
    // The third notice is the playback's first progress, which must come behind its reply.
    QTRY_VERIFY((notices += sim.take(), notices.size() >= 3));
    QCOMPARE(notices.at(0).block.code, 203);
    QCOMPARE(notices.at(0).block.param4, 30);
    QCOMPARE(notices.at(1).block.code, 503);
    QCOMPARE(notices.at(1).block.param1, 0);
    QCOMPARE(notices.at(1).block.param3, 30);
    QCOMPARE(notices.at(2).block.code, 507);
}

void TestSimContract::playbackProgressAndControls()
{
    Logged site;
    SimHarness &sim = site.sim;
    // Channel index 1 is channel 2, with just ten recorded seconds from 07:00:00. The range asked
    // for starts a minute earlier, so the first progress has to skip the gap.
    LogicMessage start = request(503, 1, 0, 40, 0, "1");
    putRange(start, at("2024-05-01 06:59:00"), at("2024-05-01 07:30:00"));
    sim.post(start);
    QList<ReceivedNotice> notices = sim.take();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).block.code, 503);
    QCOMPARE(notices.at(0).block.param1, 0);
    QCOMPARE(notices.at(0).block.param2, 1);
    QCOMPARE(notices.at(1).block.code, 507);
    QCOMPARE(notices.at(1).block.param3, 40);
    QCOMPARE(qint64(notices.at(1).block.param4), at("2024-05-01 07:00:00"));   // first recorded second
    // stream starts at 7 so that the 0 expected below can only come from the call.
    int playing = 0, paused = 0, step = 0, speed = 0, sound = 0, stream = 7;
    sim.logic()->getPlayState(1, 40, &playing, &paused, &step, &speed, &sound, &stream);
    QCOMPARE(playing, 1);
    QCOMPARE(speed, 25);
    QCOMPARE(stream, 0);
    int width = 0, height = 0, reserved = 0;
    sim.logic()->getVideoSize(40, &reserved, &width, &height);
    QCOMPARE(QSize(width, height), QSize(1280, 720));

    // One 507 per whole second; then 100 once when the range's data is exhausted.
    VellixSim_advance(3000);
    notices = sim.takeCode(NTF_PROGRESS);
    // Three seconds at normal speed give 07:00:01, 07:00:02 and 07:00:03. That is about a third of
    // the recording, so the percentage lies strictly between 0 and 100.
    QCOMPARE(notices.size(), 3);
    QCOMPARE(qint64(notices.last().block.param4), at("2024-05-01 07:00:03"));
    QVERIFY(notices.last().block.param1 >= 1 && notices.last().block.param1 < 100);
    sim.logic()->fastPlayback(40);
    sim.logic()->getPlayState(1, 40, &playing, &paused, &step, &speed, &sound, &stream);
    // One step up doubles the speed, from 25 to 50.
    QCOMPARE(speed, 50);
    VellixSim_advance(1000);   // two seconds of recording at double speed
    QCOMPARE(sim.takeCode(NTF_PROGRESS).size(), 2);
    // 504 is a toggle: the first one pauses and the same request sent again below resumes. The
    // five simulated seconds in between must bring no progress.
    sim.post(request(504, 1, 0, 40, 0, "1"), 1);
    QCOMPARE(sim.takeCode(504).first().block.param1, 0);
    sim.logic()->getPlayState(1, 40, &playing, &paused, &step, &speed, &sound, &stream);
    QCOMPARE(paused, 1);
    VellixSim_advance(5000);
    QVERIFY(sim.takeCode(NTF_PROGRESS).isEmpty());
    sim.post(request(504, 1, 0, 40, 0, "1"), 1);
    // Five of the ten seconds have been played. Twenty more at double speed run well past the end,
    // and the count below makes sure that the 100 is sent once and not repeated.
    VellixSim_advance(20000);
    notices = sim.takeCode(NTF_PROGRESS);
    QVERIFY(!notices.isEmpty());
    QCOMPARE(notices.last().block.param1, 100);
    int hundreds = 0;
    for (const ReceivedNotice &n : notices)
        hundreds += n.block.param1 == 100 ? 1 : 0;
    QCOMPARE(hundreds, 1);

    // Stop by channel and stream: one reply per stopped playback.
    sim.post(request(505, 1, 0, 0, 0, "1"), 1);
    // The request named window 0, so the 40 in the reply shows that the playback was found by its
    // channel and stream.
    notices = sim.takeCode(505);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().block.param1, 0);
    QCOMPARE(notices.first().block.param3, 40);
    sim.logic()->getPlayState(1, 40, &playing, &paused, &step, &speed, &sound, &stream);
    QCOMPARE(playing, 0);
}

void TestSimContract::searchBatchesThenFinalAnswer()
{
    Logged site;
    // Four days of hourly chunks up to 08:00 on the last day: more than one batch.
    site.sim.post(request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    const QList<ReceivedNotice> answers = site.sim.takeCode(501);
    QVERIFY(answers.size() >= 3);
    // A batch carries at most 64 records, so 80 chunks arrive as 64, 16 and a last answer with
    // count 0 and no data. That empty answer is the one sign that the search is complete.
    QCOMPARE(answers.first().block.count, 64);
    QCOMPARE(answers.last().block.count, 0);
    QVERIFY(answers.last().block.data1 == nullptr);
    qint64 previous = 0;
    int total = 0;
    for (const ReceivedNotice &answer : answers) {
        QCOMPARE(answer.block.param1, 0);
        QCOMPARE(answer.block.param2, 0);
        for (int i = 0; i < answer.block.count; ++i) {
            // Records are 616 bytes apart. The two times are copied out with memcpy, which needs
            // no alignment of the byte array.
            const char *record = answer.data1.constData() + 616 * i;
            qint64 start, end;
            std::memcpy(&start, record + 16, 8);
            std::memcpy(&end, record + 24, 8);
            // previous is not reset between answers, so the order is checked across the batch
            // boundary as well as within a batch.
            QVERIFY(start >= previous && end > start);
            previous = start;
        }
        total += answer.block.count;
    }
    QCOMPARE(total, 80);   // 3 x 24 + 8 hourly chunks

    // The channel with one short segment, motion only: nothing but the final answer.
    site.sim.post(request(501, (2 << 16) + 1, 1, int(at("2024-05-01 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    // The first parameter was (2 << 16) + 1, the 1 of the other searches with a 2 above bit 16.
    // The segment lies within the range, so it is this filter that leaves it out.
    QCOMPARE(site.sim.takeCode(501).size(), 1);
}

void TestSimContract::searchesPlayARealRecordersTiming_data()
{
    QTest::addColumn<QString>("recorder");
    // Told through the control socket, as a test of the running client tells it.
    QTest::addColumn<bool>("throughSocket");
    // 80 hourly chunks: a batch of 64, one of 16, the count-0 answer.
    // Answers arrived at the start, 3 s and 5 s later.
    QTest::addColumn<QList<int>>("arrived");
    // The numbers are running totals. The first batch is there at once, at 3 s the pause of 4 s is
    // still on, and at 5 s the second batch and the end have come.
    QTest::newRow("pauses after the first batch") << "pause" << false << QList<int>{1, 1, 3};
    // Both batches arrive and the total stays at 2: waiting longer does not bring the end.
    QTest::newRow("loses the end") << "lost end" << false << QList<int>{2, 2, 2};
    QTest::newRow("pauses, told through the socket") << "pause" << true << QList<int>{1, 1, 3};
    QTest::newRow("loses the end, told through the socket") << "lost end" << true << QList<int>{2, 2, 2};
    // Here the whole answer is late by 5 s, so nothing has come at 3 s and all three parts at 5 s.
    QTest::newRow("slow to begin") << "slow start" << false << QList<int>{0, 0, 3};
    QTest::newRow("as usual") << "usual" << false << QList<int>{3, 3, 3};
}

// What a real recorder does on a lossy link or under load: a pause in the
// middle of an answer, an end lost, an answer begun late. Read on the manual
// clock: what has arrived at the start, 3 s and 5 s later.
void TestSimContract::searchesPlayARealRecordersTiming()
{
    QFETCH(QString, recorder);
    QFETCH(bool, throughSocket);
    QFETCH(QList<int>, arrived);
    Logged site;
    if (throughSocket) {
        // Only "pause" and "lost end" are told through the socket; any other name would take the
        // second shape. The direct calls below pass the same settings as numbers: a pause after
        // batch 0 of 4000 ms, or -1 for no pause and 1 for a lost end.
        const QJsonObject shape = recorder == QLatin1String("pause")
            ? QJsonObject{{"cmd", "shapeSearches"}, {"pauseAfterBatch", 0}, {"pauseMs", 4000}, {"times", 1}}
            : QJsonObject{{"cmd", "shapeSearches"}, {"loseEnd", true}, {"times", 1}};
        QCOMPARE(simulatorSocketCommand(shape), (QJsonObject{{"ok", true}}));
    } else if (recorder == QLatin1String("pause"))
        VellixSim_shapeSearches(0, 4000, 0, 1);
    else if (recorder == QLatin1String("lost end"))
        VellixSim_shapeSearches(-1, 0, 1, 1);
    else if (recorder == QLatin1String("slow start"))
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 5000, 1);
    const LogicMessage search = request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1");
    site.sim.post(search);
    QList<int> counts;
    QList<ReceivedNotice> answers = site.sim.takeCode(501);
    counts.append(answers.size());
    // Steps, not moments: 3000 and then 2000 more read the totals at 3 s and at 5 s.
    for (qint64 step : {3000, 2000}) {
        VellixSim_advance(step);
        answers += site.sim.takeCode(501);
        counts.append(answers.size());
    }
    QCOMPARE(counts, arrived);
    QCOMPARE(answers.first().block.count, 64);
    // With its end lost, the last answer is the batch of 16. A client cannot tell from the answers
    // alone that no more will follow.
    QCOMPARE(answers.last().block.count == 0, recorder != QLatin1String("lost end"));
    // Shaped once: the next search answers whole at once.
    site.sim.post(search);
    QCOMPARE(site.sim.takeCode(501).size(), 3);
}

void TestSimContract::interleavingDeviceMixesItsChannelsAnswers_data()
{
    // How the device is told to mix: not at all, by the control API, the
    // control socket or its site file.
    QTest::addColumn<QString>("how");
    // Channel 1 then channel 3, searched together: 80 hourly chunks each.
    QTest::addColumn<QList<int>>("channels0");
    // In the default order channel 3 waits until channel 1 has sent its end; interleaved, the two
    // take turns batch by batch. The values are 0-based, so 2 stands for channel 3.
    QTest::newRow("in the order asked by default") << "" << QList<int>{0, 0, 0, 2, 2, 2};
    QTest::newRow("interleaved by the control API") << "api" << QList<int>{0, 2, 0, 2, 0, 2};
    QTest::newRow("interleaved by the control socket") << "socket" << QList<int>{0, 2, 0, 2, 0, 2};
    QTest::newRow("interleaved by the site file") << "site" << QList<int>{0, 2, 0, 2, 0, 2};
}

// A recorder may answer its channels apart: each channel's batches still
// come before its own count-0 answer, and the session's end ends them.
void TestSimContract::interleavingDeviceMixesItsChannelsAnswers()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, channels0);
    QByteArray mixing = devices;
    if (how == QLatin1String("site"))
        mixing.replace(R"("address": "10.0.0.1", "port": 8000,)", R"("address": "10.0.0.1", "port": 8000, "interleaveSearches": true,)");
    // Guards the text replacement above: if the device's line in the site were written
    // differently, nothing would be replaced and the row would test the default without saying so.
    QVERIFY(mixing.contains("interleaveSearches") == (how == QLatin1String("site")));
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(mixing, persons));
    sim.logIn("1", "10.0.0.1", 8000, "admin", "p");
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_interleaveSearches("10.0.0.1", 8000, 1), 0);
    if (how == QLatin1String("socket")) {
        QCOMPARE(simulatorSocketCommand({{"cmd", "interleaveSearches"}, {"address", "10.0.0.1"}, {"port", 8000}, {"on", true}}),
                 (QJsonObject{{"ok", true}}));
        // An address the site does not have is answered with ok false rather than passed over.
        QCOMPARE(simulatorSocketCommand({{"cmd", "interleaveSearches"}, {"address", "10.9.9.9"}, {"on", true}})
                     .value("ok")
                     .toBool(),
                 false);
    }
    for (int channel0 : {0, 2})
        sim.post(request(501, 1, channel0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    VellixSim_advance(1000);
    QList<int> arrived;
    QList<int> counts;
    for (const ReceivedNotice &answer : sim.takeCode(501)) {
        arrived.append(answer.block.param2);
        counts.append(answer.block.count);
    }
    QCOMPARE(arrived, channels0);
    QCOMPARE(counts.count(0), 2);
    // Interleaved, the channels arrive as 0, 2, 0, 2, 0, 2 with counts 64, 64, 16, 16, 0, 0: the
    // last entry of channel 0 is at index 4 and has count 0. As there are just two zeros in all,
    // neither channel can have ended early.
    for (int channel0 : {0, 2})
        QCOMPARE(counts.at(arrived.lastIndexOf(channel0)), 0);
    QCOMPARE(VellixSim_interleaveSearches("10.9.9.9", 8000, 1), -1);

    // What the session still had to answer ends with it.
    sim.post(request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    sim.post(request(501, 1, 2, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    VellixSim_setOnline("10.0.0.1", 8000, 0);
    VellixSim_advance(1000);
    QList<ReceivedNotice> after = sim.take();
    // Answers that were out before the loss may stand in front of the alarm, so the check starts
    // behind it. If no alarm came, the index equals the list's size and the next line fails.
    const int offline = int(std::find_if(after.begin(), after.end(), [](const ReceivedNotice &notice) {
                                return notice.block.code == NTF_ALARM;
                            }) - after.begin());
    QVERIFY(offline < after.size());
    for (int i = offline + 1; i < after.size(); ++i)
        QVERIFY(after.at(i).block.code != 501);
    VellixSim_setOnline("10.0.0.1", 8000, 1);
}

void TestSimContract::searchStopEndsTheAnswerWhenHonoured_data()
{
    QTest::addColumn<bool>("honour");
    QTest::addColumn<int>("stoppedChannel0");
    QTest::addColumn<int>("answersOfTheStoppedSearch");
    // 80 hourly chunks: a batch of 64, one of 16, the count-0 answer.
    QTest::newRow("ignored by default") << false << 0 << 3;
    // The stop finds all three answers still queued and takes them away, the count-0 one included.
    // A client that stops a search must not wait for its end.
    QTest::newRow("honoured") << true << 0 << 0;
    // The stop names channel index 2 while the search runs on 0, so the search is not touched.
    QTest::newRow("honoured, another channel") << true << 2 << 3;
}

void TestSimContract::searchStopEndsTheAnswerWhenHonoured()
{
    QFETCH(bool, honour);
    QFETCH(int, stoppedChannel0);
    QFETCH(int, answersOfTheStoppedSearch);
    Logged site;
    VellixSim_honourSearchStop(honour ? 1 : 0);
    const LogicMessage search = request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1");
    // The worker is held, so the stop comes while every answer is still queued.
    site.sim.holdWorker();
    site.sim.post(search);
    // The worker is still parked in its callback at this point; without that, some answers could
    // be out before the stop is posted, and the number seen would depend on timing.
    site.sim.post(request(502, stoppedChannel0, 0, 0, 0, "1"), 1);
    site.sim.releaseWorker();
    QCOMPARE(site.sim.takeCode(501).size(), answersOfTheStoppedSearch);
    // A search asked after the stop answers to its end.
    site.sim.post(search);
    const QList<ReceivedNotice> next = site.sim.takeCode(501);
    // The stop must not reach a search posted after it, even on the same channel.
    QCOMPARE(next.size(), 3);
    QCOMPARE(next.last().block.count, 0);
    VellixSim_honourSearchStop(0);
}

// Only a recorder that honours the stop frees the stopped search's place in
// the session's order; what stays queued keeps its order either way.
void TestSimContract::stoppedSearchGivesUpItsPlace_data()
{
    QTest::addColumn<bool>("honour");
    QTest::addColumn<int>("stoppedChannel0");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("untilTheNextSearchMs");
    // Answers as "channel:count" for 501, else the code; 80 hourly chunks make 64, 16, 0.
    const QStringList behind = {"1:1", "1:0", "201", "0:1", "0:0"};
    // The first search needs 13.2 s and the stop comes 2 s into it, so 11.2 s are left. The search
    // asked after the stop has to wait them out behind everything queued before it.
    QTest::newRow("ignored by default") << false << 0 << QStringList({"0:64", "0:16", "0:0"}) + behind << 11200;
    // With the stopped search gone, the ones behind it move up and answer at the moment of the
    // stop, in the order they were asked.
    QTest::newRow("honoured") << true << 0 << behind << 0;
    QTest::newRow("honoured, another channel stopped")
        << true << 2 << QStringList({"0:64", "0:16", "0:0"}) + behind << 11200;
}

void TestSimContract::stoppedSearchGivesUpItsPlace()
{
    QFETCH(bool, honour);
    QFETCH(int, stoppedChannel0);
    QFETCH(QStringList, order);
    QFETCH(int, untilTheNextSearchMs);
    Logged site;
    VellixSim_honourSearchStop(honour ? 1 : 0);
    site.sim.take();
    // A long answer: the recorder takes 13.2 s over channel 1's four days.
    VellixSim_override(501, 0, 13200, 1);
    // The override counts for one search, so this one takes the 13.2 s. The later requests are
    // quick by themselves and wait because the session answers in order.
    site.sim.post(request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    // Asked behind it on the same session: another channel's search and a live view.
    site.sim.post(request(501, 1, 1, int(at("2024-05-01 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    site.sim.post(request(201, 1, 0, 70, 0, "1"));
    VellixSim_advance(2000);
    // Two seconds in, even the live view has no reply: the long search holds back other request
    // codes too.
    QVERIFY(site.sim.take().isEmpty());
    site.sim.post(request(502, stoppedChannel0, 0, 0, 0, "1"), 1);
    const qint64 stopped = VellixSim_now();
    site.sim.post(request(501, 1, 0, int(at("2024-05-01 06:00:00")), int(at("2024-05-01 06:30:00")), "1"));
    // Twenty seconds cover the 11.2 s that may be left, so whatever is going to answer has done
    // so.
    VellixSim_advance(20000);

    QStringList seen;
    QList<qint64> searchAnswerTimes;
    for (const ReceivedNotice &notice : site.sim.take()) {
        if (notice.block.code == CMD_SEARCH_RECORD) {
            // A batch of 64 from channel index 0 becomes "0:64". The times are kept for searches
            // alone, since the last check counts back from the end of that list.
            seen << QStringLiteral("%1:%2").arg(notice.block.param2).arg(notice.block.count);
            searchAnswerTimes << notice.atMs;
        } else if (notice.block.code == CMD_START_REAL_PLAY) {
            seen << QStringLiteral("201");
        }
    }
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the setting would stay on for the next row.
    VellixSim_honourSearchStop(0);
    QCOMPARE(seen, order);
    // The search asked after the stop answers with one record and its end.
    QCOMPARE(searchAnswerTimes.at(searchAnswerTimes.size() - 2) - stopped, qint64(untilTheNextSearchMs));
}

void TestSimContract::searchAfterAHonouredStopAnswersAtItsOwnLatency()
{
    TestDataFolder folder;
    // Realtime at the default latencies; the log tells when each notice was due.
    const QString logPath = folder.filePath(QStringLiteral("sim.log"));
    // The variable is set just around the harness's construction, so this library run writes the
    // log and later ones do not.
    qputenv("VELLIX_SIM_LOG", logPath.toUtf8());
    SimHarness sim(SimHarness::site(devices, R"("latency": {"401": 1})").replace("\"manual\"", "\"realtime\""));
    qunsetenv("VELLIX_SIM_LOG");
    sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    QTRY_COMPARE(sim.state("1"), 1);
    // Honouring must be on before the stop goes out; otherwise the new search would be held behind
    // the 13.2 s of the old one.
    VellixSim_honourSearchStop(1);
    VellixSim_override(501, 0, 13200, 1);
    sim.post(request(501, 1, 0, int(at("2024-04-28 00:00:00")), int(at("2024-05-01 08:00:00")), "1"));
    sim.post(request(502, 0, 0, 0, 0, "1"), 1);
    sim.post(request(501, 1, 0, int(at("2024-05-01 06:00:00")), int(at("2024-05-01 06:30:00")), "1"));
    QList<ReceivedNotice> answers;
    // The stopped search sends nothing, so the first count-0 answer seen belongs to the later
    // search.
    QTRY_VERIFY((answers += sim.takeCode(501), !answers.isEmpty() && answers.last().block.count == 0));
    VellixSim_honourSearchStop(0);

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    qint64 asked = -1;
    QList<QPair<int, qint64>> due;   // count, due time
    for (const QByteArray &line : log.readAll().split('\n')) {
        // The log holds one JSON object per line. The empty piece after the last line break parses
        // to an empty object, whose code reads as 0 and is passed over.
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("code")).toInt() != CMD_SEARCH_RECORD)
            continue;
        const qint64 time = qint64(entry.value(QStringLiteral("time")).toDouble());
        // Two searches are logged as requests and the second overwrites the first, so asked ends
        // up as the time of the later one, the one the latency is measured from.
        if (entry.value(QStringLiteral("dir")).toString() == QStringLiteral("request"))
            asked = time;
        else
            due.append({entry.value(QStringLiteral("count")).toInt(), time});
    }
    // Only the later search answers: a batch at the first-batch latency, then its end.
    // The request is logged and its answers timed by separate clock reads, which can
    // be a few ms apart; the stopped search would have held it 13.2 s.
    QCOMPARE(due.size(), 2);
    QCOMPARE(due.at(0).first, 1);
    QCOMPARE(due.at(1).first, 0);
    const qint64 firstAfter = due.at(0).second - asked;
    // The bounds are wide because this clock is the real one. They only have to tell a latency of
    // the search's own from a wait behind the stopped one.
    QVERIFY2(firstAfter >= 50 && firstAfter < 1000, qPrintable(QStringLiteral("first answer due after %1 ms").arg(firstAfter)));
}

void TestSimContract::recordingGrowsAsValidFile()
{
    Logged site;
    const QByteArray folder = site.folder.filePath("videofile").toUtf8();
    site.sim.post(request(206, 0, 0, 1, 0, "1", folder));
    QCOMPARE(site.sim.takeCode(206).first().block.param1, 0);
    int playing = 0, playback = 0, recording = 0, talking = 0;
    site.sim.logic()->getChannelPlayState("1", 0, 1, &playing, &playback, &recording, &talking);
    QCOMPARE(recording, 1);
    const QString path = site.folder.filePath("videofile/1_0_20240501080000.dav");
    // The second in which the recording starts is written at once, so the file has a record before
    // any time has passed. Five seconds later it holds seconds 0 to 5, which makes six.
    QCOMPARE(davRecords(path), 1);
    VellixSim_advance(5000);
    // davRecords also demands the trailer, so this shows that the file is complete while it is
    // still being written to.
    QCOMPARE(davRecords(path), 6);
    site.sim.post(request(207, 0, 0, 1, 0, "1"));
    QCOMPARE(site.sim.takeCode(207).first().block.param1, 0);
    VellixSim_advance(3000);
    // Three more seconds after the stop must not add a record.
    QCOMPARE(davRecords(path), 6);
    site.sim.logic()->getChannelPlayState("1", 0, 1, &playing, &playback, &recording, &talking);
    QCOMPARE(recording, 0);
}

void TestSimContract::downloadCompleteAndPlayable()
{
    Logged site;
    const QByteArray folder = site.folder.filePath("downfile").toUtf8();
    LogicMessage download = request(510, 0, 2, 0, 0, "1", folder);
    putRange(download, at("2024-05-01 06:00:00"), at("2024-05-01 06:10:00"));
    site.sim.post(download);
    QList<ReceivedNotice> replies = site.sim.takeCode(510);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, 0);
    QCOMPARE(replies.first().block.param2, 2);
    // Session, channel index, start and end. The reply and the progress notices give this name
    // without the extension, so the test adds ".dav" itself.
    const QString base = site.folder.filePath("downfile/1_2_20240501060000_20240501061000");
    QCOMPARE(replies.first().text2(), base.toUtf8());
    // The 616 bytes of the request's record come back unchanged, which lets a client match the
    // reply to the range it asked for.
    QCOMPARE(QByteArray(replies.first().block.text3, 616), QByteArray(download.text3, 616));

    int last = 0;
    // Bounded at 20 steps of half a second, so a download that stalls ends the loop and fails on
    // the final 100 instead of hanging.
    for (int step = 0; step < 20 && last < 100; ++step) {
        VellixSim_advance(500);
        for (const ReceivedNotice &progress : site.sim.takeCode(NTF_DOWNLOAD)) {
            // Strictly greater: a percentage must not be repeated or go back.
            QVERIFY(progress.block.param1 > last);
            last = progress.block.param1;
            QCOMPARE(qint64(progress.block.param3), at("2024-05-01 06:00:00"));
            QCOMPARE(qint64(progress.block.param4), at("2024-05-01 06:10:00"));
            QCOMPARE(progress.text2(), base.toUtf8());
            const int records = davRecords(base + ".dav");
            QVERIFY(records > 0);
            // Both ends of the range are included: ten minutes are 600 seconds, and 06:10:00
            // itself makes 601.
            if (last == 100)
                QCOMPARE(records, 601);
        }
    }
    QCOMPARE(last, 100);
    // The finished file plays to its end.
    QCOMPARE(site.sim.logic()->openFilePlay(1, (base + ".dav").toUtf8().constData(), 50), 1);
    // The same file with 2 instead of 1 as the first argument is refused.
    QCOMPARE(site.sim.logic()->openFilePlay(2, (base + ".dav").toUtf8().constData(), 51), 0);
    VellixSimWindowInfo info;
    QCOMPARE(VellixSim_windowInfo(50, &info), 1);
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_FILE));
    QCOMPARE(info.position, at("2024-05-01 06:00:00"));
    site.sim.logic()->fastFilePlay(50);
    site.sim.logic()->fastFilePlay(50);
    site.sim.logic()->fastFilePlay(50);
    site.sim.logic()->fastFilePlay(50);   // x16
    // Four doublings make 16. The file's 601 seconds then last about 37.6 s, so 40 s are enough to
    // reach the end.
    VellixSim_advance(40000);
    const QList<ReceivedNotice> ends = site.sim.takeCode(NTF_FILE_PLAY);
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().block.param3, 50);
    QCOMPARE(ends.first().text3(), (base + ".dav").toUtf8());
}

void TestSimContract::stoppedDownloadLeavesValidFile()
{
    Logged site;
    LogicMessage download = request(510, 0, 0, 0, 0, "1", site.folder.filePath("downfile").toUtf8());
    // 05:00:00 to 06:59:59 with both ends is 7200 seconds. That is long enough for one simulated
    // second to leave the download unfinished.
    putRange(download, at("2024-05-01 05:00:00"), at("2024-05-01 06:59:59"));
    site.sim.post(download);
    VellixSim_advance(1000);
    QList<ReceivedNotice> progress = site.sim.takeCode(NTF_DOWNLOAD);
    QVERIFY(!progress.isEmpty());
    QVERIFY(progress.last().block.param1 < 100);
    LogicMessage stop = request(511, 0, 0, 0, 0, "1");
    // The stop carries the same 616-byte record as the download, which names the range to stop.
    std::memcpy(stop.text3, download.text3, 616);
    site.sim.post(stop, 1);
    const QString path = QString::fromUtf8(progress.last().text2()) + ".dav";
    const int records = davRecords(path);
    QVERIFY(records > 0 && records < 7200);
    VellixSim_advance(60000);
    // take() and not takeCode(): after a minute the stop's reply has to be the only notice of any
    // kind, so one more progress notice would fail the test.
    const QList<ReceivedNotice> after = site.sim.take();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().block.code, 511);
    QCOMPARE(after.first().block.param1, 0);
    QCOMPARE(davRecords(path), records);
    // Nothing left to stop.
    site.sim.post(stop, 1);
    // The first stop has removed the download, so repeating it is answered with -1 and not with
    // silence.
    QCOMPARE(site.sim.takeCode(511).first().block.param1, -1);
}

void TestSimContract::faceSeedsMatch()
{
    TestDataFolder folder;
    // The device gives no port and the login below uses 8000, so that is the default.
    SimHarness sim(SimHarness::site(R"([{"address": "10.0.0.2", "password": "p"}])", persons));
    QVERIFY(sim.logIn("2", "10.0.0.2", 8000, "admin", "p"));
    const int length = int(sim.logic()->getFaceFeatureLength());
    QCOMPARE(length, 128);
    // Gets a person's feature the way a client would: raise an alarm of type 151 for the person,
    // decode the JPEG that came with it and hand the pixels to the extraction. If that fails the
    // vector comes back empty, which the size check below catches for alice before an element is
    // read.
    auto featureOf = [&](const char *person) {
        VellixSimSmart smart{};
        smart.person = person;
        smart.raw = 1;
        smart.noSnapshot = 1;
        VellixSim_injectSmart("10.0.0.2", 0, 1, 151, &smart);
        const QImage picture = QImage::fromData(sim.takeCode(NTF_SMART_ALARM).first().data3, "jpg")
                                   .convertToFormat(QImage::Format_RGB888);
        std::vector<quint32> feature(size_t(length), 0);
        const int ok = sim.logic()->extractFaceFeature(nullptr, picture.constBits(), 0, 0, picture.width(),
                                                       picture.height(), int(picture.sizeInBytes()), feature.data());
        return ok == 1 ? feature : std::vector<quint32>();
    };
    std::vector<quint32> alice = featureOf("alice");
    std::vector<quint32> bob = featureOf("bob");
    QCOMPARE(alice.size(), size_t(length));
    // The second element carries the seed the site gives the person, 101 for alice and 102 for
    // bob. It has survived the drawing and the JPEG compression, which is what makes matching
    // predictable.
    QCOMPARE(alice[1], 101u);
    QCOMPARE(bob[1], 102u);
    std::vector<quint32> empty(static_cast<size_t>(length), 0u);
    QCOMPARE(sim.logic()->extractFaceFeature("/no/such/picture.jpg", nullptr, 0, 0, 0, 0, 0, empty.data()), 0);

    LogicMessage add = SimHarness::block(CMD_FACE_ADD);
    add.param1 = 1;
    add.param2 = 1;
    add.data1 = alice.data();
    sim.post(add);
    // The same message block is filled again while the first request may still be under way. This
    // relies on postMessage copying the block; the feature is passed by pointer, so the vectors
    // must outlive the replies.
    add.param1 = 2;
    add.data1 = bob.data();
    sim.post(add);
    QList<ReceivedNotice> added = sim.takeCode(CMD_FACE_ADD);
    QCOMPARE(added.size(), 2);
    QVERIFY(added.last().block.data1 == bob.data());   // the client's block comes back

    std::vector<quint32> probe = featureOf("alice");
    LogicMessage match = SimHarness::block(CMD_FACE_MATCH);
    // 77 is the caller's own number and returns in param3. param2 asks for up to five hits, and
    // the reply's param2 tells how many there are: two, as only two faces were added.
    match.param1 = 77;
    match.param2 = 5;
    match.param4 = 1;
    match.data1 = probe.data();
    sim.post(match);
    QList<ReceivedNotice> answers = sim.takeCode(CMD_FACE_MATCH);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().block.param2, 2);
    QCOMPARE(answers.first().block.param3, 77);
    QVERIFY(answers.first().block.data1 == probe.data());
    // Read from the harness's copies, since the lists themselves were freed in the callback.
    // Entries with the same index belong together and the best hit comes first.
    const qint32 *ids = reinterpret_cast<const qint32 *>(answers.first().data2.constData());
    const qint32 *similarities = reinterpret_cast<const qint32 *>(answers.first().data3.constData());
    QCOMPARE(ids[0], 1);
    QCOMPARE(similarities[0], 95);
    QCOMPARE(ids[1], 2);
    QVERIFY(similarities[1] <= 60);

    const int forcedIds[] = {9};
    const int forcedSimilarities[] = {81};
    // The next match answers with this one hit whatever the probe looks like: face 9 was not even
    // added.
    VellixSim_setNextMatch(1, forcedIds, forcedSimilarities);
    sim.post(match);
    answers = sim.takeCode(CMD_FACE_MATCH);
    QCOMPARE(answers.first().block.param2, 1);
    QCOMPARE(*reinterpret_cast<const qint32 *>(answers.first().data2.constData()), 9);
    QCOMPARE(*reinterpret_cast<const qint32 *>(answers.first().data3.constData()), 81);
}

void TestSimContract::decoderWindowRoundTrip()
{
    TestDataFolder folder;
    SimHarness sim(SimHarness::site(devices));
    QVERIFY(sim.logIn("50", "10.0.0.50", 8000, "admin", "p"));
    QByteArray block(DECODER_WINDOW_BLOCK_SIZE, '\0');
    // Overwrites as many bytes as it is given, so the block keeps its fixed size.
    auto put = [&block](int offset, const QByteArray &bytes) { block.replace(offset, bytes.size(), bytes); };
    auto int32 = [](qint32 value) { return QByteArray(reinterpret_cast<const char *>(&value), 4); };
    put(0, int32(2));              // window index
    put(4, int32(1));              // one source
    // The first source starts at offset 8 and the second number is the offset within it: the
    // channel lies at byte 12, the address at 28, the port at 156.
    put(8 + 4, int32(3));          // its channel, 0-based
    put(8 + 20, "10.0.0.1");
    put(8 + 148, int32(8000));
    put(8 + 152, "admin");
    put(8 + 168, "p");

    // Window 2 is named twice, in the request's last parameter and at the front of the block.
    LogicMessage set = request(1003, 5, 0, 1, 2, "50");
    set.data1 = block.data();
    sim.post(set);
    QList<ReceivedNotice> replies = sim.takeCode(1003);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, 0);
    QCOMPARE(replies.first().block.param2, 5);
    // The reply returns the client's own pointer, so the block must stay alive until then.
    QVERIFY(replies.first().block.data1 == block.data());

    sim.post(request(1001, 4, 0, 1, 2, "50"));
    replies = sim.takeCode(1001);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, 0);
    QCOMPARE(replies.first().block.param2, 4);
    // Compared as a whole, so bytes that were left zero have to come back as zero too.
    QCOMPARE(replies.first().data1, block);
    QByteArray stored(DECODER_WINDOW_BLOCK_SIZE, '\0');
    // The same block is also read from the device's side, which rules out that the query merely
    // repeated what the client had sent.
    QCOMPARE(VellixSim_decoderWindow("50", 2, stored.data()), 1);
    QCOMPARE(stored, block);

    QByteArray split(SPLIT_BLOCK_SIZE, '\0');
    const qint32 code = 10;
    std::memcpy(split.data(), &code, 4);
    LogicMessage splitRequest = request(1002, 0, 0, 1, 0, "50");
    splitRequest.data1 = split.data();
    sim.post(splitRequest);
    sim.post(request(1001, 3, 0, 1, 0, "50"));
    // Two different requests, taken together to show that they are answered in the order they were
    // posted.
    replies = sim.take();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).block.code, 1002);
    QVERIFY(replies.at(0).block.data1 == split.data());
    QCOMPARE(*reinterpret_cast<const qint32 *>(replies.at(1).data1.constData()), 10);

    // With -1 for both numbers the request goes to all windows. Its reply is dropped by takeCode
    // below; the effect is read back from window 2.
    sim.post(request(1003, 7, 0, -1, -1, "50"));
    sim.post(request(1001, 4, 0, 1, 2, "50"));
    replies = sim.takeCode(1001);
    QCOMPARE(*reinterpret_cast<const qint32 *>(replies.first().data1.constData()), 2);       // index kept
    QCOMPARE(*reinterpret_cast<const qint32 *>(replies.first().data1.constData() + 4), 0);   // no sources
    QCOMPARE(VellixSim_decoderWindow("50", 2, stored.data()), 0);
}

void TestSimContract::overridesForceFailuresAndDropReplies()
{
    Logged site;
    // The numbers are the request code, the forced result, the delay and how many requests it
    // holds for.
    VellixSim_override(201, -1, 0, 1);
    site.sim.post(request(201, 0, 0, 60, 0, "1"));
    QCOMPARE(site.sim.takeCode(201).first().block.param1, -1);
    // A forced failure has to act like a real one: the window shows nothing.
    QCOMPARE(VellixSim_windowInfo(60, nullptr), 0);

    VellixSim_override(413, -1, 0, 1);
    site.sim.post(request(413, 0, 0, 0, 0, "1"));
    const QList<ReceivedNotice> refused = site.sim.takeCode(413);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().block.param1, -1);
    QCOMPARE(refused.first().text1(), QByteArray("1"));

    // A delay of -1 drops the reply, and the constant leaves the result to the library. The client
    // then sees no answer to a playback that is in fact running.
    VellixSim_override(503, VELLIX_SIM_KEEP_RESULT, -1, 1);
    LogicMessage start = request(503, 1, 0, 61, 0, "1");
    putRange(start, at("2024-05-01 07:00:00"), at("2024-05-01 07:00:09"));
    site.sim.post(start);
    QVERIFY(site.sim.takeCode(503).isEmpty());
    QCOMPARE(VellixSim_windowInfo(61, nullptr), 1);   // handled, only the reply is lost

    VellixSim_override(501, 0, -1, 1);
    site.sim.post(request(501, 1, 0, int(at("2024-05-01 06:00:00")), int(at("2024-05-01 07:00:00")), "1"));
    // One override swallows the batch as well as the count-0 answer; the same search asked again
    // is answered to its end.
    QVERIFY(site.sim.takeCode(501).isEmpty());
    site.sim.post(request(501, 1, 0, int(at("2024-05-01 06:00:00")), int(at("2024-05-01 07:00:00")), "1"));
    QCOMPARE(site.sim.takeCode(501).last().block.count, 0);
}

void TestSimContract::refusedPostsChangeNothing()
{
    Logged site;
    auto history = [] {
        QByteArray text(1 << 16, '\0');
        VellixSim_outputHistory(text.data(), text.size());
        // The buffer is zero-filled and larger than the text. Passing the plain pointer ends the
        // text at its first zero, so the parser is not given the padding.
        return QJsonDocument::fromJson(text.constData()).array();
    };
    VellixSim_refusePosts(201, 1);
    // A refused post fails on the spot with -1. It is neither answered nor carried out, unlike the
    // override above, which answers with a failure.
    QCOMPARE(site.sim.post(request(201, 0, 0, 62, 0, "1")), -1);
    QVERIFY(site.sim.takeCode(201).isEmpty());
    QCOMPARE(VellixSim_windowInfo(62, nullptr), 0);
    // Only as many as asked: the next one is taken.
    QCOMPARE(site.sim.post(request(201, 0, 0, 62, 0, "1")), 0);
    QCOMPARE(site.sim.takeCode(201).first().block.param1, 0);

    VellixSim_refusePosts(802, 1);
    QCOMPARE(site.sim.post(request(802, 0, 1, 0, 0, "1")), -1);
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "1")), 0);
    // The refused switch is listed as well, with the value that was asked for: refused says that
    // the post was turned away, known that the device heard it. The two entries here are exact
    // opposites.
    const QJsonArray outputs = history();
    QCOMPARE(outputs.size(), 2);
    QCOMPARE(outputs.at(0).toObject().value(QStringLiteral("value")).toInt(), 1);
    QCOMPARE(outputs.at(0).toObject().value(QStringLiteral("refused")).toBool(), true);
    QCOMPARE(outputs.at(0).toObject().value(QStringLiteral("known")).toBool(), false);
    QCOMPARE(outputs.at(1).toObject().value(QStringLiteral("refused")).toBool(), false);
    QCOMPARE(outputs.at(1).toObject().value(QStringLiteral("known")).toBool(), true);
    // A switch to a session that is not logged in is taken but not heard.
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "9")), 0);
    // The third case is neither refused nor known: the post returned 0, so the caller has no sign
    // that nothing was switched.
    QCOMPARE(history().at(2).toObject().value(QStringLiteral("known")).toBool(), false);

    // Asked through the control socket, as the running client is played.
    QCOMPARE(simulatorSocketCommand(QJsonObject{{"cmd", "refusePosts"}, {"code", 802}, {"times", 1}}),
             (QJsonObject{{"ok", true}}));
    QCOMPARE(site.sim.post(request(802, 0, 1, 0, 0, "1")), -1);
    QCOMPARE(site.sim.post(request(802, 0, 1, 0, 0, "1")), 0);
}

void TestSimContract::scenarioRefusesPosts()
{
    // Asked by the site file: from its moment on.
    Logged site(persons + R"(, "scenario": [{"at": "+5s", "refusePosts": {"code": 802, "times": 2}}])");
    QCOMPARE(site.sim.post(request(802, 0, 1, 0, 0, "1")), 0);
    // The moment counts from the clock's start. Before it the switch goes through, from it on two
    // posts are refused, and the third is taken again.
    VellixSim_advance(5000);
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "1")), -1);
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "1")), -1);
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "1")), 0);
}

void TestSimContract::linkDroppedSilently_data()
{
    QTest::addColumn<int>("noticeAfterMs"); // -1: at the next setOnline
    QTest::addColumn<bool>("bySocket");
    QTest::newRow("noticed 3 s later") << 3000 << false;
    QTest::newRow("noticed when set online") << -1 << false;
    QTest::newRow("asked through the control socket") << 3000 << true;
}

// The library's dead-link window: the session looks online and its posts are
// taken, but the device hears none of them until the loss is noticed.
void TestSimContract::linkDroppedSilently()
{
    QFETCH(int, noticeAfterMs);
    QFETCH(bool, bySocket);
    Logged site;
    // A second session on the same device, kept for the logout below, while session 1 has to
    // notice the loss.
    QVERIFY(site.sim.logIn("2", "10.0.0.1", 8000, "admin", "p"));
    if (bySocket)
        QCOMPARE(simulatorSocketCommand(QJsonObject{{"cmd", "dropLink"}, {"address", "10.0.0.1"}, {"port", 8000},
                                                    {"noticeAfterMs", noticeAfterMs}}),
                 (QJsonObject{{"ok", true}}));
    else
        QCOMPARE(VellixSim_dropLink("10.0.0.1", 8000, noticeAfterMs), 0);
    QCOMPARE(VellixSim_dropLink("10.9.9.9", 8000, 0), -1);
    QCOMPARE(site.sim.state("1"), 1);
    // A return of 0 says only that the library took the request; the history's known flag shows
    // that the switch did not reach the device.
    QCOMPARE(site.sim.post(request(802, 0, 0, 0, 0, "1")), 0);
    QByteArray text(1 << 16, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    const QJsonArray outputs = QJsonDocument::fromJson(text.constData()).array();
    QCOMPARE(outputs.last().toObject().value(QStringLiteral("known")).toBool(), false);
    // A logout over it is never answered by the device.
    site.sim.post(SimHarness::logout("2"));
    const QList<ReceivedNotice> logouts = site.sim.takeCode(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 1);
    // The logout does get a reply, with a result other than 0, so a client is not left waiting for
    // a device that cannot answer.
    QVERIFY(logouts.first().block.param1 != 0);
    QVERIFY(site.sim.takeCode(NTF_ALARM).isEmpty());

    if (noticeAfterMs >= 0)
        VellixSim_advance(noticeAfterMs);
    else
        VellixSim_setOnline("10.0.0.1", 8000, 1);
    const QList<ReceivedNotice> alarms = site.sim.takeCode(NTF_ALARM);
    // One alarm, for session 1: session 2 has logged out and is not reported any more.
    QCOMPARE(alarms.size(), 1);
    QCOMPARE(alarms.first().block.param1, 233);
    QCOMPARE(alarms.first().text1(), QByteArray("1"));
    QCOMPARE(site.sim.state("1"), 0);
    // Noticed when set online: reachable again at once, a login gets in.
    if (noticeAfterMs < 0)
        QVERIFY(site.sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
}

void TestSimContract::liveWindowState()
{
    Logged site;
    Vellix *logic = site.sim.logic();
    // Sub stream of channel index 2 in window 70; the line after it opens the main stream of index
    // 3, the channel without signal, in window 71.
    site.sim.post(request(201, 1, 2, 70, 0, "1"));
    site.sim.post(request(201, 0, 3, 71, 0, "1"));
    site.sim.take();
    VellixSim_advance(2000);
    VellixSimWindowInfo info;
    QCOMPARE(VellixSim_windowInfo(70, &info), 1);
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_LIVE));
    QCOMPARE(QByteArray(info.id), QByteArray("1"));
    // The window's information counts channels from 1, so index 2 reads as 3. getStreamInfo below
    // counts the same way, while the sound and volume calls take the index.
    QCOMPARE(info.channel, 3);
    QCOMPARE(info.stream, 1);
    QVERIFY(info.frames >= 20);
    int type = -1, rate = -1;
    QCOMPARE(logic->getStreamInfo(70, "1", 3, &type, &rate), 0);
    QCOMPARE(type, 1);
    // The site gives the sub stream 256 kilobits per second, which is 256 x 1000 / 8 = 32000 bytes
    // per second.
    QCOMPARE(rate, 256 * 1000 / 8);
    QCOMPARE(logic->getStreamInfo(71, "1", 4, &type, &rate), 0);
    QCOMPARE(rate, 0);   // no signal
    int state = 0, live = 0, playbacks = 0, recordings = 0, talking = 0;
    logic->getDeviceState("1", &state, &live, &playbacks, &recordings, &talking);
    // The channel without signal counts as an open live view too.
    QCOMPARE(live, 2);

    // Sound follows the window; PTZ moves the head while the button is held.
    QCOMPARE(logic->openSound("1", 2, 70), 0);
    // Window 99 shows nothing, so there is no sound to open, and the sound in window 70 stays on.
    QCOMPARE(logic->openSound("1", 2, 99), -1);
    int kind = 0, reserved = 0, on = 0, channel = 0, window = 0, reserved2 = 0;
    char id[64];
    logic->getSoundState(&kind, &reserved, &on, id, &channel, &window, &reserved2);
    QCOMPARE(on, 1);
    QCOMPARE(kind, 1);
    QCOMPARE(window, 70);
    logic->setVolume("1", 2, 70, 140);
    int volume = 0;
    logic->getVolume("1", 2, 70, &volume);
    // 140 is limited to 100 rather than refused.
    QCOMPARE(volume, 100);
    site.sim.post(request(601, 4, 2, 5, 0, "1"));
    VellixSim_advance(2000);
    // The last parameter is 0 while the button is pressed and 1 when it is let go. The two seconds
    // that follow must not turn the head any further.
    site.sim.post(request(601, 4, 2, 5, 1, "1"));
    VellixSim_advance(2000);
    VellixSim_windowInfo(70, &info);
    QCOMPARE(info.pan, 100);

    // A window takes what it is given next; its sound goes with the old picture.
    site.sim.post(request(203, 1, 2, 70, 0, "1"), 1);
    QCOMPARE(site.sim.takeCode(203).first().block.param1, 0);
    QCOMPARE(VellixSim_windowInfo(70, nullptr), 0);
    logic->getSoundState(&kind, &reserved, &on, id, &channel, &window, &reserved2);
    // No one has closed the sound: stopping the picture in its window was enough.
    QCOMPARE(on, 0);
}

// Drawing and encoding a picture takes a good part of a second: a request
// made on the client's GUI thread returns at once and the picture follows, as
// a device makes it apart from the client; the capture reply still says
// whether it was written, and two pictures of one second get two names.
void TestSimContract::picturesAreMadeApartFromTheRequest_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("208 live capture") << 208;
    QTest::newRow("517 playback capture") << 517;
}

void TestSimContract::picturesAreMadeApartFromTheRequest()
{
    QFETCH(int, code);
    Logged site;
    const int window = 62;
    // A playback capture needs something playing in its window. The live capture does without: 208
    // is posted with no view open.
    if (code == CMD_CAPTURE_PLAYBACK) {
        LogicMessage start = request(503, 0, 0, window, 0, "1");
        putRange(start, at("2024-05-01 07:00:00"), at("2024-05-01 07:59:00"));
        site.sim.post(start);
        QCOMPARE(site.sim.takeCode(503).first().block.param1, 0);
    }
    const QString folder = site.folder.filePath("shots");
    const LogicMessage capture = code == CMD_CAPTURE ? request(code, 1, 0, window, 0, "1", folder.toUtf8())
                                                     : request(code, 0, 0, window, 0, "1", folder.toUtf8());

    // A parked worker cannot draw, so any picture found right after the posts would have been made
    // on the calling thread.
    site.sim.holdWorker();
    site.sim.post(capture);
    site.sim.post(capture);
    const int writtenAtReturn = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    site.sim.releaseWorker();
    // Compared after the release, because a failing QCOMPARE returns at once and would leave the
    // worker parked.
    QCOMPARE(writtenAtReturn, 0);

    // takeCode waits until the library is idle, so the folder is listed afterwards; the other way
    // round the pictures might still be missing.
    const QList<ReceivedNotice> replies = site.sim.takeCode(code);
    const QStringList written = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    // The manual clock has not moved between the two requests, so a name made from the second
    // alone would have let one picture overwrite the other.
    QCOMPARE(written.size(), 2);
    for (const QString &name : written) {
        QImage picture;
        // Loading decodes the file, so a picture written only in part would fail here.
        QVERIFY(picture.load(QDir(folder).filePath(name)));
    }
    // Replies are counted for the live capture alone; the playback capture is judged by its files.
    if (code == CMD_CAPTURE) {
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies.at(0).block.param1, 0);
        QCOMPARE(replies.at(1).block.param1, 0);
    }
}

QTEST_GUILESS_MAIN(TestSimContract)
#include "tst_sim_contract.moc"
