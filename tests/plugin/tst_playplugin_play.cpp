// Real playing through the play plug-in and the play library stand-in: a
// recording made by the simulated device, played as a file and fed as a
// stream, reaches the host's callbacks frame by frame and in order.
#include "RVPlayPlus.h"
#include "TestDataFolder.h"
#include "rvplaysdk_surface.h"
#include "rvplaysdk_test.h"
#include "sim_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <mutex>
#include <vector>

namespace {

constexpr int recordedSeconds = 6;
// One record covers one second of recording, so frame numbers turn into seconds by dividing by
// this.
constexpr int framesPerSecond = RVPLAY_FRAMES_PER_RECORD;
// Half of it is three whole seconds of frames, which stepsAndSeeks relies on when it seeks to the
// middle.
constexpr int totalFrames = recordedSeconds * framesPerSecond;
// Given to PlaySDK_Init and expected back as the last argument of the callbacks. It must stay an
// id for which the plug-in accepts fed data, or playsFedStream fails.
constexpr int hostId = 3;

// The login in initTestCase must repeat the address, port and password given here.
const QByteArray devices = R"([
 {"address": "10.0.0.1", "port": 8000, "password": "p", "channels": 1,
  "streams": {"main": [352, 288, 512], "sub": [176, 144, 128]}}
])";

// Parsed as local time, since the text names no zone. It has to agree with the start time in the
// file name that initTestCase expects, because every expected second is counted from it.
qint64 recordingStart()
{
    return QDateTime::fromString(QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        .toSecsSinceEpoch();
}

// Both recording requests carry the same fields and differ only in their code. qstrncpy cuts what
// does not fit and still terminates it.
LogicMessage recordRequest(int code, const QByteArray &folder)
{
    LogicMessage m = SimHarness::block(code);
    m.param3 = 1;
    // The id under which initTestCase logged in.
    qstrncpy(m.text1, "1", sizeof m.text1);
    qstrncpy(m.text2, folder.constData(), sizeof m.text2);
    return m;
}

// What reached the host, per port; written on the library's threads.
struct Port
{
    std::vector<qint64> drawnSeconds;    // recording second of every picture drawn
    std::vector<qint64> decodedSeconds;  // the same of every decoded picture
    // Frame numbers counted from 0 in the order they arrived, so a step back shows up as a smaller
    // number after a larger one.
    std::vector<int> decodedStamps;
    // Holds -1 in place of the type when the buffer size does not fit the picture, so one
    // comparison checks both.
    std::vector<int> decodedTypes;
    // A count and not a flag, so that an end told twice is noticed.
    int ends = 0;
    int indexed = 0;
    int lastHostId = -1;
    // Written by the draw, end and index callbacks but not by the decode callback; the last writer
    // wins, so a test reads it after the callback it is waiting for.
    uint32_t lastUser = 0;
};

// Guards hostPorts, which library threads fill while the test thread polls it.
std::mutex hostMutex;
std::map<int32_t, Port> hostPorts;

// Returns a copy, so a test can compare several fields of one moment while callbacks go on. Even
// this read needs the lock: operator[] inserts an empty record for an unknown port, which then
// counts as zero events.
Port snapshot(int32_t port)
{
    std::lock_guard<std::mutex> lock(hostMutex);
    return hostPorts[port];
}

// These three take a fresh snapshot on each call, which is what QTRY_COMPARE needs to see
// progress.
int drawn(int32_t port) { return int(snapshot(port).drawnSeconds.size()); }
int decoded(int32_t port) { return int(snapshot(port).decodedStamps.size()); }
int ends(int32_t port) { return snapshot(port).ends; }

void PLAYSDK_CALL hostDraw(int32_t port, PlaySDK_DC dc, uint32_t user, int id)
{
    // The picture is read before the lock is taken, so the image work does not hold up other
    // callbacks or the polling test.
    const qint64 second = RVPLAYTEST_SecondOfPicture(dc);
    std::lock_guard<std::mutex> lock(hostMutex);
    Port &record = hostPorts[port];
    record.drawnSeconds.push_back(second);
    record.lastHostId = id;
    record.lastUser = user;
}

void PLAYSDK_CALL hostDecode(int32_t port, const char *data, int32_t size, const PlaySDK_FrameInfo *frame, uint32_t,
                             int id)
{
    // QImage wraps the callback's buffer without copying it, so picture must not outlive this
    // call. RGB32 takes four bytes a pixel, so rows are aligned without padding.
    RVPLAY_Surface picture{QImage(reinterpret_cast<const uchar *>(data), frame->width, frame->height,
                                  QImage::Format_RGB32)};
    const qint64 second = RVPLAYTEST_SecondOfPicture(&picture);
    std::lock_guard<std::mutex> lock(hostMutex);
    Port &record = hostPorts[port];
    record.decodedSeconds.push_back(second);
    record.decodedStamps.push_back(frame->stamp);
    // A picture of 352 by 288 must come with 405504 bytes; any other size is recorded as type -1
    // and fails the type check.
    record.decodedTypes.push_back(size == frame->width * frame->height * 4 ? frame->type : -1);
    record.lastHostId = id;
}

void PLAYSDK_CALL hostEnd(int32_t port, uint32_t user, int id)
{
    std::lock_guard<std::mutex> lock(hostMutex);
    Port &record = hostPorts[port];
    ++record.ends;
    record.lastUser = user;
    record.lastHostId = id;
}

// A host that closes its file as soon as it ends, from inside the callback.
void PLAYSDK_CALL closeAtEnd(int32_t port, uint32_t user, int id)
{
    // Counts the end first and has released hostMutex by the time the file is closed, so closing
    // cannot block another callback that wants the lock.
    hostEnd(port, user, id);
    PlaySDK_CloseFile(port, nullptr);
}

// Goes to the play library unchanged: no host id.
void PLAYSDK_CALL hostIndexed(int32_t port, intptr_t user)
{
    std::lock_guard<std::mutex> lock(hostMutex);
    Port &record = hostPorts[port];
    ++record.indexed;
    // Narrowed to the field's 32 bits; the test passes 0x1d, which fits.
    record.lastUser = uint32_t(user);
}

// The second expected for each of the first frames pictures. Integer division keeps
// framesPerSecond frames in a row on one second: frame 0 is at the start, and frame
// framesPerSecond is the first of start + 1.
std::vector<qint64> secondsInOrder(int frames)
{
    std::vector<qint64> seconds;
    for (int frame = 0; frame < frames; ++frame)
        seconds.push_back(recordingStart() + frame / framesPerSecond);
    return seconds;
}

} // namespace

// The recording is made once and shared by all tests. Each test takes its ports through openPort,
// so that cleanup can close and release them even when a check has ended the test early.
class TestPlayPluginPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playsRecordedFileInOrder();
    void stepsAndSeeks();
    void fileIndexIsToldOnce();
    void closingInFileEndCallback();
    void refusesOtherFiles_data();
    void refusesOtherFiles();
    void playsFedStream();
    void refusedDrawRegistrationStopsOnlyItsPort();

private:
    int32_t openPort();
    int32_t openStreamPort();
    void feed(int32_t port);

    TestDataFolder m_folder;
    // Only read after initTestCase; refusesOtherFiles alters a copy.
    QString m_recording;
    std::vector<int32_t> m_ports;
};

void TestPlayPluginPlay::initTestCase()
{
    SimHarness sim(SimHarness::site(devices));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    const QByteArray folder = m_folder.filePath(QStringLiteral("videofile")).toUtf8();
    sim.post(recordRequest(206, folder));
    QCOMPARE(sim.takeCode(206).first().block.param1, 0);
    // Moves the simulated clock 5000 ms, not 6000: the second in which recording begins counts
    // too, so seconds 0 to 5 make six.
    VellixSim_advance((recordedSeconds - 1) * 1000);
    sim.post(recordRequest(207, folder));
    QCOMPARE(sim.takeCode(207).first().block.param1, 0);
    sim.shutdown();
    // Checked only after the simulator has shut down; the name holds the same start as
    // recordingStart.
    m_recording = m_folder.filePath(QStringLiteral("videofile/1_0_20240501080000.dav"));
    QVERIFY(QFile::exists(m_recording));
}

void TestPlayPluginPlay::init()
{
    RVPLAYTEST_Reset();
    {
        // The inner scope frees the lock before the calls into the plug-in below.
        std::lock_guard<std::mutex> lock(hostMutex);
        hostPorts.clear();
    }
    PlaySDK_Init(hostId);
    // Only stores the callback. PlaySDK_OpenStream is what registers it with the library, so it
    // has to be set before a stream is opened. The user value comes back in hostDraw.
    PlaySDK_RigisterDrawFun(0, hostDraw, 0xd7a1, nullptr);
    PlaySDK_SetGlobalDecCallBack(hostDecode);
    PlaySDK_SetGlobalFileEndCallBack(hostEnd);
}

void TestPlayPluginPlay::cleanup()
{
    // Results are ignored and no error word is passed: a port may hold a file, a stream or nothing
    // by now, so some of these calls are expected to be refused. The port is released last, once
    // nothing is open on it.
    for (int32_t port : m_ports) {
        PlaySDK_Stop(port, nullptr);
        PlaySDK_CloseFile(port, nullptr);
        PlaySDK_CloseStream(port, nullptr);
        PlaySDK_ReleasePort(port, nullptr);
    }
    m_ports.clear();
    RVPLAYTEST_Reset();
}

int32_t TestPlayPluginPlay::openPort()
{
    int32_t port = -1;
    int err = 0;
    if (!PlaySDK_GetFreePort(&port, &err))
        return -1;
    // Noted as soon as it is acquired, so the port is released even if a later step of the test
    // fails.
    m_ports.push_back(port);
    return port;
}

int32_t TestPlayPluginPlay::openStreamPort()
{
    const int32_t port = openPort();
    int err = 0;
    // Stops at the first failure, so nothing is called on port -1. The stream mode is set before
    // the stream is opened. A port that fails here is already in m_ports.
    if (port < 0 || !PlaySDK_SetStreamOpenMode(port, true, &err) || !PlaySDK_OpenStream(port, 1 << 20, 10, &err))
        return -1;
    return port;
}

// The whole recording in uneven pieces, as a network would hand it over.
void TestPlayPluginPlay::feed(int32_t port)
{
    QFile file(m_recording);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    int err = 0;
    // Offsets run 0, 999, 1998 and so on; the odd size makes pieces end in the middle of records,
    // so the library has to join them. The last piece is whatever remains.
    for (int offset = 0; offset < bytes.size(); offset += 999) {
        const QByteArray piece = bytes.mid(offset, 999);
        QVERIFY2(PlaySDK_InputData(port, reinterpret_cast<const uint8_t *>(piece.constData()), uint32_t(piece.size()),
                                   &err),
                 qPrintable(QString::number(err)));
    }
}

void TestPlayPluginPlay::playsRecordedFileInOrder()
{
    const int32_t port = openPort();
    QVERIFY(port >= 0);
    int err = 0;
    QVERIFY(PlaySDK_OpenFile(port, m_recording.toLocal8Bit().constData(), &err));
    QCOMPARE(PlaySDK_SetFileEndCallBack(port, 0xe0f, nullptr), 1);
    QCOMPARE(PlaySDK_GetFileTotalFrames(port, nullptr), uint32_t(totalFrames));
    QCOMPARE(PlaySDK_GetFileTime(port, nullptr), uint32_t(recordedSeconds));
    QCOMPARE(PlaySDK_GetPlayingTime(port, nullptr), recordingStart());
    int32_t width = 0, height = 0;
    QVERIFY(PlaySDK_GetPictureSize(port, &width, &height, &err));
    QVERIFY(width > 0 && height > 0);
    // As fast as frames decode: past the fastest paced speed.
    for (int step = 0; step < RVPLAY_SPEED_UNPACED; ++step)
        QVERIFY(PlaySDK_Fast(port, &err));
    QVERIFY(PlaySDK_Play(port, 0, false, &err));

    // Waiting for the end means every frame has been delivered, so the single snapshot below can
    // be compared whole.
    QTRY_COMPARE(ends(port), 1);
    // Files are seen through the decode callback: only streams register drawing.
    const Port played = snapshot(port);
    QCOMPARE(played.drawnSeconds.size(), size_t(0));
    QVERIFY(played.decodedSeconds == secondsInOrder(totalFrames));
    std::vector<int> stamps(totalFrames);
    std::iota(stamps.begin(), stamps.end(), 0);
    QVERIFY(played.decodedStamps == stamps);
    QVERIFY(played.decodedTypes == std::vector<int>(totalFrames, PLAYSDK_FRAME_RGB32));
    QCOMPARE(played.lastUser, 0xe0fu);
    QCOMPARE(played.lastHostId, hostId);
    QCOMPARE(PlaySDK_GetPlayedFrames(port, nullptr), uint32_t(totalFrames));
    // Frame numbers start at 0, so the last one is one less than the number of frames played.
    QCOMPARE(PlaySDK_GetCurrentFrameNum(port, nullptr), uint32_t(totalFrames - 1));
    // The last of six seconds starts five after the beginning.
    QCOMPARE(PlaySDK_GetPlayingTime(port, nullptr), recordingStart() + recordedSeconds - 1);
    QCOMPARE(PlaySDK_GetPlayPos(port, &err), 1.0f);

    // Format 2 is JPEG, any other BMP; the picture is the one shown last.
    for (int format : {0, 1, 2}) {
        // The name has no extension, so only the format argument can decide what is written.
        const QString shot = m_folder.filePath(QStringLiteral("shot%1").arg(format));
        QVERIFY(PlaySDK_CapturePicture(port, shot.toLocal8Bit().constData(), format, &err));
        QFile file(shot);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), format == 2 ? QByteArray("\xff\xd8") : QByteArray("BM"));
        const QImage picture(shot);
        QCOMPARE(picture.size(), QSize(width, height));
        RVPLAY_Surface surface{picture};
        QCOMPARE(RVPLAYTEST_SecondOfPicture(&surface), recordingStart() + recordedSeconds - 1);
    }

    // The end is told once: stopping and closing add nothing.
    QVERIFY(PlaySDK_Stop(port, &err));
    QVERIFY(PlaySDK_CloseFile(port, &err));
    QCOMPARE(ends(port), 1);
}

void TestPlayPluginPlay::stepsAndSeeks()
{
    const int32_t port = openPort();
    QVERIFY(port >= 0);
    int err = 0;
    QVERIFY(PlaySDK_OpenFile(port, m_recording.toLocal8Bit().constData(), &err));
    // Needed here because nothing is played: PlaySDK_Play installs the decode callback by itself,
    // stepping does not.
    QVERIFY(PlaySDK_SetDecCallBack(port, &err));
    // Stepping from the start, without playing on.
    for (int step = 1; step <= 3; ++step) {
        // Each step waits for its picture before the next is asked for, so the order of arrival is
        // certain.
        QVERIFY(PlaySDK_PlayOneByOne(port, &err));
        QTRY_COMPARE(decoded(port), step);
    }
    QCOMPARE(PlaySDK_GetCurrentFrameNum(port, nullptr), 2u);
    QVERIFY(PlaySDK_PlayOneByOneBack(port, &err));
    QTRY_COMPARE(decoded(port), 4);
    // Three steps forward give 0, 1 and 2; the step back from 2 shows 1 again.
    QCOMPARE(snapshot(port).decodedStamps, (std::vector<int>{0, 1, 2, 1}));

    // Half way is the first frame of the fourth recorded second.
    QVERIFY(PlaySDK_SetPlayPos(port, 0.5f, &err));
    QCOMPARE(PlaySDK_GetPlayPos(port, &err), 0.5f);
    QVERIFY(PlaySDK_PlayOneByOne(port, &err));
    QTRY_COMPARE(decoded(port), 5);
    // The first step after a seek shows the frame sought and not the one after it: 3 *
    // framesPerSecond, which lies in second 3.
    QCOMPARE(PlaySDK_GetCurrentFrameNum(port, nullptr), uint32_t(totalFrames / 2));
    QCOMPARE(snapshot(port).decodedSeconds.back(), recordingStart() + 3);
    QCOMPARE(drawn(port), 0);

    // Out of range: refused with the library's error for the port.
    err = 0;
    QVERIFY(!PlaySDK_SetPlayPos(port, 1.5f, &err));
    QCOMPARE(err, int(RVPLAY_ERR_BAD_ARGUMENT));
}

void TestPlayPluginPlay::fileIndexIsToldOnce()
{
    const int32_t port = openPort();
    QVERIFY(port >= 0);
    int err = 0;
    // Registered before the file is opened, since opening is what brings the index callback.
    QVERIFY(PlaySDK_SetFileRefCallBack(port, hostIndexed, 0x1d, &err));
    QVERIFY(PlaySDK_OpenFile(port, m_recording.toLocal8Bit().constData(), &err));
    QTRY_COMPARE(snapshot(port).indexed, 1);
    QCOMPARE(snapshot(port).lastUser, 0x1du);
    QVERIFY(PlaySDK_PlayOneByOne(port, &err));
    // Playing one frame gives a second notice the chance to arrive before the count is checked
    // again.
    QTRY_COMPARE(PlaySDK_GetPlayedFrames(port, nullptr), 1u);
    QCOMPARE(snapshot(port).indexed, 1);
}

void TestPlayPluginPlay::closingInFileEndCallback()
{
    // Replaces hostEnd for this test; init sets it again for the next.
    PlaySDK_SetGlobalFileEndCallBack(closeAtEnd);
    const int32_t port = openPort();
    QVERIFY(port >= 0);
    int err = 0;
    // Twice on the same port: the first close happened on the library's own thread.
    for (int play = 1; play <= 2; ++play) {
        QVERIFY(PlaySDK_OpenFile(port, m_recording.toLocal8Bit().constData(), &err));
        QCOMPARE(PlaySDK_SetFileEndCallBack(port, 0, nullptr), 1);
        for (int step = 0; step < RVPLAY_SPEED_UNPACED; ++step)
            QVERIFY(PlaySDK_Fast(port, &err));
        QVERIFY(PlaySDK_Play(port, 0, false, &err));
        QTRY_COMPARE(ends(port), play);
        // The callback counts the end before it closes the file, so the close may still be under
        // way here; hence the retry until closing is refused.
        QTRY_VERIFY(!PlaySDK_CloseFile(port, &err));   // closed by the callback already
        // The record is kept across both rounds, so the second one expects twice totalFrames.
        QCOMPARE(decoded(port), play * totalFrames);
    }
}

void TestPlayPluginPlay::refusesOtherFiles_data()
{
    QTest::addColumn<int>("cut");          // bytes cut from the end of the recording; -1: no file
    QTest::addColumn<QByteArray>("tail");  // bytes put after it
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << -1 << QByteArray() << int(RVPLAY_ERR_OPEN_FILE);
    QTest::newRow("trailer cut") << 1 << QByteArray() << int(RVPLAY_ERR_FORMAT);
    QTest::newRow("half a record more") << 0 << QByteArray(512, 'x') << int(RVPLAY_ERR_FORMAT);
    // Takes 16 bytes off and puts 16 back, the tag filled up with zero bytes, so the length stays
    // right and only the content of the trailer can be refused.
    QTest::newRow("other trailer") << 16 << QByteArray("VXDAV:2").leftJustified(16, '\0') << int(RVPLAY_ERR_FORMAT);
}

void TestPlayPluginPlay::refusesOtherFiles()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, tail);
    QFETCH(int, error);
    const QString path = m_folder.filePath(QStringLiteral("other.dav"));
    // The rows share one path; without this the file of an earlier row could stand in for the
    // missing one.
    QFile::remove(path);
    if (cut >= 0) {
        QFile source(m_recording);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        bytes.chop(cut);
        // Closed at the end of this block, which writes the bytes out before the plug-in opens the
        // path.
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(bytes + tail);
    }
    const int32_t port = openPort();
    QVERIFY(port >= 0);
    int err = 0;
    QVERIFY(!PlaySDK_OpenFile(port, path.toLocal8Bit().constData(), &err));
    QCOMPARE(err, error);
}

void TestPlayPluginPlay::playsFedStream()
{
    const int32_t port = openStreamPort();
    QVERIFY(port >= 0);
    int err = 0;
    // Started before any data is there, so frames are decoded as the pieces arrive.
    QVERIFY(PlaySDK_Play(port, 0, false, &err));
    feed(port);
    QTRY_COMPARE(drawn(port), totalFrames);
    const Port played = snapshot(port);
    QVERIFY(played.drawnSeconds == secondsInOrder(totalFrames));
    QCOMPARE(played.lastUser, 0xd7a1u);
    // Taken from the snapshot made once the last picture was drawn, so each picture must reach the
    // decode callback no later than its drawing.
    QCOMPARE(played.decodedStamps.size(), size_t(totalFrames));
    // A stream has no end of file.
    QCOMPARE(played.ends, 0);
}

void TestPlayPluginPlay::refusedDrawRegistrationStopsOnlyItsPort()
{
    // This first opening registers drawing successfully; the refused one that follows must leave
    // nothing of it in effect.
    const int32_t refused = openStreamPort();
    QVERIFY(refused >= 0);
    // Opened again while the library refuses the draw registration.
    RVPLAYTEST_ForceResult(RVPLAY_ORD_RigisterDrawFun, 0, RVPLAY_ERR_WRONG_STATE);
    int err = 0;
    // The stream still opens; the refusal is told only through the error word.
    QVERIFY(PlaySDK_OpenStream(refused, 1 << 20, 10, &err));
    QCOMPARE(err, int(RVPLAY_ERR_WRONG_STATE));
    // Lifts the forced refusal, so the second port registers normally. The first port stays open
    // and is played below.
    RVPLAYTEST_Reset();
    const int32_t drawing = openStreamPort();
    QVERIFY(drawing >= 0);
    for (int32_t port : {refused, drawing}) {
        QVERIFY(PlaySDK_Play(port, 0, false, &err));
        feed(port);
    }
    QTRY_COMPARE(drawn(drawing), totalFrames);
    // Waiting until the refused port has decoded everything makes the zero below mean that its
    // pictures were not drawn, rather than not drawn yet.
    QTRY_COMPARE(decoded(refused), totalFrames);
    QCOMPARE(drawn(refused), 0);
}

QTEST_GUILESS_MAIN(TestPlayPluginPlay)
#include "tst_playplugin_play.moc"
