/*
 * Builds the message blocks for the logic library and holds the table that says how each code is
 * to be posted. A builder starts from cleared, directly or through deviceBlock, decoderBlock or
 * loginBlock, then fills numeric fields, texts and sometimes a heap block on data1. Several
 * builders reuse a sibling and change only the code or one field, so a change to the sibling's
 * layout reaches both. Field positions differ by code: the channel sits in param1 for some
 * requests and in param2 for others. A caller looks up policyFor or waitFlag before posting, and
 * hands a block it does not post to discardUnposted.
 */
#include "core/LogicRequest.h"

#include "core/DecoderSplit.h"
#include "core/LogicBuffer.h"
#include "core/LogicText.h"

#include <QDateTime>
#include <QDir>

#include <cstring>

namespace LogicRequest {

namespace {

// Subtracts in unsigned arithmetic because signed overflow is undefined for the lowest int.
// Channel 1 becomes 0, and 0 becomes -1.
int32_t minusOne(int channel)
{
    return int32_t(uint32_t(channel) - 1u);
}

// On Windows this turns "C:/rec/a.avi" into "C:\rec\a.avi"; where the separator is already a slash
// the text is unchanged.
QByteArray pathBytes(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

// Decoder requests carry their id as decimal digits in text1, the field where device requests
// carry the device id: 12 is sent as "12".
QByteArray decoderIdText(int decoderId)
{
    return QByteArray::number(decoderId);
}

void putDescriptor(LogicMessage &block, const RecordAttribute &descriptor)
{
    // The descriptor is raw bytes that may contain zeros, so it is copied with memcpy and not as
    // text. The check stops the build if the descriptor ever outgrows the field, which would
    // otherwise overwrite what follows.
    static_assert(sizeof block.text3 >= sizeof descriptor.bytes, "descriptor fits text3");
    memcpy(block.text3, descriptor.bytes, sizeof descriptor.bytes);
}

// Copies the caller's rectangle to the heap so that it outlives the builder call. RECT_BLOCK_SIZE
// bytes are read from the four int32 values, so that constant must not exceed 16. Null when the
// allocation fails, and the request is then returned with an empty data1.
void *rectangleBlock(const Rectangle &rectangle)
{
    void *block = LogicBuffer::allocate(RECT_BLOCK_SIZE);
    if (block)
        memcpy(block, rectangle, RECT_BLOCK_SIZE);
    return block;
}

// text2 of a login: the user's bytes, a NUL, the password's bytes, a NUL. A user name
// is cut so that it leaves room for its NUL and the password's; the password gets
// what remains.
void putCredentials(LogicMessage &block, const QString &user, const QString &password)
{
    const int width = int(sizeof block.text2);
    const QByteArray userBytes = user.toUtf8();
    // The user gets one byte less than the field, which keeps a byte back for the password's NUL.
    // For "admin" userLength is 5, so byte 5 is its NUL and the password starts at offset 6 with
    // the field's width minus 6 bytes to use.
    const int userLength = LogicText::write(block.text2, size_t(width - 1), userBytes);
    LogicText::write(block.text2 + userLength + 1, size_t(width - userLength - 1), password.toUtf8());
}

// Login and device info share this layout and differ in the code and in param3. The device id goes
// to text3 here because text1 holds the address and text2 the credentials.
LogicMessage loginBlock(int32_t code, const LoginRequest &request, int manufacturer)
{
    LogicMessage block = cleared(code);
    block.param1 = request.addingMode;
    block.param2 = request.port;
    block.param3 = manufacturer;
    block.param4 = request.style;
    block.param5 = request.option;
    LogicText::write(block.text1, request.address);
    putCredentials(block, request.user, request.password);
    LogicText::write(block.text3, request.deviceId);
    return block;
}

// Most device requests: channel-1 in one field, the device id in text1.
LogicMessage deviceBlock(int32_t code, const QString &deviceId)
{
    // Only the id is written here; each builder puts the channel into the field its own code uses.
    LogicMessage block = cleared(code);
    LogicText::write(block.text1, deviceId);
    return block;
}

// subType in param1 selects the operation under the one code CMD_DECODER_PLAY: 5 and 6 come with a
// block on data1, 7 without. discardUnposted relies on those numbers, so a new subtype that
// carries a block must be added there too.
LogicMessage decoderBlock(int decoderId, int subType, int param3, int param4)
{
    LogicMessage block = cleared(CMD_DECODER_PLAY);
    block.param1 = subType;
    block.param3 = param3;
    block.param4 = param4;
    LogicText::write(block.text1, decoderIdText(decoderId));
    return block;
}

// Unreadable text gives 0, the same value as the start of 1970, and no error is reported from
// here.
int32_t secondsField(const QString &text)
{
    // The field is 32 bits wide; times past 2038 do not fit it.
    return int32_t(localTimeToSeconds(text));
}

} // namespace

// The first value asks for the online check, the second sets the wait. A new code falls to the
// default, with neither, until it is listed here.
Policy policyFor(int32_t code)
{
    switch (code) {
    case CMD_START_REAL_PLAY:
    case CMD_CAPTURE:
    case CMD_START_PLAYBACK:
    case CMD_SYNCH_PLAYBACK:
    case CMD_CAPTURE_PLAYBACK:
    case CMD_START_TALK:
        return {true, Wait::No};
    case CMD_START_RECORD:
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
    case CMD_PLAYBACK_CONTROL:
        return {true, Wait::CallerChooses};
    case CMD_PAUSE_PLAYBACK:
        return {true, Wait::Yes};
    // These stops skip the online check, so they are posted even when the device has gone offline.
    case CMD_STOP_REAL_PLAY:
    case CMD_STOP_PLAYBACK:
    case CMD_STOP_DOWNLOAD:
        return {false, Wait::Yes};
    case CMD_STOP_RECORD:
        return {false, Wait::CallerChooses};
    default:
        return {false, Wait::No};
    }
}

int waitFlag(int32_t code, int callerWait)
{
    switch (policyFor(code).wait) {
    case Wait::No:
        return 0;
    case Wait::Yes:
        return 1;
    case Wait::CallerChooses:
        // callerWait is used for these codes alone; for the others the caller's value is ignored.
        return callerWait;
    }
    // Reached only if wait holds a value outside the enumeration; it also gives every path a
    // return.
    return 0;
}

LogicMessage cleared(int32_t code)
{
    LogicMessage block;
    // Clears padding and unused text as well as the fields, so a builder needs to set only what
    // its code uses and no leftover stack bytes reach the library. The code must be set after
    // this.
    memset(&block, 0, sizeof block);
    block.code = code;
    return block;
}

// ok is what tells an unreadable text from a true 0. "2024-02-30 10:00:00" has no such day, so it
// returns 0 with ok false, while the first second of 1970 in a UTC zone returns 0 with ok true.
int64_t localTimeToSeconds(const QString &text, bool *ok)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The text carries no zone, so the result depends on the time zone of the machine that runs
    // this.
    time.setTimeSpec(Qt::LocalTime);
    if (ok)
        *ok = time.isValid();
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

// Decides by code, and for decoder play by subtype, whether data1 belongs to the request. Codes
// that reach the default are left alone, which matters for the face requests: their feature block
// is still the caller's. A new builder that allocates data1 needs its code added here, or unposted
// requests leak.
void discardUnposted(LogicMessage &request)
{
    switch (request.code) {
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
    case CMD_DECODER_SPLIT:
        break;
    case CMD_DECODER_PLAY:
        // Subtypes 5 and 6 are built by decodeSetWindow and decodeStartPlay, which take over a
        // block; the stops use 7 and hang nothing on data1.
        if (request.param1 == 5 || request.param1 == 6)
            break;
        return;
    default:
        return;
    }
    LogicBuffer::release(request.data1);
    // Clears the pointer in this block only. Any copy of the message made earlier still holds the
    // freed address.
    request.data1 = nullptr;
}

LogicMessage login(const LoginRequest &request)
{
    return loginBlock(CMD_LOGIN, request, request.manufacturer);
}

LogicMessage getDeviceInfo(const LoginRequest &request)
{
    // Passes 0 for the manufacturer, so request.manufacturer is not used for this code.
    return loginBlock(CMD_GET_DEVICE_INFO, request, 0);
}

// The address takes text1 and the device id moves to text2, unlike the requests made by
// deviceBlock.
LogicMessage logoutDevice(int style, int port, const QString &address, const QString &deviceId)
{
    LogicMessage block = cleared(CMD_LOGOUT);
    block.param1 = style;
    block.param2 = port;
    LogicText::write(block.text1, address);
    LogicText::write(block.text2, deviceId);
    return block;
}

LogicMessage devVerifyTime(const QString &deviceId)
{
    return deviceBlock(CMD_SYNC_TIME, deviceId);
}

LogicMessage searchOnlineDevices(int sequence)
{
    LogicMessage block = cleared(CMD_SEARCH_DEVICES);
    block.param1 = sequence;
    return block;
}

LogicMessage startRealPlay(const QString &deviceId, int channel, int stream, int window)
{
    LogicMessage block = deviceBlock(CMD_START_REAL_PLAY, deviceId);
    block.param1 = stream;
    block.param2 = minusOne(channel);
    block.param3 = window;
    return block;
}

LogicMessage stopRealPlay(const QString &deviceId, int channel, int stream, int window)
{
    // Reuses the start layout so that a stop with the same arguments names the same stream,
    // channel and window. The changed code also changes the policy: no online check, but a wait.
    LogicMessage block = startRealPlay(deviceId, channel, stream, window);
    block.code = CMD_STOP_REAL_PLAY;
    return block;
}

// The channel is in param1 and param2 stays 0, whereas startRealPlay puts the channel in param2.
LogicMessage startRecord(const QString &deviceId, int channel, int window, const QString &filePath, int value)
{
    LogicMessage block = deviceBlock(CMD_START_RECORD, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    block.param4 = value;
    LogicText::write(block.text2, pathBytes(filePath));
    return block;
}

LogicMessage stopRecord(const QString &deviceId, int channel, int window)
{
    LogicMessage block = deviceBlock(CMD_STOP_RECORD, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    return block;
}

LogicMessage capturePicture(const QString &deviceId, int channel, int stream, int window,
                            const QString &picturePath)
{
    LogicMessage block = deviceBlock(CMD_CAPTURE, deviceId);
    block.param1 = minusOne(channel);
    block.param2 = stream;
    block.param3 = window;
    LogicText::write(block.text2, pathBytes(picturePath));
    return block;
}

// The stream travels in param4 here, but in param2 for capturePicture.
LogicMessage capturePlaybackPicture(const QString &deviceId, int channel, int window,
                                    const QString &picturePath, int stream)
{
    LogicMessage block = deviceBlock(CMD_CAPTURE_PLAYBACK, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    block.param4 = stream;
    LogicText::write(block.text2, pathBytes(picturePath));
    return block;
}

LogicMessage openMagnify(const QString &deviceId, int stream, int open, int videoWindow, int magnifierWindow,
                         const Rectangle &rectangle, bool playback)
{
    LogicMessage block = deviceBlock(playback ? CMD_MAGNIFY_OPEN_PLAYBACK : CMD_MAGNIFY_OPEN, deviceId);
    block.param1 = stream;
    block.param2 = open;
    block.param3 = videoWindow;
    block.param4 = magnifierWindow;
    // From here the request owns the rectangle copy; it must be posted or go through
    // discardUnposted.
    block.data1 = rectangleBlock(rectangle);
    return block;
}

LogicMessage setMagnifyRect(const QString &deviceId, int param1, int param2, int param3, int param4,
                            const Rectangle &rectangle, bool playback)
{
    LogicMessage block = deviceBlock(playback ? CMD_MAGNIFY_RECT_PLAYBACK : CMD_MAGNIFY_RECT, deviceId);
    block.param1 = param1;
    block.param2 = param2;
    block.param3 = param3;
    block.param4 = param4;
    block.data1 = rectangleBlock(rectangle);
    return block;
}

LogicMessage searchRecord(const QString &deviceId, int recordClass, int subType, int channel,
                          const QString &start, const QString &end, const QString &cardText, int flag)
{
    LogicMessage block = deviceBlock(CMD_SEARCH_RECORD, deviceId);
    // Packs two numbers into one field, the class in the upper 16 bits: class 1 with subtype 2
    // gives 65536 + 2 = 65538. subType must stay within 0 to 65535, or it changes the upper half.
    // The unsigned types keep the shift defined for large classes.
    block.param1 = int32_t((uint32_t(recordClass) << 16) + uint32_t(subType));
    block.param2 = minusOne(channel);
    block.param3 = secondsField(start);
    block.param4 = secondsField(end);
    // Reduces the flag to 0 or 1; a negative flag counts as 0.
    block.param5 = flag > 0 ? 1 : 0;
    LogicText::write(block.text2, cardText);
    return block;
}

LogicMessage startPlayback(const QString &deviceId, int channel, int window, const RecordAttribute &descriptor,
                           int value)
{
    LogicMessage block = deviceBlock(CMD_START_PLAYBACK, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    block.param4 = value;
    putDescriptor(block, descriptor);
    return block;
}

// Makes a descriptor from the two times and sends it as an ordinary startPlayback with value 0, so
// both ways of starting share one code and layout. The times go into the range as 64-bit seconds,
// not through secondsField. Unreadable text becomes 0 without an error, so check the texts
// beforehand.
LogicMessage startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                                 const QString &end)
{
    const RecordAttribute range =
        RecordAttribute::forRange(localTimeToSeconds(start), localTimeToSeconds(end), false);
    return startPlayback(deviceId, channel, window, range, 0);
}

LogicMessage stopPlayback(const QString &deviceId, int channel, int window)
{
    LogicMessage block = deviceBlock(CMD_STOP_PLAYBACK, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    return block;
}

LogicMessage pausePlayback(const QString &deviceId, int channel, int window, int value)
{
    LogicMessage block = deviceBlock(CMD_PAUSE_PLAYBACK, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = window;
    block.param4 = value;
    return block;
}

LogicMessage controlPlayback(const QString &deviceId, int channel, int param3, int param4)
{
    LogicMessage block = deviceBlock(CMD_PLAYBACK_CONTROL, deviceId);
    block.param1 = minusOne(channel);
    block.param3 = param3;
    block.param4 = param4;
    return block;
}

// Same fields as controlPlayback, but the new code has its own policy: it never waits, while
// controlPlayback leaves the wait to the caller.
LogicMessage synchPlayback(const QString &deviceId, int channel, int param3, int param4)
{
    LogicMessage block = controlPlayback(deviceId, channel, param3, param4);
    block.code = CMD_SYNCH_PLAYBACK;
    return block;
}

LogicMessage saveRecordAs(const QString &deviceId, int param3, int param4)
{
    LogicMessage block = deviceBlock(CMD_SAVE_RECORD_AS, deviceId);
    block.param3 = param3;
    block.param4 = param4;
    return block;
}

// Carries no device id; the key in param3, the field saveRecordAs also fills, is all that
// identifies the job.
LogicMessage stopSaveRecordAs(int key)
{
    LogicMessage block = cleared(CMD_STOP_SAVE_RECORD_AS);
    block.param3 = key;
    return block;
}

// Built from the stop request, so start and stop name the recording with the same device, channel
// and descriptor. The target path in text2 is the one addition.
LogicMessage downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                            const QString &targetPath)
{
    LogicMessage block = stopDownloadRecord(deviceId, channel, descriptor);
    block.code = CMD_DOWNLOAD_RECORD;
    LogicText::write(block.text2, pathBytes(targetPath));
    return block;
}

LogicMessage stopDownloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor)
{
    LogicMessage block = deviceBlock(CMD_STOP_DOWNLOAD, deviceId);
    block.param2 = minusOne(channel);
    putDescriptor(block, descriptor);
    return block;
}

LogicMessage ptzControl(const QString &deviceId, int channel, int direction, int speed, int start)
{
    LogicMessage block = deviceBlock(CMD_PTZ, deviceId);
    block.param1 = direction;
    block.param2 = minusOne(channel);
    block.param3 = speed;
    block.param4 = start;
    return block;
}

// The lens group takes param3, which moves speed and start one field further than in ptzControl.
LogicMessage ptzLensControl(const QString &deviceId, int channel, int plusOrMinus, int lensGroup, int speed,
                            int start)
{
    LogicMessage block = deviceBlock(CMD_PTZ_LENS, deviceId);
    block.param1 = plusOrMinus;
    block.param2 = minusOne(channel);
    block.param3 = lensGroup;
    block.param4 = speed;
    block.param5 = start;
    return block;
}

LogicMessage presetControl(const QString &deviceId, int channel, int command, const QString &presetName,
                           int presetNumber)
{
    LogicMessage block = deviceBlock(CMD_PRESET, deviceId);
    block.param1 = command;
    block.param2 = minusOne(channel);
    block.param3 = presetNumber;
    LogicText::write(block.text2, presetName);
    return block;
}

LogicMessage ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4)
{
    LogicMessage block = deviceBlock(CMD_PTZ_3D, deviceId);
    block.param1 = param1;
    block.param2 = minusOne(channel);
    block.param3 = param3;
    block.param4 = param4;
    return block;
}

LogicMessage startTalk(const QString &deviceId, int channel, int param1)
{
    LogicMessage block = deviceBlock(CMD_START_TALK, deviceId);
    block.param1 = param1;
    block.param2 = minusOne(channel);
    return block;
}

LogicMessage stopTalk(const QString &deviceId, int channel)
{
    LogicMessage block = deviceBlock(CMD_STOP_TALK, deviceId);
    block.param2 = minusOne(channel);
    return block;
}

// Outputs are counted from 1 like channels, so output 1 travels as 0.
LogicMessage setAlarmOutput(const QString &deviceId, int output, int value)
{
    LogicMessage block = deviceBlock(CMD_ALARM_OUTPUT, deviceId);
    block.param1 = minusOne(output);
    block.param2 = value;
    return block;
}

// The path goes to text3, not to text2 as in the record and capture requests.
LogicMessage initFaceLibrary(const QString &configurationFile)
{
    LogicMessage block = cleared(CMD_FACE_INIT);
    LogicText::write(block.text3, pathBytes(configurationFile));
    return block;
}

LogicMessage resetFaceLibrary()
{
    LogicMessage block = cleared(CMD_FACE_RESET);
    block.param1 = 1;
    block.param2 = 100;
    return block;
}

// Stores the pointer without copying, so the feature block must stay valid until the reply has
// handed it back.
LogicMessage addFaceFeature(int personId, void *feature)
{
    LogicMessage block = cleared(CMD_FACE_ADD);
    block.param1 = personId;
    block.param2 = 1;
    block.data1 = feature;
    return block;
}

// The same ownership as addFaceFeature: the block is borrowed, and discardUnposted leaves it
// alone. The builder's param2 and param3 keep their places, and param4 is fixed at 1.
LogicMessage matchFaceFeature(int param1, void *feature, int param2, int param3)
{
    LogicMessage block = cleared(CMD_FACE_MATCH);
    block.param1 = param1;
    block.param2 = param2;
    block.param3 = param3;
    block.param4 = 1;
    block.data1 = feature;
    return block;
}

LogicMessage getDecoderInfo(int decoderId, int param3, int param4)
{
    LogicMessage block = cleared(CMD_DECODER_INFO);
    block.param1 = 3;
    block.param3 = param3;
    block.param4 = param4;
    LogicText::write(block.text1, decoderIdText(decoderId));
    return block;
}

// Shares CMD_DECODER_INFO with getDecoderInfo; only param1, 4 instead of 3, tells the two apart.
LogicMessage getDecoderConfig(int decoderId, int param3, int param4)
{
    LogicMessage block = getDecoderInfo(decoderId, param3, param4);
    block.param1 = 4;
    return block;
}

LogicMessage setDecoderSplit(int decoderId, int param3, int windowCount)
{
    LogicMessage block = cleared(CMD_DECODER_SPLIT);
    block.param3 = param3;
    LogicText::write(block.text1, decoderIdText(decoderId));
    block.data1 = LogicBuffer::allocate(SPLIT_BLOCK_SIZE);
    // When the allocation fails the request is still returned, with data1 null, so a caller that
    // needs the split must check data1 before posting.
    if (block.data1) {
        const int32_t code = DecoderSplit::codeForWindows(windowCount);
        // Only the first four bytes are written; the rest of the block stays zero from allocate.
        memcpy(block.data1, &code, sizeof code);
    }
    return block;
}

// The block is attached, not copied. The caller must not free it afterwards: the reply does, or
// discardUnposted when the request is not posted.
LogicMessage decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4)
{
    LogicMessage block = decoderBlock(decoderId, 5, param3, param4);
    block.data1 = windowBlock;
    return block;
}

LogicMessage decodeStartPlay(void *wholeDecoderBlock, int decoderId)
{
    LogicMessage block = decoderBlock(decoderId, 6, 0, 0);
    block.data1 = wholeDecoderBlock;
    return block;
}

// Uses the same subtype as decodeStopPlay with -1 in both fields, so decodeStopPlay called with -1
// and -1 builds an identical request.
LogicMessage decodeStopAll(int decoderId)
{
    return decoderBlock(decoderId, 7, -1, -1);
}

LogicMessage decodeStopPlay(int decoderId, int param3, int param4)
{
    return decoderBlock(decoderId, 7, param3, param4);
}

} // namespace LogicRequest
