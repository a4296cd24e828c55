// The play library stand-in on its own: ports and their errors, the stream
// buffer, what needs a picture first, the information queries and audio capture.
#include "rvplaysdk.h"
#include "rvplaysdk_test.h"

#include <QByteArray>
#include <QtTest>

#include <atomic>
#include <cstring>

namespace {

// One recorded second of ours, with its header and trailer, as stream bytes.
QByteArray oneSecondRecording(qint64 second)
{
    // Header of 256 bytes, one record of 1024, trailer of 16. Each replace puts in as many bytes
    // as it takes out, so the lengths hold. Width and height sit at offset 144 as two 32-bit
    // integers, and the record opens with its second as a 64-bit one, all in the machine's own
    // byte order.
    QByteArray bytes(256, '\0');
    bytes.replace(0, 6, "VXDAV1");
    const qint32 size[2] = {176, 144};
    bytes.replace(144, int(sizeof size), reinterpret_cast<const char *>(size), int(sizeof size));
    QByteArray record(1024, '\0');
    record.replace(0, int(sizeof second), reinterpret_cast<const char *>(&second), int(sizeof second));
    QByteArray trailer(16, '\0');
    trailer.replace(0, 7, "VXDAV:1");
    return bytes + record + trailer;
}

// Atomic because the test polls them while a block may be arriving on another thread.
std::atomic<int> audioBlocks{0};
std::atomic<int> audioBytes{0};
std::atomic<bool> audioSilent{true};

// audioSilent only goes from true to false here, so one non-zero byte in any block is remembered.
// audioBytes keeps the length of the latest block, not a sum. The block count goes up last, so
// whoever sees it grow finds that block's length and silence already stored.
int32_t RVPLAY_CALL audioBlock(const uint8_t *samples, uint32_t length, intptr_t user)
{
    for (uint32_t i = 0; i < length; ++i) {
        if (samples[i] != 0)
            audioSilent = false;
    }
    audioBytes = int(length);
    ++audioBlocks;
    return int32_t(user);
}

std::atomic<int> frames{0};
void RVPLAY_CALL countFrame(int32_t, const char *, int32_t, const RVPLAY_FrameInfo *, intptr_t, intptr_t)
{
    ++frames;
}

} // namespace

class TestRvPlaySdk : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function and every data row. The reset drops forced
    // results and the call record, so a test that stopped half-way leaves nothing to the next.
    void init() { RVPLAYTEST_Reset(); }
    void portsAndTheirErrors();
    void unknownPortsAreRefused_data();
    void unknownPortsAreRefused();
    void streamBufferHoldsWhatFits();
    void realTimeStreamShowsFedFrames();
    void queries_data();
    void queries();
    void forcedResultAndCallRecord();
    void audioCaptureDeliversSilence();
};

void TestRvPlaySdk::portsAndTheirErrors()
{
    int32_t first = -1, second = -1;
    QVERIFY(RVPLAY_GetFreePort(&first));
    QVERIFY(RVPLAY_GetFreePort(&second));
    QVERIFY(first >= 1);
    QVERIFY(second != first);
    // With the second port still taken, the freed number is the one handed out next.
    QVERIFY(RVPLAY_ReleasePort(first));
    int32_t again = -1;
    QVERIFY(RVPLAY_GetFreePort(&again));
    QCOMPARE(again, first);
    // Playing needs something open.
    QVERIFY(!RVPLAY_Play(again, 0));
    QCOMPARE(RVPLAY_GetLastError(again), uint32_t(RVPLAY_ERR_WRONG_STATE));
    QVERIFY(!RVPLAY_CapturePicture(again, "none.bmp", RVPLAY_PICTURE_BMP));
    QCOMPARE(RVPLAY_GetLastError(again), uint32_t(RVPLAY_ERR_WRONG_STATE));
    // The volume has 16 bits, up to 0xFFFF, so 0x10000 is the first value refused.
    QVERIFY(!RVPLAY_SetVolume(again, 0x10000));
    QCOMPARE(RVPLAY_GetLastError(again), uint32_t(RVPLAY_ERR_BAD_ARGUMENT));
    // Sound on a port shows in bit 16 of its volume.
    QVERIFY(RVPLAY_SetVolume(again, 0x1234));
    QVERIFY(RVPLAY_PlaySound(again));
    // 0x1234 + 0x10000 = 0x11234. Stopping the sound clears the bit and leaves the volume as it
    // was set.
    QCOMPARE(RVPLAY_GetVolume(again), 0x11234u);
    QVERIFY(RVPLAY_StopSound());
    QCOMPARE(RVPLAY_GetVolume(again), 0x1234u);
    QVERIFY(RVPLAY_ReleasePort(again));
    QVERIFY(RVPLAY_ReleasePort(second));
}

void TestRvPlaySdk::unknownPortsAreRefused_data()
{
    QTest::addColumn<int>("port");
    QTest::newRow("negative") << -1;
    // Ports count from 1, so 0 is refused like a negative number.
    QTest::newRow("never handed out") << 0;
    QTest::newRow("beyond the last") << int(RVPLAY_MAX_PORT) + 1;
}

void TestRvPlaySdk::unknownPortsAreRefused()
{
    QFETCH(int, port);
    QVERIFY(!RVPLAY_OpenFile(port, "x.dav"));
    QVERIFY(!RVPLAY_ReleasePort(port));
    // A call that returns a count has no failure value of its own: 0 could also mean an empty
    // file, and the last error tells the two apart.
    QCOMPARE(RVPLAY_GetFileTotalFrames(port), 0u);
    QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_BAD_PORT));
}

void TestRvPlaySdk::streamBufferHoldsWhatFits()
{
    int32_t port = -1;
    QVERIFY(RVPLAY_GetFreePort(&port));
    QVERIFY(!RVPLAY_OpenStream(port, nullptr, 0, 100));   // smaller than one record
    QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_BAD_ARGUMENT));
    QVERIFY(RVPLAY_OpenStream(port, nullptr, 0, 2048));
    const QByteArray bytes = oneSecondRecording(1000);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    // The header is read at once; the rest waits for decoding.
    QVERIFY(RVPLAY_InputData(port, data, 1500));
    QCOMPARE(RVPLAY_GetSourceBufferRemain(port), 1500u - 256u);
    QVERIFY(!RVPLAY_InputData(port, data + 1500, 1000));
    QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_BUFFER_FULL));
    QCOMPARE(RVPLAY_GetSourceBufferRemain(port), 1500u - 256u);
    int32_t width = 0, height = 0;
    // Nothing has been played yet: the size is known from the header alone, the 176 x 144 that
    // oneSecondRecording wrote at offset 144.
    QVERIFY(RVPLAY_GetPictureSize(port, &width, &height));
    QCOMPARE(QSize(width, height), QSize(176, 144));
    QVERIFY(RVPLAY_ResetSourceBuffer(port));
    QCOMPARE(RVPLAY_GetSourceBufferRemain(port), 0u);
    // Files are not fed.
    QVERIFY(!RVPLAY_CloseFile(port));
    // The refused CloseFile has left the stream open, so the matching call still finds it.
    QVERIFY(RVPLAY_CloseStream(port));
    QVERIFY(!RVPLAY_InputData(port, data, 10));
    QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_WRONG_STATE));
    QVERIFY(RVPLAY_ReleasePort(port));
}

void TestRvPlaySdk::realTimeStreamShowsFedFrames()
{
    // The counter belongs to the file, not to a port, so it is cleared before a callback can raise
    // it.
    frames = 0;
    int32_t port = -1;
    QVERIFY(RVPLAY_GetFreePort(&port));
    QVERIFY(RVPLAY_SetStreamOpenMode(port, RVPLAY_STREAM_REALTIME));
    // The header handed to the open is the start of the stream.
    const QByteArray bytes = oneSecondRecording(2000) + oneSecondRecording(2001);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    QVERIFY(RVPLAY_OpenStream(port, data, 256, 1 << 16));
    QVERIFY(RVPLAY_SetDecodeCallBack(port, countFrame));
    QVERIFY(RVPLAY_Play(port, 0));
    // Feeding starts behind the 256 bytes the open already took. The first recording's trailer and
    // the second one's header now lie in mid-stream and must be passed over for both records to
    // give their frames.
    QVERIFY(RVPLAY_InputData(port, data + 256, uint32_t(bytes.size() - 256)));
    QTRY_COMPARE(frames.load(), 2 * RVPLAY_FRAMES_PER_RECORD);
    QCOMPARE(RVPLAY_GetPlayedFrames(port), uint32_t(2 * RVPLAY_FRAMES_PER_RECORD));
    // Stepping back needs a file.
    QVERIFY(!RVPLAY_OneByOneBack(port));
    QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_UNSUPPORTED));
    QVERIFY(RVPLAY_CloseStream(port));
    QVERIFY(RVPLAY_ReleasePort(port));
}

void TestRvPlaySdk::queries_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("frame rate") << uint(RVPLAY_QUERY_FRAME_RATE) << 4 << true << QList<int>{25};
    QTest::newRow("picture size") << uint(RVPLAY_QUERY_PICTURE_SIZE) << 8 << true << QList<int>{176, 144};
    QTest::newRow("frame number") << uint(RVPLAY_QUERY_FRAME_NUMBER) << 4 << true << QList<int>{0};
    QTest::newRow("buffer too small") << uint(RVPLAY_QUERY_PICTURE_SIZE) << 4 << false << QList<int>{};
    // 64 bytes are room enough, so the type alone can be the reason for the refusal.
    QTest::newRow("unknown type") << 4u << 64 << false << QList<int>{};
}

void TestRvPlaySdk::queries()
{
    QFETCH(uint, type);
    QFETCH(int, size);
    QFETCH(bool, ok);
    QFETCH(QList<int>, values);
    int32_t port = -1;
    QVERIFY(RVPLAY_GetFreePort(&port));
    const QByteArray bytes = oneSecondRecording(3000);
    QVERIFY(RVPLAY_OpenStream(port, reinterpret_cast<const uint8_t *>(bytes.constData()), 256, 4096));
    int32_t buffer[16] = {};
    int32_t returned = -1;
    // The size column is what the call is told, in bytes; it must not exceed the 64 bytes of
    // buffer. The stream holds only its header here, so the successful rows are answered without a
    // decoded frame, and the frame number is still 0.
    QCOMPARE(RVPLAY_QueryInfo(port, type, reinterpret_cast<char *>(buffer), size, &returned) != 0, ok);
    if (ok) {
        QCOMPARE(returned, int32_t(values.size() * 4));
        QCOMPARE(QList<int>(buffer, buffer + values.size()), values);
    } else {
        QCOMPARE(RVPLAY_GetLastError(port), uint32_t(RVPLAY_ERR_BAD_ARGUMENT));
    }
    QVERIFY(RVPLAY_ReleasePort(port));
}

void TestRvPlaySdk::forcedResultAndCallRecord()
{
    // The forced result stands in for the call itself: port 12 was not handed out, yet the error
    // is the forced 0x77 and not the one for a bad port.
    RVPLAYTEST_ForceResult(RVPLAY_ORD_Fast, 0, 0x77);
    QCOMPARE(RVPLAY_Fast(12), 0);
    QCOMPARE(RVPLAY_GetLastError(12), 0x77u);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_StopSound, 0, 0x78);
    QCOMPARE(RVPLAY_StopSound(), 0);
    // A call without a port leaves its error on every port.
    QCOMPARE(RVPLAY_GetLastError(12), 0x78u);
    QCOMPARE(RVPLAY_GetLastError(300), 0x78u);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_GetPlayPos, 1.5, 0);
    QCOMPARE(RVPLAY_GetPlayPos(12), 1.5f);
    // Fast, GetLastError, StopSound, GetLastError twice and GetPlayPos make six: reading an error
    // is recorded like any other call, while the RVPLAYTEST functions are not. Indexes run from 0
    // to 5, so asking for 6 fails below.
    QCOMPARE(RVPLAYTEST_CallCount(), 6);
    RVPLAYTEST_Call call{};
    QVERIFY(RVPLAYTEST_GetCall(0, &call));
    QCOMPARE(call.ordinal, int32_t(RVPLAY_ORD_Fast));
    QCOMPARE(call.argumentCount, 1);
    QCOMPARE(call.arguments[0], qint64(12));
    QVERIFY(!RVPLAYTEST_GetCall(6, &call));
    RVPLAYTEST_Reset();
    QCOMPARE(RVPLAYTEST_CallCount(), 0);
    // Unforced again: port 12 was never handed out.
    QCOMPARE(RVPLAY_Fast(12), 0);
    QCOMPARE(RVPLAY_GetLastError(12), uint32_t(RVPLAY_ERR_BAD_PORT));
}

void TestRvPlaySdk::audioCaptureDeliversSilence()
{
    // 12 bits per sample are refused and 16 taken. The third call has good arguments and fails
    // because a capture is already running.
    QVERIFY(!RVPLAY_OpenAudioRecord(audioBlock, 12, 8000, 160, 0, 5));
    QVERIFY(RVPLAY_OpenAudioRecord(audioBlock, 16, 8000, 160, 0, 5));
    QVERIFY(!RVPLAY_OpenAudioRecord(audioBlock, 16, 8000, 160, 0, 5));
    QTRY_VERIFY(audioBlocks.load() >= 2);
    QVERIFY(RVPLAY_CloseAudioRecord());
    // 160 samples of 16 bits are 320 bytes. The value is read after the close, once at least two
    // blocks have come.
    QCOMPARE(audioBytes.load(), 320);
    QVERIFY(audioSilent.load());
    QVERIFY(!RVPLAY_CloseAudioRecord());
}

QTEST_GUILESS_MAIN(TestRvPlaySdk)
#include "tst_rvplaysdk.moc"
