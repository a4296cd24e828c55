#pragma once
// The request blocks the bridge posts to the logic library, one builder per
// operation. Each returns a cleared block with its code and fields set; posting it
// (and the device-state check before it) is the bridge's job, guided by policyFor().
//
// Common rules:
// - channels are 1-based here and travel minus one;
// - device ids, addresses, names and paths are UTF-8, cut to their field at a
//   character boundary and always terminated; paths keep their native separators;
// - time texts use "yyyy-MM-dd hh:mm:ss" in local time and travel as seconds since 1970;
// - blocks hung on data1 for the library to hand back (rectangles, split blocks,
//   decoder window blocks) come from LogicBuffer::allocate; the reply frees them
//   (QueuedNotice). A request that is built but never posted must go through
//   discardUnposted() so they are freed anyway.

#include "records/SharedRecords.h"

#include "Vellix.h"

#include <QString>

#include <cstdint>

namespace LogicRequest {

enum class Wait { No, Yes, CallerChooses };

struct Policy
{
    // Ask the library for the device state first; post nothing unless it is 1.
    bool onlineCheck = false;
    Wait wait = Wait::No;
};

// How the bridge posts a request code (codes it does not know: no check, no wait).
Policy policyFor(int32_t code);
// The wait flag to pass to postMessage: the table's, or callerWait where the caller chooses.
int waitFlag(int32_t code, int callerWait = 0);

// An optional int the caller hands over by pointer: its value, 0 when none.
inline int valueOf(const int *pointer)
{
    return pointer ? *pointer : 0;
}

// A block with every byte zero and the code set.
LogicMessage cleared(int32_t code);

// "yyyy-MM-dd hh:mm:ss" in local time as seconds since 1970; 0 (and ok false) when unreadable.
int64_t localTimeToSeconds(const QString &text, bool *ok = nullptr);

// Frees the blocks that only the reply would have freed, for a request never posted.
void discardUnposted(LogicMessage &request);

struct LoginRequest
{
    int addingMode = 0;
    int port = 0;
    int manufacturer = 0;
    int style = 0;
    // 1 from the login loop; the caller's option otherwise.
    int64_t option = 0;
    QString address;
    QString user;
    QString password;
    QString deviceId;
};

// Rectangles of the zoom requests: four int32 values, passed on as given.
using Rectangle = int32_t[4];

LogicMessage login(const LoginRequest &request);
LogicMessage getDeviceInfo(const LoginRequest &request);
LogicMessage logoutDevice(int style, int port, const QString &address, const QString &deviceId);
LogicMessage devVerifyTime(const QString &deviceId);
LogicMessage searchOnlineDevices(int sequence);

LogicMessage startRealPlay(const QString &deviceId, int channel, int stream, int window);
LogicMessage stopRealPlay(const QString &deviceId, int channel, int stream, int window);
LogicMessage startRecord(const QString &deviceId, int channel, int window, const QString &filePath, int value);
LogicMessage stopRecord(const QString &deviceId, int channel, int window);
LogicMessage capturePicture(const QString &deviceId, int channel, int stream, int window,
                            const QString &picturePath);
LogicMessage capturePlaybackPicture(const QString &deviceId, int channel, int window,
                                    const QString &picturePath, int stream);
// 219, or 515 for a playback window.
LogicMessage openMagnify(const QString &deviceId, int stream, int open, int videoWindow, int magnifierWindow,
                         const Rectangle &rectangle, bool playback);
// 218, or 514 for a playback window.
LogicMessage setMagnifyRect(const QString &deviceId, int param1, int param2, int param3, int param4,
                            const Rectangle &rectangle, bool playback);

LogicMessage searchRecord(const QString &deviceId, int recordClass, int subType, int channel,
                          const QString &start, const QString &end, const QString &cardText, int flag);
LogicMessage startPlayback(const QString &deviceId, int channel, int window, const RecordAttribute &descriptor,
                           int value);
LogicMessage startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                                 const QString &end);
LogicMessage stopPlayback(const QString &deviceId, int channel, int window);
LogicMessage pausePlayback(const QString &deviceId, int channel, int window, int value);
LogicMessage controlPlayback(const QString &deviceId, int channel, int param3, int param4);
LogicMessage synchPlayback(const QString &deviceId, int channel, int param3, int param4);
LogicMessage saveRecordAs(const QString &deviceId, int param3, int param4);
LogicMessage stopSaveRecordAs(int key);
LogicMessage downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                            const QString &targetPath);
LogicMessage stopDownloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor);

LogicMessage ptzControl(const QString &deviceId, int channel, int direction, int speed, int start);
LogicMessage ptzLensControl(const QString &deviceId, int channel, int plusOrMinus, int lensGroup, int speed,
                            int start);
LogicMessage presetControl(const QString &deviceId, int channel, int command, const QString &presetName,
                           int presetNumber);
LogicMessage ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4);

LogicMessage startTalk(const QString &deviceId, int channel, int param1);
LogicMessage stopTalk(const QString &deviceId, int channel);
// output is 1-based.
LogicMessage setAlarmOutput(const QString &deviceId, int output, int value);

LogicMessage initFaceLibrary(const QString &configurationFile);
LogicMessage resetFaceLibrary();
// The feature block stays the caller's; the reply hands it back.
LogicMessage addFaceFeature(int personId, void *feature);
LogicMessage matchFaceFeature(int param1, void *feature, int param2, int param3);

LogicMessage getDecoderInfo(int decoderId, int param3, int param4);
LogicMessage getDecoderConfig(int decoderId, int param3, int param4);
LogicMessage setDecoderSplit(int decoderId, int param3, int windowCount);
// The block (from LogicBuffer::allocate) belongs to the request from here on.
LogicMessage decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4);
LogicMessage decodeStartPlay(void *wholeDecoderBlock, int decoderId);
LogicMessage decodeStopAll(int decoderId);
LogicMessage decodeStopPlay(int decoderId, int param3, int param4);

} // namespace LogicRequest
