/*
 * Checks the LogicMessage blocks that the LogicRequest functions build: code, parameters,
 * fixed-width texts, attached memory and record descriptors, then the online check and wait flag
 * that belong to a code. Much of it is table-driven: a _data() function adds rows, and Qt Test
 * runs the function of the same name once for each. Nothing is posted here, so a test whose
 * message owns memory through data1 has to give it back with discardUnposted().
 * LogicBuffer::liveBlocks() is compared before and after to show that the memory was really freed.
 */
#include "core/DecoderSplit.h"
#include "core/LogicBuffer.h"
#include "core/LogicRequest.h"
#include "core/LogicText.h"

#include <QtTest>

#include <cstring>
#include <functional>

namespace {

// One row of fields_data(): a builder and the message it must produce. The rows fill it by
// position, so the order of the members is part of the table; swapping two integers here would
// still compile and shift the expected values.
struct RequestCase
{
    // Held as a function so that the message is built when fields() runs the row, not while the
    // table is filled.
    std::function<LogicMessage()> build;
    int32_t code = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
    int64_t param5 = 0;
    QByteArray text1;
    QByteArray text2;
    QByteArray text3;
};

// Takes the full width rather than stopping at the first zero, so stray bytes behind a terminator
// count as a difference and a text with zeros inside is compared whole.
QByteArray field(const char *bytes, size_t width)
{
    return QByteArray(bytes, int(width));
}

// Expects bytes to be no longer than width. "12" for a 256-byte field becomes two characters and
// 254 zeros.
QByteArray padded(const QByteArray &bytes, int width)
{
    QByteArray result = bytes;
    result.append(QByteArray(width - bytes.size(), '\0'));
    return result;
}

// The same device each time, with only the password varying, as that changes the layout of the
// second text. Rows for 401 and 402 both start from it, so a difference between their expected
// values comes from the builder.
LogicRequest::LoginRequest loginRequest(const QString &password)
{
    LogicRequest::LoginRequest request;
    request.addingMode = 1;
    request.port = 37777;
    request.manufacturer = 3;
    request.style = 2;
    request.option = 1;
    request.address = QStringLiteral("192.168.1.20");
    request.user = QStringLiteral("admin");
    request.password = password;
    request.deviceId = QStringLiteral("7");
    return request;
}

// Converts in the zone of the machine running the test, so the expected seconds agree with the
// builders' local times wherever it runs.
int64_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

} // namespace

// Lets the struct travel through QTest::addColumn() and QFETCH. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(RequestCase)

class LogicRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void textsAreCutAtCharacterBoundaries_data();
    void textsAreCutAtCharacterBoundaries();
    void splitCodes_data();
    void splitCodes();
    void splitBlockCarriesOnlyTheCode();
    void rectangleBlocks_data();
    void rectangleBlocks();
    void discardUnpostedFreesHandedOverBlocks();
    void playbackByTimeBuildsItsDescriptor();
    void descriptorsTravelByteForByte();
    void localTimes();
    void policy_data();
    void policy();
};

void LogicRequestTest::fields_data()
{
    QTest::addColumn<RequestCase>("row");
    using namespace LogicRequest;
    // The lambdas below capture these by value. They run after this function has returned, so
    // capturing by reference would leave them dangling.
    const QString id = QStringLiteral("12");
    const int64_t start = localSeconds(2020, 1, 2, 3, 4, 5);
    const int64_t end = localSeconds(2020, 1, 2, 23, 59, 59);

    // Callers count channels from 1 and the message from 0: channel 3 is sent as 2, here in
    // param2.
    QTest::newRow("201 channel 3 sends 2")
        << RequestCase{[=] { return startRealPlay(id, 3, 1, 4097); }, 201, 1, 2, 4097, 0, 0, "12", "", ""};
    QTest::newRow("203 channel 1 sends 0")
        << RequestCase{[=] { return stopRealPlay(id, 1, 0, 5); }, 203, 0, 0, 5, 0, 0, "12", "", ""};
    // Here the channel less one goes into param1 instead, as in the 207, 208 and 517 rows: channel
    // 2 gives 1, and channel 4 of the 207 row gives 3.
    QTest::newRow("206 path with native separators")
        << RequestCase{[=] { return startRecord(id, 2, 9, QStringLiteral("/data/video/录像"), 1); },
                       206, 1, 0, 9, 1, 0, "12", QStringLiteral("/data/video/录像").toUtf8(), ""};
    QTest::newRow("207") << RequestCase{[=] { return stopRecord(id, 4, 9); }, 207, 3, 0, 9, 0, 0, "12", "", ""};
    QTest::newRow("208") << RequestCase{[=] { return capturePicture(id, 2, 1, 9, QStringLiteral("/p")); },
                                        208, 1, 1, 9, 0, 0, "12", "/p", ""};
    QTest::newRow("517") << RequestCase{[=] { return capturePlaybackPicture(id, 2, 9, QStringLiteral("/p"), 1); },
                                        517, 1, 0, 9, 1, 0, "12", "/p", ""};
    // The user and the password share the second text, each ended by a zero: 5 + 1 + 0 + 1 = 7
    // bytes. The length is given because a QByteArray made from the bare literal would stop at the
    // first zero.
    QTest::newRow("401 empty password")
        << RequestCase{[] { return login(loginRequest(QString())); }, 401, 1, 37777, 3, 2, 1,
                       "192.168.1.20", QByteArray("admin\0\0", 7), "7"};
    // As a zero parts the two, a comma in the password is an ordinary character: 5 + 1 + 3 + 1 =
    // 10 bytes.
    QTest::newRow("401 password with a comma")
        << RequestCase{[] { return login(loginRequest(QStringLiteral("a,b"))); }, 401, 1, 37777, 3, 2, 1,
                       "192.168.1.20", QByteArray("admin\0a,b\0", 10), "7"};
    // The request still holds manufacturer 3; param3 must be 0 all the same.
    QTest::newRow("402 sends no manufacturer")
        << RequestCase{[] { return getDeviceInfo(loginRequest(QStringLiteral("pw"))); }, 402, 1, 37777, 0, 2, 1,
                       "192.168.1.20", QByteArray("admin\0pw\0", 9), "7"};
    // The device id is in the second text here, where the login rows have it in the third.
    QTest::newRow("403") << RequestCase{[] { return logoutDevice(1, 37777, QStringLiteral("10.0.0.1"), QStringLiteral("7")); },
                                        403, 1, 37777, 0, 0, 0, "10.0.0.1", "7", ""};
    QTest::newRow("413") << RequestCase{[=] { return devVerifyTime(id); }, 413, 0, 0, 0, 0, 0, "12", "", ""};
    QTest::newRow("414") << RequestCase{[] { return searchOnlineDevices(2); }, 414, 2, 0, 0, 0, 0, "", "", ""};
    // param1 packs two values, the first number in the upper 16 bits: (3 << 16) + 1 = 196609. The
    // times go out as seconds in param3 and param4, and the last argument, 2, arrives in param5 as
    // the flag 1.
    QTest::newRow("501 sub-stream flag")
        << RequestCase{[=] {
                           return searchRecord(id, 3, 1, 2, QStringLiteral("2020-01-02 03:04:05"),
                                               QStringLiteral("2020-01-02 23:59:59"), QStringLiteral("card"), 2);
                       },
                       501, (3 << 16) + 1, 1, int32_t(start), int32_t(end), 1, "12", "card", ""};
    QTest::newRow("501 flag zero")
        << RequestCase{[=] {
                           return searchRecord(id, 0, 1, 1, QStringLiteral("2020-01-02 03:04:05"),
                                               QStringLiteral("2020-01-02 23:59:59"), QString(), 0);
                       },
                       501, 1, 0, int32_t(start), int32_t(end), 0, "12", "", ""};
    // Empty times are sent as 0. Of the 300 digits 255 remain, which leaves the last byte of the
    // field for the terminator.
    QTest::newRow("501 card cut to 255 bytes")
        << RequestCase{[=] {
                           return searchRecord(id, 5, 1, 1, QString(), QString(), QString(300, QLatin1Char('9')), 0);
                       },
                       501, (5 << 16) + 1, 0, 0, 0, 0, "12", QByteArray(255, '9'), ""};
    QTest::newRow("502") << RequestCase{[=] { return stopPlayback(id, 2, 0); }, 502, 1, 0, 0, 0, 0, "12", "", ""};
    QTest::newRow("504") << RequestCase{[=] { return pausePlayback(id, 2, 9, 0); }, 504, 1, 0, 9, 0, 0, "12", "", ""};
    QTest::newRow("505") << RequestCase{[=] { return controlPlayback(id, 2, 9, 1); }, 505, 1, 0, 9, 1, 0, "12", "", ""};
    QTest::newRow("506") << RequestCase{[=] { return synchPlayback(id, 2, 9, 1000); }, 506, 1, 0, 9, 1000, 0, "12", "", ""};
    QTest::newRow("508") << RequestCase{[=] { return saveRecordAs(id, 9, 0); }, 508, 0, 0, 9, 0, 0, "12", "", ""};
    QTest::newRow("509") << RequestCase{[] { return stopSaveRecordAs(9); }, 509, 0, 0, 9, 0, 0, "", "", ""};
    QTest::newRow("601") << RequestCase{[=] { return ptzControl(id, 2, 3, 4, 1); }, 601, 3, 1, 4, 1, 0, "12", "", ""};
    QTest::newRow("602") << RequestCase{[=] { return ptzLensControl(id, 2, 1, 3, 5, 1); }, 602, 1, 1, 3, 5, 1, "12", "", ""};
    QTest::newRow("603") << RequestCase{[=] { return presetControl(id, 2, 22, QStringLiteral("Gate"), 17); },
                                        603, 22, 1, 17, 0, 0, "12", "Gate", ""};
    QTest::newRow("607") << RequestCase{[=] { return ptz3DPosition(id, 2, 5, 100, 200); }, 607, 5, 1, 100, 200, 0, "12", "", ""};
    QTest::newRow("701") << RequestCase{[=] { return startTalk(id, 2, 1); }, 701, 1, 1, 0, 0, 0, "12", "", ""};
    QTest::newRow("702") << RequestCase{[=] { return stopTalk(id, 2); }, 702, 0, 1, 0, 0, 0, "12", "", ""};
    // Outputs are counted from 1 by the caller as well, so output 1 becomes 0, in param1 this
    // time.
    QTest::newRow("802 output 1 sends 0")
        << RequestCase{[=] { return setAlarmOutput(id, 1, 1); }, 802, 0, 1, 0, 0, 0, "12", "", ""};
    QTest::newRow("901") << RequestCase{[] { return initFaceLibrary(QStringLiteral("config.txt")); },
                                        901, 0, 0, 0, 0, 0, "", "", "config.txt"};
    // The call takes no arguments; 1 and 100 are fixed by the builder.
    QTest::newRow("902") << RequestCase{[] { return resetFaceLibrary(); }, 902, 1, 100, 0, 0, 0, "", "", ""};
    // Both decoder queries use code 1001 and differ in param1, 3 or 4. The decoder's number is
    // written as text, and the 1 passed after it arrives unchanged, not lowered by one as channels
    // are.
    QTest::newRow("1001 sub-type 3") << RequestCase{[] { return getDecoderInfo(42, 1, 0); }, 1001, 3, 0, 1, 0, 0, "42", "", ""};
    QTest::newRow("1001 sub-type 4") << RequestCase{[] { return getDecoderConfig(42, 1, 5); }, 1001, 4, 0, 1, 5, 0, "42", "", ""};
    // Stopping everything is the same request as stopping one window, with -1 in both param3 and
    // param4 in place of 1 and 3.
    QTest::newRow("1003 stop all") << RequestCase{[] { return decodeStopAll(42); }, 1003, 7, 0, -1, -1, 0, "42", "", ""};
    QTest::newRow("1003 stop one") << RequestCase{[] { return decodeStopPlay(42, 1, 3); }, 1003, 7, 0, 1, 3, 0, "42", "", ""};
}

void LogicRequestTest::fields()
{
    QFETCH(RequestCase, row);
    const LogicMessage block = row.build();
    QCOMPARE(block.code, row.code);
    QCOMPARE(block.reserved, 0);
    QCOMPARE(block.param1, row.param1);
    QCOMPARE(block.param2, row.param2);
    QCOMPARE(block.param3, row.param3);
    QCOMPARE(block.param4, row.param4);
    QCOMPARE(block.param5, row.param5);
    QCOMPARE(block.count, 0);
    QCOMPARE(block.param6, 0);
    // No builder in this table may attach memory, which is why the test ends without
    // discardUnposted(). A request that carries a block needs a test of its own that frees it.
    QVERIFY(!block.data1 && !block.data2 && !block.data3);
    QCOMPARE(field(block.text1, sizeof block.text1), padded(row.text1, sizeof block.text1));
    QCOMPARE(field(block.text2, sizeof block.text2), padded(row.text2, sizeof block.text2));
    QCOMPARE(field(block.text3, sizeof block.text3), padded(row.text3, sizeof block.text3));
}

void LogicRequestTest::textsAreCutAtCharacterBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedBytes");

    // A 256-byte field has room for 255 bytes of text and a terminator. A character that would
    // only partly fit is dropped whole, so the expected length can be below 255.
    QTest::newRow("ascii fits") << QString(255, QLatin1Char('a')) << 255;
    QTest::newRow("ascii one too long") << QString(256, QLatin1Char('a')) << 255;
    // 200 characters make 400 bytes; 127 of them take 254, and half of the next would be the 255th
    // byte.
    QTest::newRow("two-byte characters") << QString(200, QChar(0x00E9)) << 254;
    // The leading byte moves the boundaries: 1 + 84 * 3 = 253, and one more character would need
    // 256.
    QTest::newRow("three-byte characters after one byte")
        << QStringLiteral("a") + QString(100, QChar(0x89C6)) << 253;
    // 63 * 4 = 252 bytes fit; the 64th character would fill the field and leave no room for the
    // terminator.
    QTest::newRow("four-byte characters")
        << QString::fromUtf8("\xF0\x9F\x93\xB7").repeated(70) << 252;
    // Three characters of three bytes, a space and a digit: 9 + 1 + 1 = 11, so nothing is cut.
    QTest::newRow("short text kept") << QStringLiteral("摄像机 1") << 11;
}

void LogicRequestTest::textsAreCutAtCharacterBoundaries()
{
    QFETCH(QString, text);
    QFETCH(int, expectedBytes);

    // A device id and a preset name share the rule; both land in 256-byte fields.
    const LogicMessage byId = LogicRequest::startRealPlay(text, 1, 0, 1);
    const LogicMessage byName = LogicRequest::presetControl(QStringLiteral("1"), 1, 22, text, 1);
    for (const char *written : {byId.text1, byName.text2}) {
        // The bound keeps the count inside the field: with no terminator it gives 256, which
        // matches no row, instead of reading on.
        QCOMPARE(int(strnlen(written, 256)), expectedBytes);
        const QString decoded = LogicText::read(written, 256);
        QVERIFY2(!decoded.contains(QChar::ReplacementCharacter), "the cut split a character");
        // Together with the length above, this shows that only the end was lost and nothing was
        // replaced on the way.
        QVERIFY(text.startsWith(decoded));
    }
}

void LogicRequestTest::splitCodes_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("code");

    QTest::newRow("1") << 1 << 1;
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("6") << 6 << 3;
    QTest::newRow("8") << 8 << 5;
    QTest::newRow("9") << 9 << 6;
    QTest::newRow("16") << 16 << 10;
    QTest::newRow("25") << 25 << 12;
    QTest::newRow("36") << 36 << 13;
    // Counts without a layout of their own take the next larger one, so that no requested window
    // is left out. The ends are clamped: 0 gives the single window and 64 the largest layout, 36.
    QTest::newRow("0 shows one") << 0 << 1;
    QTest::newRow("2 rounds up to 4") << 2 << 2;
    QTest::newRow("7 rounds up to 8") << 7 << 5;
    QTest::newRow("12 rounds up to 16") << 12 << 10;
    QTest::newRow("30 rounds up to 36") << 30 << 13;
    QTest::newRow("64 stays at 36") << 64 << 13;
}

void LogicRequestTest::splitCodes()
{
    QFETCH(int, windows);
    QFETCH(int, code);

    QCOMPARE(DecoderSplit::codeForWindows(windows), code);
    // The way back must offer at least the windows asked for, within 1 to 36: 7 windows give code
    // 5, which must stand for 7 or more, while 64 is held to 36.
    QVERIFY(DecoderSplit::windowsForCode(code) >= qMin(qMax(windows, 1), 36));

    LogicMessage block = LogicRequest::setDecoderSplit(42, 1, windows);
    QCOMPARE(block.code, int32_t(CMD_DECODER_SPLIT));
    QVERIFY(block.data1);
    int32_t sent = 0;
    // data1 is an untyped pointer, so the code is copied out rather than read through a cast.
    memcpy(&sent, block.data1, sizeof sent);
    QCOMPARE(sent, code);
    LogicRequest::discardUnposted(block);
}

void LogicRequestTest::splitBlockCarriesOnlyTheCode()
{
    LogicMessage block = LogicRequest::setDecoderSplit(42, 1, 16);
    QCOMPARE(block.param3, 1);
    QCOMPARE(LogicText::read(block.text1), QStringLiteral("42"));
    const auto *bytes = static_cast<const unsigned char *>(block.data1);
    // The code for 16 windows is 10. Finding it in the first byte relies on a little-endian
    // machine; the loop then starts at 4, behind the four bytes of the code.
    QCOMPARE(int(bytes[0]), 10);
    for (int i = 4; i < SPLIT_BLOCK_SIZE; ++i)
        QCOMPARE(int(bytes[i]), 0);
    LogicRequest::discardUnposted(block);
}

void LogicRequestTest::rectangleBlocks_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<int>("code");

    // Two choices select the code: opening or only moving the rectangle, and live or playback.
    // Each of the four combinations has its own.
    QTest::newRow("219 live open") << true << false << 219;
    QTest::newRow("515 playback open") << true << true << 515;
    QTest::newRow("218 live rectangle") << false << false << 218;
    QTest::newRow("514 playback rectangle") << false << true << 514;
}

void LogicRequestTest::rectangleBlocks()
{
    QFETCH(bool, open);
    QFETCH(bool, playback);
    QFETCH(int, code);

    // Only the difference to this count matters, so blocks alive for other reasons don't disturb
    // the test.
    const int before = LogicBuffer::liveBlocks();
    const LogicRequest::Rectangle rectangle = {300, 200, 10, 20};
    LogicMessage block = open
        ? LogicRequest::openMagnify(QStringLiteral("12"), 1, 1, 5, 6, rectangle, playback)
        : LogicRequest::setMagnifyRect(QStringLiteral("12"), 1, 2, 5, 6, rectangle, playback);
    QCOMPARE(block.code, code);
    QCOMPARE(block.param3, 5);
    QCOMPARE(block.param4, 6);
    QVERIFY(block.data1);
    // The rectangle is a local array of the caller, so the message must carry a copy: another
    // address, the same bytes, and one more live block.
    QVERIFY(block.data1 != static_cast<const void *>(rectangle));
    QCOMPARE(memcmp(block.data1, rectangle, RECT_BLOCK_SIZE), 0);
    QCOMPARE(LogicBuffer::liveBlocks(), before + 1);
    LogicRequest::discardUnposted(block);
    // discardUnposted() also clears the pointer in the caller's message, so the freed block can't
    // be reached through it again.
    QVERIFY(!block.data1);
    QCOMPARE(LogicBuffer::liveBlocks(), before);
}

void LogicRequestTest::discardUnpostedFreesHandedOverBlocks()
{
    const int before = LogicBuffer::liveBlocks();
    // The caller allocates, and the builder's message takes the block over: from here on
    // discardUnposted() frees it, not the caller. Both blocks count as live until then.
    LogicMessage setWindow = LogicRequest::decodeSetWindow(LogicBuffer::allocate(DECODER_WINDOW_BLOCK_SIZE), 42, 1, 3);
    LogicMessage startPlay = LogicRequest::decodeStartPlay(LogicBuffer::allocate(DECODER_BLOCK_SIZE), 42);
    QCOMPARE(setWindow.param1, 5);
    QCOMPARE(startPlay.param1, 6);
    QCOMPARE(LogicBuffer::liveBlocks(), before + 2);
    LogicRequest::discardUnposted(setWindow);
    LogicRequest::discardUnposted(startPlay);
    QCOMPARE(LogicBuffer::liveBlocks(), before);

    // The caller's face feature is never the request's to free.
    int feature[4] = {1, 2, 3, 4};
    // Here data1 points straight at the caller's array, which is on the stack and must not be
    // freed. discardUnposted() has to tell this message from the two above, and it leaves the
    // pointer as it was.
    LogicMessage match = LogicRequest::matchFaceFeature(7, feature, 1, 0);
    LogicRequest::discardUnposted(match);
    QCOMPARE(match.data1, static_cast<void *>(feature));
    QCOMPARE(match.param4, 1);
}

void LogicRequestTest::playbackByTimeBuildsItsDescriptor()
{
    // There is no record to start from, so the builder makes the descriptor itself from the
    // channel and the two times. Channel 3 appears as 2 both in param1 and in the descriptor's
    // first word.
    const LogicMessage block = LogicRequest::startPlaybackByTime(
        QStringLiteral("12"), 3, 9, QStringLiteral("2021-06-01 08:00:00"), QStringLiteral("2021-06-01 09:30:00"));
    QCOMPARE(block.code, int32_t(CMD_START_PLAYBACK));
    QCOMPARE(block.param1, 2);
    QCOMPARE(block.param3, 9);
    QCOMPARE(block.param4, 0);
    RecordAttribute sent;
    // The third text serves as plain storage here: the descriptor is binary and may contain zeros,
    // so it is copied by size and not read as a string.
    memcpy(sent.bytes, block.text3, sizeof sent.bytes);
    QCOMPARE(sent.word(0), 2);
    QCOMPARE(sent.word(1), 1);
    QCOMPARE(sent.word(2), 1);
    QCOMPARE(sent.startTime(), localSeconds(2021, 6, 1, 8, 0, 0));
    QCOMPARE(sent.endTime(), localSeconds(2021, 6, 1, 9, 30, 0));
    QCOMPARE(sent.size(), 0);
    // Whatever follows the descriptor in the field must be zero, not leftover memory.
    for (size_t i = RECORD_ATTRIBUTE_SIZE; i < sizeof block.text3; ++i)
        QCOMPARE(int(block.text3[i]), 0);
}

void LogicRequestTest::descriptorsTravelByteForByte()
{
    RecordAttribute descriptor;
    // Neighbouring bytes differ (1, 8, 15, ...), so a copy that is shifted or has bytes swapped
    // would not compare equal.
    for (int i = 0; i < RECORD_ATTRIBUTE_SIZE; ++i)
        descriptor.bytes[i] = static_cast<unsigned char>(i * 7 + 1);

    const LogicMessage play = LogicRequest::startPlayback(QStringLiteral("12"), 1, 9, descriptor, 1);
    const LogicMessage download =
        LogicRequest::downloadRecord(QStringLiteral("12"), 4, descriptor, QStringLiteral("/downloads/a"));
    // Built from the same channel and descriptor as the download. Both send channel 4 as 3 in
    // param2 and must carry the same descriptor bytes.
    const LogicMessage stop = LogicRequest::stopDownloadRecord(QStringLiteral("12"), 4, descriptor);
    QCOMPARE(download.code, int32_t(CMD_DOWNLOAD_RECORD));
    QCOMPARE(download.param2, 3);
    QCOMPARE(LogicText::read(download.text2), QStringLiteral("/downloads/a"));
    QCOMPARE(stop.code, int32_t(CMD_STOP_DOWNLOAD));
    QCOMPARE(stop.param2, 3);
    for (const LogicMessage *block : {&play, &download, &stop})
        QCOMPARE(memcmp(block->text3, descriptor.bytes, RECORD_ATTRIBUTE_SIZE), 0);
}

void LogicRequestTest::localTimes()
{
    bool ok = false;
    // 2020 is a leap year, so 29 February is valid and 30 February is not.
    QCOMPARE(LogicRequest::localTimeToSeconds(QStringLiteral("2020-02-29 12:00:01"), &ok),
             localSeconds(2020, 2, 29, 12, 0, 1));
    QVERIFY(ok);
    // 0 is also a valid number of seconds, so only ok tells a failure from a real time. It is
    // still true from the call before, which shows that the function clears it itself.
    QCOMPARE(LogicRequest::localTimeToSeconds(QStringLiteral("2020-02-30 12:00:01"), &ok), int64_t(0));
    QVERIFY(!ok);
    QCOMPARE(LogicRequest::localTimeToSeconds(QStringLiteral("yesterday"), &ok), int64_t(0));
    QVERIFY(!ok);
}

void LogicRequestTest::policy_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("online");
    // waitFlag() is asked twice for each code, with the caller's wish 0 and then 1. Results 0 and
    // 0 mean the code never waits, 1 and 1 that it waits whatever the caller wants, and 0 and 1
    // that the caller decides.
    QTest::addColumn<int>("waitWithCallerZero");
    QTest::addColumn<int>("waitWithCallerOne");

    const QList<int> onlineNoWait = {201, 208, 503, 506, 517, 701};
    const QList<int> onlineCaller = {206, 218, 219, 514, 515, 505};
    const QList<int> plainNoWait = {401, 402, 403, 413, 414, 501, 508, 509, 510, 601, 602, 603,
                                    607, 702, 802, 901, 902, 903, 905, 1001, 1002, 1003};
    for (int code : onlineNoWait)
        QTest::addRow("%d online, no wait", code) << code << true << 0 << 0;
    for (int code : onlineCaller)
        QTest::addRow("%d online, caller's wait", code) << code << true << 0 << 1;
    for (int code : plainNoWait)
        QTest::addRow("%d no check, no wait", code) << code << false << 0 << 0;
    // The rows from here on fit none of the lists: 203, 502 and 511 wait without an online check,
    // 504 has both, and 207 leaves the wait to the caller but is not checked.
    QTest::newRow("203 waits even offline") << 203 << false << 1 << 1;
    QTest::newRow("502 waits") << 502 << false << 1 << 1;
    QTest::newRow("511 waits") << 511 << false << 1 << 1;
    QTest::newRow("504 online and waits") << 504 << true << 1 << 1;
    QTest::newRow("207 caller's wait") << 207 << false << 0 << 1;
}

void LogicRequestTest::policy()
{
    QFETCH(int, code);
    QFETCH(bool, online);
    QFETCH(int, waitWithCallerZero);
    QFETCH(int, waitWithCallerOne);

    QCOMPARE(LogicRequest::policyFor(code).onlineCheck, online);
    QCOMPARE(LogicRequest::waitFlag(code, 0), waitWithCallerZero);
    QCOMPARE(LogicRequest::waitFlag(code, 1), waitWithCallerOne);
}

// Makes a main() with a QCoreApplication, so the test needs no display. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LogicRequestTest)
#include "tst_logic_request.moc"
