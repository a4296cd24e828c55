// What the play plug-in changes on the way to the play library and back:
// argument translations, the open-stream and play sequences, the error log,
// stream types, and the relays with their frame-type table and host id.
#include "ErrorLog.h"
#include "RVPlayPlus.h"
#include "TestDataFolder.h"
#include "rvplaysdk_test.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <vector>

namespace {

constexpr int32_t port = 9;
constexpr int untouched = -12345;

// The play library used here records every call it gets. The count is read first to size the
// vector, then each record is copied out by index, so the result is a snapshot that later calls
// don't change.
std::vector<RVPLAYTEST_Call> calls()
{
    std::vector<RVPLAYTEST_Call> all(static_cast<size_t>(RVPLAYTEST_CallCount()));
    for (size_t i = 0; i < all.size(); ++i)
        RVPLAYTEST_GetCall(int32_t(i), &all[i]);
    return all;
}

// Library functions in the order they were called. Tests compare the whole list, so an extra,
// missing or reordered call fails just as a wrong one does.
QList<int> ordinals()
{
    QList<int> list;
    for (const RVPLAYTEST_Call &call : calls())
        list << call.ordinal;
    return list;
}

// The arguments of the last call of `ordinal`; empty when there was none.
QList<qint64> allArgumentsOf(int ordinal)
{
    QList<qint64> arguments;
    for (const RVPLAYTEST_Call &call : calls()) {
        if (call.ordinal == ordinal) {
            // Clearing on each match, instead of returning at the first, is what makes the last
            // call win when a function was called twice.
            arguments.clear();
            for (int i = 0; i < call.argumentCount; ++i)
                arguments << call.arguments[i];
        }
    }
    return arguments;
}

// The same after the first one (the port, for most functions).
QList<qint64> argumentsOf(int ordinal)
{
    // Taking mid(1) of an empty list gives an empty list, so callers must check the size or read
    // with value(). For OpenAudioRecord, which takes no port, the argument dropped here is the
    // relay pointer.
    return allArgumentsOf(ordinal).mid(1);
}

// Makes each listed function report success, with 0 as its error code. A later
// RVPLAYTEST_ForceResult for the same ordinal replaces this, which is how the failure tests break
// one step of a sequence that otherwise works.
void succeedAll(const QList<int> &ordinalsToForce)
{
    for (int ordinal : ordinalsToForce)
        RVPLAYTEST_ForceResult(ordinal, 1, 0);
}

// What the host callbacks received.
struct HostCalls
{
    // The counters tell whether a callback ran at all. The other fields hold only the most recent
    // values and are shared by all four callbacks, so a test must check them before it triggers
    // the next one.
    int draws = 0, decodes = 0, ends = 0, audio = 0;
    int32_t port = 0;
    void *dc = nullptr;
    uint32_t user = 0;
    int hostId = 0;
    PlaySDK_FrameInfo frame{};
    const char *data = nullptr;
    int32_t size = 0;
};
HostCalls host;

void PLAYSDK_CALL noteHostDraw(int32_t p, PlaySDK_DC dc, uint32_t user, int hostId)
{
    ++host.draws;
    host.port = p;
    host.dc = dc;
    host.user = user;
    host.hostId = hostId;
}

void PLAYSDK_CALL noteHostDecode(int32_t p, const char *data, int32_t size, const PlaySDK_FrameInfo *frame,
                                 uint32_t user, int hostId)
{
    ++host.decodes;
    host.port = p;
    host.data = data;
    host.size = size;
    // The record is copied, not its address, because the tests read it after the relay has
    // returned.
    host.frame = *frame;
    host.user = user;
    host.hostId = hostId;
}

void PLAYSDK_CALL noteHostEnd(int32_t p, uint32_t user, int hostId)
{
    ++host.ends;
    host.port = p;
    host.user = user;
    host.hostId = hostId;
}

// Audio callbacks carry neither a port nor a host id, so those fields keep what an earlier
// callback left. The return value 77 is arbitrary and lets a test see that the relay hands the
// host's answer back to the library.
int32_t PLAYSDK_CALL hostAudio(const uint8_t *, uint32_t length, intptr_t user)
{
    ++host.audio;
    host.size = int32_t(length);
    host.user = uint32_t(user);
    return 77;
}

// The relay the plug-in registered through `ordinal` (its argument `index`).
template <typename Function>
Function relayOf(int ordinal, int index)
{
    // Recorded arguments are plain integers, so the function pointer is turned back through
    // intptr_t. The result is null when the function was never called or had too few arguments;
    // tests check that before calling the relay.
    const QList<qint64> arguments = allArgumentsOf(ordinal);
    return arguments.size() > index ? reinterpret_cast<Function>(intptr_t(arguments.at(index))) : nullptr;
}

// Registers with a null host callback on purpose: the plug-in must still give the library its own
// relay. The host side is attached separately through PlaySDK_SetGlobalDecCallBack.
RVPLAY_DecodeCallBack decodeRelay()
{
    RVPLAYTEST_ForceResult(RVPLAY_ORD_SetDecodeCallBack, 1, 0);
    PlaySDK_SetDecCallBack(port, nullptr);
    return relayOf<RVPLAY_DecodeCallBack>(RVPLAY_ORD_SetDecodeCallBack, 1);
}

// Gives the same empty result for a missing log and for an empty one, so an empty text means only
// that nothing was logged.
QByteArray logText()
{
    QFile file(QString::fromLatin1(ErrorLog::fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test calls the PlaySDK_ functions as a host would, then reads from the recording library
// what arrived there. For the way back it calls the recorded relays directly, as the library
// would. A function ending in _data supplies the rows for its namesake, and init() and cleanup()
// run around every row.
class TestPlayPluginTranslations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openStreamDisplayFrames_data();
    void openStreamDisplayFrames();
    void openStreamFailures_data();
    void openStreamFailures();
    void unwritableLogChangesNoResult();
    void play_data();
    void play();
    void streamTypeOutlivesItsPort();
    void passedArguments_data();
    void passedArguments();
    void volumeKeepsLow16Bits_data();
    void volumeKeepsLow16Bits();
    void playPositionOutOfRange_data();
    void playPositionOutOfRange();
    void playingTimeUnknownIsZero();
    void inputDataOnlyForStreamHost_data();
    void inputDataOnlyForStreamHost();
    void frameTypes_data();
    void frameTypes();
    void relaysCarryHostIdAndUserValues();
    void relaysWithoutHostCallbackCallNothing();

private:
    // Owned here: init() creates it and cleanup() deletes it, so each row starts with a folder of
    // its own.
    TestDataFolder *m_folder = nullptr;
};

void TestPlayPluginTranslations::init()
{
    m_folder = new TestDataFolder;
    // Drops the recorded calls and forced results of the previous row.
    RVPLAYTEST_Reset();
    host = HostCalls();
    // The host id and the global callbacks live in the plug-in and would carry over from one test
    // to the next, so they are put back by hand. Tests compare ordinals() with complete sequences
    // right after this, so none of these calls may reach the library.
    PlaySDK_Init(0);
    PlaySDK_SetGlobalDecCallBack(nullptr);
    PlaySDK_SetGlobalFileEndCallBack(nullptr);
    PlaySDK_SetGlobalAudioDataCallBack(nullptr);
    PlaySDK_RigisterDrawFun(0, nullptr, 0, nullptr);
}

void TestPlayPluginTranslations::cleanup()
{
    RVPLAYTEST_Reset();
    delete m_folder;
    m_folder = nullptr;
}

void TestPlayPluginTranslations::openStreamDisplayFrames_data()
{
    QTest::addColumn<uint>("frames");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<qint64>("displayFrames");   // -1: no display buffer call
    const QList<int> full{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf,
                          RVPLAY_ORD_SetRenderMode, RVPLAY_ORD_SetIVSTrack};
    // A frame count of 0 leaves out the render mode as well as the display buffer.
    const QList<int> bare{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetIVSTrack};
    // Other counts are limited to the range 6 to 50: 3 becomes 6, 25 stays, 80 becomes 50. The
    // last row tells signed from unsigned: read as a signed number, 0xffffffff would be -1 and end
    // up at the lower limit instead of 50.
    QTest::newRow("0 skips the buffer") << 0u << bare << qint64(-1);
    QTest::newRow("1") << 1u << full << qint64(6);
    QTest::newRow("3") << 3u << full << qint64(6);
    QTest::newRow("6") << 6u << full << qint64(6);
    QTest::newRow("25") << 25u << full << qint64(25);
    QTest::newRow("50") << 50u << full << qint64(50);
    QTest::newRow("80") << 80u << full << qint64(50);
    QTest::newRow("all bits, unsigned") << 0xffffffffu << full << qint64(50);
}

void TestPlayPluginTranslations::openStreamDisplayFrames()
{
    QFETCH(uint, frames);
    QFETCH(QList<int>, expected);
    QFETCH(qint64, displayFrames);
    succeedAll(expected);
    int err = untouched;
    QVERIFY(PlaySDK_OpenStream(port, 4096, frames, &err));
    QCOMPARE(ordinals(), expected);
    // The error variable is written only on failure. Keeping its start value through a successful
    // call shows that the plug-in doesn't clear it.
    QCOMPARE(err, untouched);
    if (displayFrames >= 0) {
        QCOMPARE(argumentsOf(RVPLAY_ORD_SetDisplayBuf), QList<qint64>{displayFrames});
        QCOMPARE(argumentsOf(RVPLAY_ORD_SetRenderMode), QList<qint64>{7});
    }
    QCOMPARE(argumentsOf(RVPLAY_ORD_SetIVSTrack), QList<qint64>{0});
    // The host supplies only the port and 4096; the two zeros in front come from the plug-in.
    QCOMPARE(argumentsOf(RVPLAY_ORD_OpenStream), (QList<qint64>{0, 0, 4096}));
    // The library gets the port as the user value of the draw relay, not the value the host
    // registered. relaysCarryHostIdAndUserValues() checks that the host's own value is put back on
    // the way out.
    QCOMPARE(argumentsOf(RVPLAY_ORD_RigisterDrawFun).value(1), qint64(port));
    QVERIFY(logText().isEmpty());
}

void TestPlayPluginTranslations::openStreamFailures_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QByteArray>("log");
    // A refused draw registration is the one failure here that doesn't end the sequence: it is
    // logged and its code reported, yet the stream opens and the result is true. The other three
    // rows stop at the failing call. In each row GetLastError comes directly after the failure,
    // before another call could replace the code.
    QTest::newRow("draw registration") << int(RVPLAY_ORD_RigisterDrawFun) << true
        << QList<int>{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_GetLastError, RVPLAY_ORD_OpenStream,
                      RVPLAY_ORD_SetDisplayBuf, RVPLAY_ORD_SetRenderMode, RVPLAY_ORD_SetIVSTrack}
        << QByteArray("rvplay RVPLAY_RigisterDrawFun failed \r\n");
    QTest::newRow("open") << int(RVPLAY_ORD_OpenStream) << false
        << QList<int>{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_GetLastError}
        << QByteArray("rvplay RVPLAY_OpenStream failed \r\n");
    QTest::newRow("display buffer") << int(RVPLAY_ORD_SetDisplayBuf) << false
        << QList<int>{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf,
                      RVPLAY_ORD_GetLastError}
        << QByteArray("rvplay RVPLAY_SetDisplayBuf failed \r\n");
    // This step fails like the ones before it, with a false result and an error code, but it
    // leaves no line in the log.
    QTest::newRow("render mode, no line") << int(RVPLAY_ORD_SetRenderMode) << false
        << QList<int>{RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf,
                      RVPLAY_ORD_SetRenderMode, RVPLAY_ORD_GetLastError}
        << QByteArray();
}

void TestPlayPluginTranslations::openStreamFailures()
{
    QFETCH(int, failing);
    QFETCH(bool, result);
    QFETCH(QList<int>, expected);
    QFETCH(QByteArray, log);
    succeedAll({RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf,
                RVPLAY_ORD_SetRenderMode, RVPLAY_ORD_SetIVSTrack});
    // Has to follow succeedAll(), which has just set the same function to succeed.
    RVPLAYTEST_ForceResult(failing, 0, 0x33);
    int err = untouched;
    // The count 10 lies within 6 to 50, so the buffer and render mode steps are reached in the
    // rows that get that far.
    QCOMPARE(PlaySDK_OpenStream(port, 4096, 10, &err), result);
    // Holds for the draw registration row too: the code is written although the call returns true.
    QCOMPARE(err, 0x33);
    QCOMPARE(ordinals(), expected);
    QCOMPARE(logText(), log);
    // Lines are appended.
    QCOMPARE(PlaySDK_OpenStream(port, 4096, 10, nullptr), result);
    QCOMPARE(logText(), log + log);
}

void TestPlayPluginTranslations::unwritableLogChangesNoResult()
{
    // A directory that already has the log's name makes it impossible to open the log as a file,
    // so each attempt to write a line fails.
    QVERIFY(QDir().mkdir(QString::fromLatin1(ErrorLog::fileName)));
    succeedAll({RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf, RVPLAY_ORD_SetRenderMode, RVPLAY_ORD_SetIVSTrack});
    RVPLAYTEST_ForceResult(RVPLAY_ORD_RigisterDrawFun, 0, 0x21);
    int err = untouched;
    QVERIFY(PlaySDK_OpenStream(port, 4096, 10, &err));
    QCOMPARE(err, 0x21);
    // The draw registration still fails with 0x21 in this second call. The open then fails too,
    // and its code 0x22 is the one left in the variable, since the later failure overwrites the
    // earlier one.
    RVPLAYTEST_ForceResult(RVPLAY_ORD_OpenStream, 0, 0x22);
    QVERIFY(!PlaySDK_OpenStream(port, 4096, 10, &err));
    QCOMPARE(err, 0x22);
}

void TestPlayPluginTranslations::play_data()
{
    QTest::addColumn<int>("playPort");      // each row its own: types are never removed
    QTest::addColumn<quintptr>("window");
    QTest::addColumn<int>("streamType");   // -1: none set
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QList<int>>("expected");
    // The decode relay is registered only when there is no window and the stream type isn't 2. A
    // port without a type behaves like type 1.
    const QList<int> withDecode{RVPLAY_ORD_SetDecodeCallBack, RVPLAY_ORD_Play, RVPLAY_ORD_SetCardNoTrack};
    const QList<int> without{RVPLAY_ORD_Play, RVPLAY_ORD_SetCardNoTrack};
    QTest::newRow("no window, no type") << 201 << quintptr(0) << -1 << true << withDecode;
    QTest::newRow("no window, type 1") << 202 << quintptr(0) << 1 << false << withDecode;
    QTest::newRow("no window, type 2") << 203 << quintptr(0) << 2 << true << without;
    QTest::newRow("window, no type") << 204 << quintptr(0x5001) << -1 << false << without;
    QTest::newRow("window, type 1") << 205 << quintptr(0x5002) << 1 << true << without;
}

void TestPlayPluginTranslations::play()
{
    QFETCH(int, playPort);
    QFETCH(quintptr, window);
    QFETCH(int, streamType);
    QFETCH(bool, flag);
    QFETCH(QList<int>, expected);
    const int32_t typedPort = playPort;
    // Setting the type makes no library call; the full comparison of ordinals() below depends on
    // that.
    if (streamType >= 0)
        QVERIFY(PlaySDK_SetOpenStreamType(typedPort, streamType, nullptr));
    succeedAll(expected);
    int err = untouched;
    QVERIFY(PlaySDK_Play(typedPort, window, flag, &err));
    QCOMPARE(ordinals(), expected);
    QCOMPARE(err, untouched);
    QCOMPARE(argumentsOf(RVPLAY_ORD_Play), QList<qint64>{qint64(window)});
    QCOMPARE(argumentsOf(RVPLAY_ORD_SetCardNoTrack), (QList<qint64>{flag ? 1 : 0, 0, 0}));

    // A refused play still sets the track flag; a refused decode registration stops at once.
    RVPLAYTEST_Reset();
    succeedAll(expected);
    // The stream type is held by the plug-in, so the reset above didn't remove it and the same
    // sequence is chosen again. The first call of that sequence is the one refused: the decode
    // registration in the first two rows, the play itself in the others.
    RVPLAYTEST_ForceResult(expected.first(), 0, 0x44);
    QVERIFY(!PlaySDK_Play(typedPort, window, flag, &err));
    QCOMPARE(err, 0x44);
    if (expected.first() == RVPLAY_ORD_SetDecodeCallBack)
        QCOMPARE(ordinals(), (QList<int>{RVPLAY_ORD_SetDecodeCallBack, RVPLAY_ORD_GetLastError}));
    else
        QCOMPARE(ordinals(), (QList<int>{RVPLAY_ORD_Play, RVPLAY_ORD_GetLastError, RVPLAY_ORD_SetCardNoTrack}));
}

// Releasing a port doesn't forget its stream type. The library hands out the same number again,
// and with no window only a remembered type 2 can suppress the decode registration.
void TestPlayPluginTranslations::streamTypeOutlivesItsPort()
{
    int32_t first = -1;
    QVERIFY(PlaySDK_GetFreePort(&first, nullptr));
    QVERIFY(PlaySDK_SetOpenStreamType(first, 2, nullptr));
    QVERIFY(PlaySDK_ReleasePort(first, nullptr));
    int32_t again = -1;
    QVERIFY(PlaySDK_GetFreePort(&again, nullptr));
    QCOMPARE(again, first);
    // Empties the call record, so that the check below sees only what the play call does.
    RVPLAYTEST_Reset();
    RVPLAYTEST_ForceResult(RVPLAY_ORD_Play, 1, 0);
    QVERIFY(PlaySDK_Play(again, 0, false, nullptr));
    QVERIFY(!ordinals().contains(RVPLAY_ORD_SetDecodeCallBack));
    QVERIFY(PlaySDK_ReleasePort(again, nullptr));
}

void TestPlayPluginTranslations::passedArguments_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<int>("argument");     // the host's value
    QTest::addColumn<qint64>("passed");    // what reaches the library
    // Values outside 1 to 4 fall back to 1: both 0 and 5 arrive as 1, while 3 arrives as 3.
    for (int type : {0, 5, 1, 2, 3, 4})
        QTest::addRow("reset buffer %d", type) << int(RVPLAY_ORD_ResetBuffer) << type
                                               << qint64(type >= 1 && type <= 4 ? type : 1);
    // Here the valid range is 1 to 3 and the fallback is 0, so 4 and -1 both arrive as 0.
    for (int type : {4, 0, -1, 1, 2, 3})
        QTest::addRow("query %d", type) << int(RVPLAY_ORD_QueryInfo) << type
                                        << qint64(type >= 1 && type <= 3 ? type : 0);
    // Only format 2 becomes 1; every other value, 3 included, arrives as 0.
    for (int format : {0, 1, 2, 3})
        QTest::addRow("capture format %d", format) << int(RVPLAY_ORD_CapturePicture) << format
                                                   << qint64(format == 2 ? 1 : 0);
    // The flag is inverted on its way: true from the host reaches the library as 0, false as 1.
    // The flags in the rows below pass unchanged.
    QTest::newRow("open mode real time") << int(RVPLAY_ORD_SetStreamOpenMode) << 1 << qint64(0);
    QTest::newRow("open mode file") << int(RVPLAY_ORD_SetStreamOpenMode) << 0 << qint64(1);
    QTest::newRow("pause") << int(RVPLAY_ORD_Pause) << 1 << qint64(1);
    QTest::newRow("resume") << int(RVPLAY_ORD_Pause) << 0 << qint64(0);
    QTest::newRow("IVS track on") << int(RVPLAY_ORD_SetIVSTrack) << 1 << qint64(1);
    QTest::newRow("fast open off") << int(RVPLAY_ORD_SetFastOpen) << 0 << qint64(0);
    QTest::newRow("visible decode off") << int(RVPLAY_ORD_SetVisibleDecCallBack) << 0 << qint64(0);
}

void TestPlayPluginTranslations::passedArguments()
{
    QFETCH(int, ordinal);
    QFETCH(int, argument);
    QFETCH(qint64, passed);
    RVPLAYTEST_ForceResult(ordinal, 1, 0);
    char buffer[32];
    int32_t size = 0;
    // Maps each ordinal to the host function that should lead to it. A new row needs a case here
    // too; without one nothing is recorded and the size check below fails.
    switch (ordinal) {
    case RVPLAY_ORD_ResetBuffer: PlaySDK_ResetBuffer(port, uint32_t(argument), nullptr); break;
    case RVPLAY_ORD_QueryInfo: PlaySDK_QueryPlayInfo(port, argument, buffer, sizeof buffer, &size, nullptr); break;
    case RVPLAY_ORD_CapturePicture: PlaySDK_CapturePicture(port, "shot", argument, nullptr); break;
    case RVPLAY_ORD_SetStreamOpenMode: PlaySDK_SetStreamOpenMode(port, argument != 0, nullptr); break;
    case RVPLAY_ORD_Pause: PlaySDK_Pause(port, argument != 0, nullptr); break;
    case RVPLAY_ORD_SetIVSTrack: PlaySDK_SetIVSTrack(port, argument != 0, nullptr); break;
    case RVPLAY_ORD_SetFastOpen: PlaySDK_SetFastOpenVideo(port, argument != 0, nullptr); break;
    case RVPLAY_ORD_SetVisibleDecCallBack: PlaySDK_SetVisibleDecCallBack(port, nullptr, argument != 0); break;
    }
    const QList<qint64> arguments = argumentsOf(ordinal);
    // The capture call has the file name between the port and the format, which moves the format
    // one place back.
    const int index = ordinal == RVPLAY_ORD_CapturePicture ? 1 : 0;
    QVERIFY(arguments.size() > index);
    QCOMPARE(arguments.at(index), passed);
}

void TestPlayPluginTranslations::volumeKeepsLow16Bits_data()
{
    // Forced results are handed over as double, which holds every 32-bit unsigned value exactly,
    // so no bits are lost before the plug-in masks them.
    QTest::addColumn<double>("library");
    QTest::addColumn<uint>("host");
    QTest::newRow("upper bits dropped") << double(0x12345678u) << 0x5678u;
    QTest::newRow("upper bits only") << double(0xffff0000u) << 0u;
    QTest::newRow("plain volume") << double(0xffffu) << 0xffffu;
}

void TestPlayPluginTranslations::volumeKeepsLow16Bits()
{
    QFETCH(double, library);
    // Hides the global HostCalls object of the same name within this function.
    QFETCH(uint, host);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_GetVolume, library, 0);
    QCOMPARE(PlaySDK_GetVolume(port, nullptr), host);
}

void TestPlayPluginTranslations::playPositionOutOfRange_data()
{
    QTest::addColumn<float>("position");
    QTest::addColumn<bool>("writes");
    // Positions from 0 to 1, both ends included, count as valid and leave the error variable
    // alone. Outside that range the value is still returned as it came, but the library's error
    // code is fetched: 1.5 comes back as 1.5 with 0x55.
    QTest::newRow("0") << 0.0f << false;
    QTest::newRow("1") << 1.0f << false;
    QTest::newRow("0.25") << 0.25f << false;
    QTest::newRow("1.5") << 1.5f << true;
    QTest::newRow("-1") << -1.0f << true;
}

void TestPlayPluginTranslations::playPositionOutOfRange()
{
    QFETCH(float, position);
    QFETCH(bool, writes);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_GetPlayPos, double(position), 0x55);
    int err = untouched;
    QCOMPARE(PlaySDK_GetPlayPos(port, &err), position);
    QCOMPARE(err, writes ? 0x55 : untouched);
}

// A failed time query is reported as 0 and not as an error value, so the result alone can't tell
// it from the very start.
void TestPlayPluginTranslations::playingTimeUnknownIsZero()
{
    RVPLAYTEST_ForceResult(RVPLAY_ORD_QueryInfo, 0, 0x10);
    QCOMPARE(PlaySDK_GetPlayingTime(port, nullptr), qint64(0));
    QCOMPARE(argumentsOf(RVPLAY_ORD_QueryInfo).value(0), qint64(RVPLAY_QUERY_TIME));
    // If the query had never been made, value() would give 0 here and the comparison with 24 would
    // fail.
    QCOMPARE(argumentsOf(RVPLAY_ORD_QueryInfo).value(2), qint64(24));
}

void TestPlayPluginTranslations::inputDataOnlyForStreamHost_data()
{
    QTest::addColumn<int>("hostId");
    QTest::addColumn<bool>("feeds");
    // Data is passed on only for host id 3. With any other id in these rows the call returns
    // false, never reaches the library and sets no error code, so the host gets no reason for the
    // refusal.
    QTest::newRow("before Init") << 0 << false;
    QTest::newRow("file host") << 1 << false;
    QTest::newRow("stream host") << 3 << true;
    QTest::newRow("other") << 4 << false;
}

void TestPlayPluginTranslations::inputDataOnlyForStreamHost()
{
    QFETCH(int, hostId);
    QFETCH(bool, feeds);
    PlaySDK_Init(hostId);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_InputData, 1, 0);
    int err = untouched;
    const uint8_t bytes[3] = {1, 2, 3};
    QCOMPARE(PlaySDK_InputData(port, bytes, 3, &err), feeds);
    QCOMPARE(ordinals().contains(RVPLAY_ORD_InputData), feeds);
    QCOMPARE(err, untouched);
}

void TestPlayPluginTranslations::frameTypes_data()
{
    QTest::addColumn<int>("libraryType");
    QTest::addColumn<int>("hostType");
    // Five library types have a host counterpart; everything else becomes 0. The rows 0, 2, 4 and
    // 102 sit next to mapped values to catch a range test used in place of exact matches.
    QTest::newRow("1") << 1 << 3;
    QTest::newRow("3") << 3 << 5;
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("100") << 100 << 2;
    QTest::newRow("101") << 101 << 1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("2") << 2 << 0;
    QTest::newRow("4") << 4 << 0;
    QTest::newRow("102") << 102 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestPlayPluginTranslations::frameTypes()
{
    QFETCH(int, libraryType);
    QFETCH(int, hostType);
    const RVPLAY_DecodeCallBack relay = decodeRelay();
    QVERIFY(relay);
    PlaySDK_SetGlobalDecCallBack(noteHostDecode);
    const RVPLAY_FrameInfo frame{640, 480, 1234, libraryType, 25};
    const char data[4] = {};
    // The last two values, 11 and 22, are the library's own and must not reach the host, which
    // gets 0 as its user value.
    relay(port, data, 4, &frame, 11, 22);
    QCOMPARE(host.decodes, 1);
    QCOMPARE(host.frame.type, hostType);
    QCOMPARE(host.frame.width, 640);
    QCOMPARE(host.frame.height, 480);
    QCOMPARE(host.frame.stamp, 1234);
    QCOMPARE(host.frame.frameRate, 25);
    // The relay has to translate the type in a copy, because the record belongs to the library.
    QCOMPARE(frame.type, libraryType);   // the library's record is left as it was
    QCOMPARE(host.data, data);
    QCOMPARE(host.size, 4);
    QCOMPARE(host.user, 0u);
}

void TestPlayPluginTranslations::relaysCarryHostIdAndUserValues()
{
    succeedAll({RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetIVSTrack,
                RVPLAY_ORD_SetFileEndCallBack, RVPLAY_ORD_OpenAudioRecord});
    // The frame count 0 skips the display buffer and render mode, so only three functions need to
    // succeed for the open.
    QVERIFY(PlaySDK_OpenStream(port, 4096, 0, nullptr));
    const auto draw = relayOf<RVPLAY_DrawCallBack>(RVPLAY_ORD_RigisterDrawFun, 1);
    PlaySDK_SetFileEndCallBack(port, 0xbeef, nullptr);
    QCOMPARE(argumentsOf(RVPLAY_ORD_SetFileEndCallBack).value(1), qint64(0xbeef));
    const auto end = relayOf<RVPLAY_FileEndCallBack>(RVPLAY_ORD_SetFileEndCallBack, 1);
    QVERIFY(PlaySDK_OpenAudioRecord(16, 8000, 160, 0, 0x77, nullptr));
    QCOMPARE(argumentsOf(RVPLAY_ORD_OpenAudioRecord), (QList<qint64>{16, 8000, 160, 0, 0x77}));
    // Index 0 and not 1, because this function takes no port before its callback.
    const auto audio = relayOf<RVPLAY_AudioCallBack>(RVPLAY_ORD_OpenAudioRecord, 0);
    const auto decode = decodeRelay();
    QVERIFY(draw && end && audio && decode);

    // The relays were fetched before any host callback or id was set. That they work now shows
    // that they look up the plug-in's current state on each call.
    PlaySDK_Init(41);
    PlaySDK_RigisterDrawFun(0, noteHostDraw, 0x1234, nullptr);
    PlaySDK_SetGlobalFileEndCallBack(noteHostEnd);
    PlaySDK_SetGlobalAudioDataCallBack(hostAudio);
    PlaySDK_SetGlobalDecCallBack(noteHostDecode);
    auto *dc = reinterpret_cast<RVPLAY_DC>(quintptr(0xdc0));
    draw(port, dc, port);
    QCOMPARE(host.draws, 1);
    QCOMPARE(host.dc, static_cast<void *>(dc));
    QCOMPARE(host.user, 0x1234u);   // the host's value, not the library's
    QCOMPARE(host.hostId, 41);
    end(port, 0xbeef);
    QCOMPARE(host.ends, 1);
    // File end and audio user values make the full round trip through the library, unlike the draw
    // value, which the plug-in keeps and inserts itself.
    QCOMPARE(host.user, 0xbeefu);
    QCOMPARE(host.hostId, 41);
    const uint8_t samples[2] = {};
    QCOMPARE(audio(samples, 2, 0x77), 77);
    QCOMPARE(host.audio, 1);
    QCOMPARE(host.user, 0x77u);

    // A new host id and callback take effect with the next call.
    PlaySDK_Init(42);
    // The relay pointer fetched earlier stays in use: registering another host callback changes
    // only what it forwards to.
    PlaySDK_RigisterDrawFun(0, noteHostDraw, 0x99, nullptr);
    draw(port, dc, port);
    QCOMPARE(host.hostId, 42);
    QCOMPARE(host.user, 0x99u);
    const RVPLAY_FrameInfo frame{1, 2, 3, 7, 25};
    decode(port, nullptr, 0, &frame, 0, 0);
    QCOMPARE(host.hostId, 42);
    QCOMPARE(host.port, port);
}

void TestPlayPluginTranslations::relaysWithoutHostCallbackCallNothing()
{
    succeedAll({RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetIVSTrack,
                RVPLAY_ORD_SetFileEndCallBack, RVPLAY_ORD_OpenAudioRecord});
    QVERIFY(PlaySDK_OpenStream(port, 4096, 0, nullptr));
    const auto draw = relayOf<RVPLAY_DrawCallBack>(RVPLAY_ORD_RigisterDrawFun, 1);
    PlaySDK_SetFileEndCallBack(port, 1, nullptr);
    const auto end = relayOf<RVPLAY_FileEndCallBack>(RVPLAY_ORD_SetFileEndCallBack, 1);
    PlaySDK_OpenAudioRecord(16, 8000, 160, 0, 1, nullptr);
    const auto audio = relayOf<RVPLAY_AudioCallBack>(RVPLAY_ORD_OpenAudioRecord, 0);
    const auto decode = decodeRelay();
    QVERIFY(draw && end && audio && decode);
    // Set, then taken away again.
    PlaySDK_RigisterDrawFun(0, noteHostDraw, 1, nullptr);
    PlaySDK_SetGlobalDecCallBack(noteHostDecode);
    PlaySDK_SetGlobalFileEndCallBack(noteHostEnd);
    PlaySDK_SetGlobalAudioDataCallBack(hostAudio);
    PlaySDK_RigisterDrawFun(0, nullptr, 1, nullptr);
    PlaySDK_SetGlobalDecCallBack(nullptr);
    PlaySDK_SetGlobalFileEndCallBack(nullptr);
    PlaySDK_SetGlobalAudioDataCallBack(nullptr);
    const RVPLAY_FrameInfo frame{1, 2, 3, 7, 25};
    draw(port, nullptr, port);
    decode(port, nullptr, 0, &frame, 0, 0);
    end(port, 1);
    // Without a host callback the audio relay has to supply an answer itself, and that is 0.
    QCOMPARE(audio(nullptr, 0, 1), 0);
    // The counters only ever go up, so a sum of 0 proves that each of them is 0.
    QCOMPARE(host.draws + host.decodes + host.ends + host.audio, 0);
}

// Runs without a GUI application. That suffices because the window and device context values in
// these tests are plain numbers that are only compared.
QTEST_GUILESS_MAIN(TestPlayPluginTranslations)
#include "tst_playplugin_translations.moc"
