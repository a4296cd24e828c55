// The bridge's request operations against the simulated library's request log:
// code, channel, online check and wait flag of every posting method, and the
// direct questions that return at once.

#include "bridge_fixture.h"

#include "TestDataFolder.h"
#include "core/DeviceTrees.h"
#include "core/LogicBuffer.h"

#include <QDateTime>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// The bridge takes device ids as text; this is the device added in init() with the numeric id 1.
const QString kDevice = QStringLiteral("1");
const int32_t kRectangle[4] = {10, 20, 110, 220};

// One row of the request table: a bridge call together with what the observer and the simulator's
// log must show for it.
struct BridgeRequestCase
{
    const char *name;
    int code;
    // When true, the method must return -1 and post nothing while the device is offline; when
    // false, it posts regardless of the login.
    bool onlineCheck;
    // The wait flag that the post observer must report together with the code.
    int wait;
    // The field that carries the channel (requests below use channel 3), or null.
    const char *channelField;
    // Makes the call and gives its result. Wrappers that drop or lack a result return 0, so
    // requestTable() can compare every row in the same way.
    std::function<int(CCommon *)> call;
};

// Many bridge methods take their numbers by address, so the table and the tests share these
// variables. A test that needs another value should use a local one, since a change here would
// reach every later case.
int ch3 = 3;
int window7 = 7;
int stream1 = 1;
int one = 1;

// Built once, on first use, and handed out by reference. Test rows carry only an index into this
// list, so its order has to stay fixed during a run, which the static constant ensures.
const QList<BridgeRequestCase> &requestCases()
{
    static const QList<BridgeRequestCase> cases = {
        {"startRealPlay", 201, true, 0, "p2", [](CCommon *b) { return b->startRealPlay(&window7, &stream1, &ch3, kDevice); }},
        {"stopRealPlay", 203, false, 1, "p2", [](CCommon *b) { return b->stopRealPlay(&window7, &stream1, &ch3, kDevice); }},
        {"startRecord", 206, true, 1, "p1",
         [](CCommon *b) { return b->startRecord(&ch3, &window7, kDevice, "video/", &stream1, 1); }},
        {"stopRecord", 207, false, 1, "p1", [](CCommon *b) { return b->stopRecord(&ch3, &window7, kDevice, 1); }},
        {"capturePicture", 208, true, 0, "p1",
         [](CCommon *b) {
             PLAYDATA play;
             play.hwnd = 7;
             return b->capturePicture(&ch3, &stream1, &play, kDevice, "capture");
         }},
        {"capturePlaybackPicture", 517, true, 0, "p1",
         [](CCommon *b) { return b->capturePlaybackPicture(kDevice, &ch3, &window7, "capture", 0); }},
        {"openMagnify", 219, true, 1, nullptr,
         [](CCommon *b) { return b->openMagnify(&stream1, &one, kDevice, &window7, &window7, kRectangle, 0, 1); }},
        {"openMagnify playback", 515, true, 0, nullptr,
         [](CCommon *b) { return b->openMagnify(&stream1, &one, kDevice, &window7, &window7, kRectangle, 1, 0); }},
        {"setMagnifyRect", 218, true, 1, nullptr,
         [](CCommon *b) { return b->setMagnifyRect(kDevice, &ch3, &stream1, &window7, &window7, kRectangle, 0, 1); }},
        {"searchRecord", 501, false, 0, "p2",
         [](CCommon *b) {
             int recordClass = 0;
             return b->searchRecord(&recordClass, &one, &ch3, "2023-11-14 00:00:00", "2023-11-14 23:59:59", kDevice,
                                    "", 1);
         }},
        {"startPlayback", 503, true, 0, "p1",
         [](CCommon *b) {
             // The range is given in epoch seconds: 1699920600 - 1699920000 = 600, so ten minutes.
             return b->startPlayback(&window7, &ch3, kDevice, RecordAttribute::forRange(1699920000, 1699920600), 0);
         }},
        {"startPlaybackByTime", 503, true, 0, "p1",
         [](CCommon *b) {
             // The same code 503 as the row above is expected, although the range is passed as
             // text here.
             return b->startPlaybackByTime(kDevice, 3, 7, "2023-11-14 00:00:00", "2023-11-14 00:10:00");
         }},
        {"stopPlayback", 502, false, 1, "p1",
         [](CCommon *b) {
             b->stopPlayback(kDevice, &ch3, 7);
             return 0;
         }},
        {"pausePlayback", 504, true, 1, "p1", [](CCommon *b) { return b->pausePlayback(&ch3, &window7, kDevice, 0); }},
        {"controlPlayback", 505, true, 1, "p1", [](CCommon *b) { return b->controlPlayback(kDevice, 3, 7, 1, 0); }},
        {"synchPlayback", 506, true, 0, "p1",
         [](CCommon *b) {
             // 100 seconds after the start of the range used for playback above.
             int position = 1699920100;
             return b->synchPlayback(kDevice, &window7, &ch3, &position);
         }},
        {"saveRecordAs", 508, false, 0, nullptr,
         [](CCommon *b) {
             b->saveRecordAs(7, 0, kDevice);
             return 0;
         }},
        {"stopSaveRecordAs", 509, false, 0, nullptr,
         [](CCommon *b) {
             b->stopSaveRecordAs(7);
             return 0;
         }},
        {"downloadRecord", 510, false, 0, "p2",
         [](CCommon *b) {
             b->downloadRecord(kDevice, 3, RecordAttribute::forRange(1699920000, 1699920060), "download");
             return 0;
         }},
        {"stopDownloadRecord", 511, false, 1, "p2",
         [](CCommon *b) {
             b->stopDownloadRecord(kDevice, &ch3, RecordAttribute::forRange(1699920000, 1699920060));
             return 0;
         }},
        {"ptzControl", 601, false, 0, "p2",
         [](CCommon *b) {
             int direction = 1, speed = 4;
             b->ptzControl(kDevice, &direction, &ch3, &speed, 0);
             return 0;
         }},
        {"ptzLensControl", 602, false, 0, "p2",
         [](CCommon *b) {
             int plus = 1, group = 1, speed = 5;
             b->ptzLensControl(kDevice, &ch3, &plus, &group, &speed, 0);
             return 0;
         }},
        {"presetControl", 603, false, 0, "p2",
         [](CCommon *b) {
             int command = 22, number = 9;
             b->presetControl(kDevice, &ch3, &command, "door", &number);
             return 0;
         }},
        {"ptz3DPosition", 607, false, 0, "p2",
         [](CCommon *b) {
             b->ptz3DPosition(kDevice, 3, 5, 100, 80);
             return 0;
         }},
        {"startTalk", 701, true, 0, "p2", [](CCommon *b) { return b->startTalk(kDevice, &one, &ch3); }},
        {"stopTalk", 702, false, 0, "p2",
         [](CCommon *b) {
             b->stopTalk(kDevice, &ch3);
             return 0;
         }},
        {"setAlarmOutput", 802, true, 0, nullptr, [](CCommon *b) { return b->setAlarmOutput(1, 1, kDevice); }},
        {"setAlarmOutput off", 802, true, 0, nullptr, [](CCommon *b) { return b->setAlarmOutput(1, 0, kDevice); }},
    };
    return cases;
}

} // namespace

// Each test gets a new folder and bridge with one device added but not logged in. Tests that need
// the device online call logIn() first. Requests are then checked from two sides: m_posted holds
// what the bridge handed over, with its wait flag, and the simulator's log holds the fields that
// arrived.
class TestRequests : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestTable_data();
    void requestTable();
    void postAnsweredNonZero_data();
    void postAnsweredNonZero();
    void searchRecordSendsLocalTime();
    void unreadableTimeIsRefused_data();
    void unreadableTimeIsRefused();
    void treeShowsChannelPlaying_data();
    void treeShowsChannelPlaying();
    void pathsTravelAsUtf8();
    void decoderRequests();
    void faceRequests();
    void soundStateGivesIdAndChannel();
    void ptzSpeeds();
    void releaseGatesAllAskedBeforeAnyIsTold();

private:
    void logIn();

    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_fixture = nullptr;
    // Code and wait flag of each observed post, in the order of posting.
    QList<QPair<int, int>> m_posted;
};

// The folder is made before the fixture and removed after it, so it exists for the whole life of
// the bridge.
void TestRequests::init()
{
    m_folder = new TestDataFolder;
    m_fixture = new BridgeFixture;
    m_posted.clear();
    CCommon *bridge = m_fixture->create();
    bridge->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    // The observer writes into this object, so it adds to whichever test is running; m_posted is
    // therefore emptied before the bridge is made.
    bridge->setPostObserver([this](const LogicMessage &block, int wait) { m_posted.append({block.code, wait}); });
}

void TestRequests::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

// Brings device 1 online, then empties both the simulator's log and m_posted. Without that, the
// login's own requests would be counted with the one under test.
void TestRequests::logIn()
{
    CCommon *bridge = m_fixture->bridge();
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    BridgeFixture::clearLog();
    m_posted.clear();
}

// Every request runs twice, offline and online, so the online check is tested in both directions.
void TestRequests::requestTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("online");
    for (int i = 0; i < requestCases().size(); ++i) {
        QTest::addRow("%s offline", requestCases()[i].name) << i << false;
        QTest::addRow("%s online", requestCases()[i].name) << i << true;
    }
}

void TestRequests::requestTable()
{
    QFETCH(int, index);
    QFETCH(bool, online);
    const BridgeRequestCase &request = requestCases()[index];
    if (online)
        logIn();
    // Counted after the login, so blocks used by the login do not blur the comparison below.
    const int blocksBefore = LogicBuffer::liveBlocks();

    const int result = request.call(m_fixture->bridge());
    VellixSim_waitIdle(5000);
    QList<QJsonObject> log = BridgeFixture::requestLog();
    // An off taken is followed by a question to the device, whose answer
    // alone proves it heard the off.
    if (request.code == CMD_ALARM_OUTPUT && online && !log.isEmpty()
        && log.last().value("code").toInt() == CMD_GET_DEVICE_INFO) {
        // The question is taken out of both records, so the counts below still expect exactly one
        // request for this row.
        log.removeLast();
        QCOMPARE(m_posted.takeLast().first, int(CMD_GET_DEVICE_INFO));
    }
    // Only rows with an online check end here. An offline stopRealPlay, for example, goes on and
    // must still return 0 and post its single request.
    if (!online && request.onlineCheck) {
        QCOMPARE(result, -1);
        QCOMPARE(log.size(), 0);
        QCOMPARE(m_posted.size(), 0);
        // A request refused before posting leaves no block behind.
        QCOMPARE(LogicBuffer::liveBlocks(), blocksBefore);
        return;
    }
    QCOMPARE(result, 0);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().value("code").toInt(), request.code);
    QCOMPARE(m_posted, (QList<QPair<int, int>>{{request.code, request.wait}}));
    // Channels count from 1 in the client and from 0 in the request, so channel 3 has to arrive as
    // 2. Rows without a channel field skip this.
    if (request.channelField)
        QCOMPARE(log.first().value(request.channelField).toInt(), 2);
    m_fixture->settle();
}

// Both rows make the bridge see a non-zero answer; they differ in whether a reply follows.
void TestRequests::postAnsweredNonZero_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("refused") << false;
    QTest::newRow("taken, answered 1") << true;
}

// A post the library answers with anything but 0: the caller hears it did
// not go, yet the buffer only its reply would hand back stays the library's,
// as that reply may still come; it is freed once, when it does.
void TestRequests::postAnsweredNonZero()
{
    QFETCH(bool, taken);
    logIn();
    // Taken after the login, as the checks below depend on a difference of a single block.
    const int blocksBefore = LogicBuffer::liveBlocks();
    if (taken)
        VellixSim_postResult(CMD_MAGNIFY_OPEN, 1, 1);
    else
        VellixSim_refusePosts(CMD_MAGNIFY_OPEN, 1);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->openMagnify(&stream1, &one, kDevice, &window7, &window7, kRectangle, 0, 1), -1);
    m_fixture->settle();
    // In the taken row the reply arrives while settling and the count returns to its start. In the
    // refused row no reply comes, so one block more stays alive. Freeing it at the failed post
    // would release it twice whenever a reply did follow.
    QCOMPARE(LogicBuffer::liveBlocks(), taken ? blocksBefore : blocksBefore + 1);
    VellixSim_refusePosts(CMD_START_REAL_PLAY, 1);
    QCOMPARE(bridge->startRealPlay(&window7, &stream1, &ch3, kDevice), -1);
    m_fixture->settle();
    // A refused live view must not leave the window marked as in use, so the simulator knows
    // nothing about window 7.
    QCOMPARE(VellixSim_windowInfo(window7, nullptr), 0);
}

// Runs without a login, because a search has no online check.
void TestRequests::searchRecordSendsLocalTime()
{
    int recordClass = 2, subType = 1, channel = 1;
    m_fixture->bridge()->searchRecord(&recordClass, &subType, &channel, "2023-11-14 08:30:00", "2023-11-14 09:00:00",
                                      kDevice, "6222", 1);
    VellixSim_waitIdle(5000);
    const QList<QJsonObject> log = BridgeFixture::requests(CMD_SEARCH_RECORD);
    QCOMPARE(log.size(), 1);
    const QJsonObject request = log.first();
    // fromString() yields local time here, so the expected value follows the time zone of the
    // computer running the test instead of a fixed number.
    const qint64 start = QDateTime::fromString("2023-11-14 08:30:00", "yyyy-MM-dd hh:mm:ss").toSecsSinceEpoch();
    // JSON numbers are read as double and then widened, so the comparison is not bound to the
    // 32-bit range of toInt().
    QCOMPARE(qint64(request.value("p3").toDouble()), start);
    // From 08:30 to 09:00 is 30 * 60 = 1800 seconds.
    QCOMPARE(qint64(request.value("p4").toDouble()), start + 1800);
    // Class and subtype share one number, the class in the upper 16 bits: class 2 and subtype 1
    // give 131072 + 1 = 131073.
    QCOMPARE(request.value("p1").toInt(), (2 << 16) + 1);
    QCOMPARE(request.value("p5").toInt(), 1);
    QCOMPARE(request.value("t2").toString(), QStringLiteral("6222"));
}

void TestRequests::unreadableTimeIsRefused_data()
{
    QTest::addColumn<bool>("playback");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("search, start empty") << false << "" << "2023-11-14 09:00:00";
    QTest::newRow("search, end without seconds") << false << "2023-11-14 08:30:00" << "2023-11-14 09:00";
    // This text fits the pattern, but February has no 30th day: checking the form alone would let
    // it through.
    QTest::newRow("search, no such day") << false << "2023-02-30 08:30:00" << "2023-11-14 09:00:00";
    QTest::newRow("playback, start in another form") << true << "14.11.2023 08:30:00" << "2023-11-14 09:00:00";
    QTest::newRow("playback, end empty") << true << "2023-11-14 08:30:00" << "";
}

void TestRequests::unreadableTimeIsRefused()
{
    QFETCH(bool, playback);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The login matters for the playback rows: offline they would return -1 for the missing
    // connection, and the test would pass without the time ever being looked at.
    logIn();
    CCommon *bridge = m_fixture->bridge();
    int recordClass = 0, subType = 1;
    const int result = playback ? bridge->startPlaybackByTime(kDevice, 3, 7, start, end)
                                : bridge->searchRecord(&recordClass, &subType, &ch3, start, end, kDevice, "", 1);
    VellixSim_waitIdle(5000);
    QCOMPARE(result, -1);
    // The refusal has to come before posting: neither the observer nor the simulator may have seen
    // a request.
    QCOMPARE(m_posted.size(), 0);
    QCOMPARE(BridgeFixture::requestLog().size(), 0);
}

void TestRequests::treeShowsChannelPlaying_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("playing");
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("live") << "live" << true;
    // Playback without a live view must be enough for the playing icon.
    QTest::newRow("device playback only") << "playback" << true;
}

// Builds one group with one channel bound to it, opens what the row names, and then compares the
// icon that the filled tree shows for the channel.
void TestRequests::treeShowsChannelPlaying()
{
    QFETCH(QString, opened);
    QFETCH(bool, playing);
    logIn();
    CCommon *bridge = m_fixture->bridge();
    GROUP group;
    group.id = group.groupId = 1;
    group.name = QStringLiteral("Site");
    bridge->addGroup(group);
    CHANNEL gate;
    // The channel's id 13 differs on purpose from its number 3 on the device: the requests below
    // name 3, so a tree that matched by id would miss the open view.
    gate.id = gate.channelId = gate.chanBindId = 13;
    gate.waynum = 3;
    gate.name = QStringLiteral("Gate");
    gate.myDevice = 1;
    gate.myGroup = 1;
    bridge->addChannel(gate);
    bridge->addChanBindGroup(gate);
    if (opened == "live")
        QCOMPARE(bridge->startRealPlay(&window7, &stream1, &ch3, kDevice), 0);
    else if (opened == "playback")
        QCOMPARE(bridge->startPlaybackByTime(kDevice, 3, 7, "2023-11-14 00:00:00", "2023-11-14 00:10:00"), 0);
    // Replies are handled before the tree is filled, so the icon shows the state after opening.
    m_fixture->settle();

    QTreeWidget tree;
    tree.setColumnCount(3);
    bridge->fillGroupChannelTree(&tree, true, false, false);
    // The channel sits below its group, hence the recursive search; exactly one hit also rules out
    // a second entry for it.
    const QList<QTreeWidgetItem *> found = tree.findItems("Gate", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    DeviceTrees &trees = bridge->deviceTrees();
    // QIcon has no comparison operator, so the cache keys stand for the icons. The two must differ
    // first, or the last check would pass with either icon.
    QVERIFY(trees.icon(DeviceTrees::PlayingIcon).cacheKey() != trees.icon(DeviceTrees::ChannelIcon).cacheKey());
    const DeviceTrees::Icon expected = playing ? DeviceTrees::PlayingIcon : DeviceTrees::ChannelIcon;
    QCOMPARE(found.first()->icon(0).cacheKey(), trees.icon(expected).cacheKey());
}

void TestRequests::pathsTravelAsUtf8()
{
    logIn();
    // The folder name lies outside ASCII, so a conversion through a narrower code page would
    // change it and fail the comparison below.
    const QString folder = QDir(m_folder->path()).filePath(QString::fromUtf8("录像/视频"));
    int value = 0;
    QCOMPARE(m_fixture->bridge()->startRecord(&ch3, &window7, kDevice, folder, &value, 0), 0);
    VellixSim_waitIdle(5000);
    const QList<QJsonObject> log = BridgeFixture::requests(CMD_START_RECORD);
    QCOMPARE(log.size(), 1);
    // The path is sent with the platform's separators: backslashes on Windows, unchanged where the
    // slash is native.
    QCOMPARE(log.first().value("t2").toString(), QDir::toNativeSeparators(folder));
    m_fixture->settle();
}

// These three go out without a login. The log is read by position, so the calls and the checks
// must keep the same order.
void TestRequests::decoderRequests()
{
    m_fixture->bridge()->setDecoderSplit(1, 9, 12);
    m_fixture->bridge()->getDecoderInfo(1, 0, 12);
    m_fixture->bridge()->decodeStopAll(12);
    VellixSim_waitIdle(5000);
    const QList<QJsonObject> log = BridgeFixture::requestLog();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].value("code").toInt(), int(CMD_DECODER_SPLIT));
    // The 9 passed in is translated: the request carries 6 for it, not the number itself.
    QCOMPARE(log[0].value("split").toInt(), 6);
    QCOMPARE(log[0].value("t1").toString(), QStringLiteral("12"));
    QCOMPARE(log[1].value("code").toInt(), int(CMD_DECODER_INFO));
    QCOMPARE(log[1].value("p1").toInt(), 3);
    QCOMPARE(log[2].value("p1").toInt(), 7);
    // Stopping everything names no single target, so both fields must be -1; a 0 would be a valid
    // index where counting starts at 0.
    QCOMPARE(log[2].value("p3").toInt(), -1);
    QCOMPARE(log[2].value("p4").toInt(), -1);
    m_fixture->settle();
}

void TestRequests::faceRequests()
{
    m_fixture->bridge()->initFaceLibrary("config.txt");
    m_fixture->bridge()->resetFaceLibrary();
    VellixSim_waitIdle(5000);
    const QList<QJsonObject> log = BridgeFixture::requestLog();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].value("t3").toString(), QStringLiteral("config.txt"));
    QCOMPARE(log[1].value("p1").toInt(), 1);
    QCOMPARE(log[1].value("p2").toInt(), 100);
    // Answered directly and asked after the log was copied, so it cannot disturb the count of two
    // above.
    QVERIFY(m_fixture->bridge()->getFaceFeatureLength() > 0);
    m_fixture->settle();
}

// Sound is opened on a window that already plays, so the live view is started and settled first.
void TestRequests::soundStateGivesIdAndChannel()
{
    logIn();
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->startRealPlay(&window7, &stream1, &ch3, kDevice), 0);
    m_fixture->settle();
    PLAYDATA play;
    play.hwnd = 7;
    QCOMPARE(bridge->openSound(kDevice, &ch3, &play), 0);
    // All start at 0, so the values checked below must have been written by the call. Null is
    // passed for the outputs this test does not need.
    int kind = 0, on = 0, channel = 0, window = 0;
    QString device;
    QCOMPARE(bridge->getSoundState(&kind, nullptr, &on, &device, &channel, &window, nullptr), 0);
    QCOMPARE(on, 1);
    QCOMPARE(device, kDevice);
    // The answer uses the client's count from 1, the same 3 that was passed in, and not the
    // request's 2.
    QCOMPARE(channel, 3);
    QCOMPARE(window, 7);
    bridge->closeSound();
}

// Monitors 1 to 4 have a speed each, 4 at the start. Any number tested outside that range reads as
// 1, and setting it changes nothing: after 9 is set for 0 and 5, monitor 1 still has 4 and monitor
// 0 still reads 1.
void TestRequests::ptzSpeeds()
{
    CCommon *bridge = m_fixture->bridge();
    for (int monitor = 1; monitor <= 4; ++monitor)
        QCOMPARE(bridge->getPtzSpeed(monitor), 4);
    QCOMPARE(bridge->getPtzSpeed(5), 1);
    QCOMPARE(bridge->getPtzSpeed(0), 1);
    bridge->setPtzSpeed(2, 7);
    bridge->setPtzSpeed(0, 9);
    bridge->setPtzSpeed(5, 9);
    QCOMPARE(bridge->getPtzSpeed(2), 7);
    QCOMPARE(bridge->getPtzSpeed(1), 4);
    QCOMPARE(bridge->getPtzSpeed(0), 1);
}

// Two pages searching: a release that the later page holds back leaves the
// earlier page's searches as they were; once both let it through, both are
// told and it goes out once.
void TestRequests::releaseGatesAllAskedBeforeAnyIsTold()
{
    CCommon *bridge = CCommon::Instance();
    // Only the addresses of these two matter: they identify the page that a gate belongs to when
    // it is set and cleared.
    int earlier = 0;
    int later = 0;
    QStringList told;
    bool laterHolds = true;
    CCommon::SearchReleaseGate first;
    first.allows = [](const QString &, int) { return true; };
    first.released = [&told](const QString &deviceId, int channel) {
        told.append(QStringLiteral("earlier %1/%2").arg(deviceId).arg(channel));
    };
    CCommon::SearchReleaseGate second;
    // Holds laterHolds by reference, so changing the variable below changes the answer without
    // setting the gate again.
    second.allows = [&laterHolds](const QString &, int) { return !laterHolds; };
    second.released = [&told](const QString &deviceId, int channel) {
        told.append(QStringLiteral("later %1/%2").arg(deviceId).arg(channel));
    };
    bridge->setSearchReleaseGate(&earlier, first);
    bridge->setSearchReleaseGate(&later, second);
    int channel = 2;
    // The first gate agrees and the second refuses. Were each page told as soon as it agreed,
    // "earlier" would already stand in the list.
    bridge->stopPlayback(kDevice, &channel, 0);
    QVERIFY(told.isEmpty());
    // Looked for with either wait flag, as a release held back must not go out in any form.
    QVERIFY(!m_posted.contains(qMakePair(502, 1)) && !m_posted.contains(qMakePair(502, 0)));

    laterHolds = false;
    bridge->stopPlayback(kDevice, &channel, 0);
    // The pages are told in the order in which their gates were set, with the channel as the
    // caller gave it.
    QCOMPARE(told, (QStringList{QStringLiteral("earlier %1/2").arg(kDevice), QStringLiteral("later %1/2").arg(kDevice)}));
    int releases = 0;
    // qAsConst keeps the loop from detaching the implicitly shared list. Counting by code alone
    // catches a second release with another wait flag.
    for (const auto &posted : qAsConst(m_posted))
        releases += posted.first == 502 ? 1 : 0;
    QCOMPARE(releases, 1);
    // The gates refer to locals of this function, so both must be gone before it returns.
    bridge->clearSearchReleaseGate(&earlier);
    bridge->clearSearchReleaseGate(&later);
}

// The tree test creates a widget, which needs a full QApplication and not just a core one.
QTEST_MAIN(TestRequests)
#include "tst_requests.moc"
