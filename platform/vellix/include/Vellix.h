#pragma once
// The device logic library's interface: the request/notice block, the logic
// object and the four exports. Shared byte for byte by the client and the library.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define VELLIX_API extern "C" __declspec(dllexport)
#else
#define VELLIX_API extern "C" __attribute__((visibility("default")))
#endif

// One request or notice. The field order and text widths are fixed; pointers are
// native, so the block is 1336 bytes for 32-bit code and 1344 bytes on x86-64.
struct LogicMessage
{
    int32_t code;
    int32_t reserved;
    int32_t param1;
    int32_t param2;
    void *data1;
    void *data2;
    void *data3;
    int32_t param3;
    int32_t param4;
    int64_t param5;
    int32_t count;
    int32_t param6;
    char text1[256];
    char text2[256];
    char text3[768];
};

static_assert(sizeof(LogicMessage) == (sizeof(void *) == 4 ? 1336 : 1344), "LogicMessage size");
static_assert(offsetof(LogicMessage, code) == 0, "code");
static_assert(offsetof(LogicMessage, reserved) == 4, "reserved");
static_assert(offsetof(LogicMessage, param1) == 8, "param1");
static_assert(offsetof(LogicMessage, param2) == 12, "param2");
static_assert(offsetof(LogicMessage, data1) == 16, "data1");
static_assert(offsetof(LogicMessage, data2) == 16 + sizeof(void *), "data2");
static_assert(offsetof(LogicMessage, data3) == 16 + 2 * sizeof(void *), "data3");
static_assert(offsetof(LogicMessage, param3) == 16 + 3 * sizeof(void *), "param3");
static_assert(offsetof(LogicMessage, param4) == 20 + 3 * sizeof(void *), "param4");
static_assert(offsetof(LogicMessage, param5) == (sizeof(void *) == 4 ? 40 : 48), "param5");
static_assert(offsetof(LogicMessage, count) == (sizeof(void *) == 4 ? 48 : 56), "count");
static_assert(offsetof(LogicMessage, param6) == (sizeof(void *) == 4 ? 52 : 60), "param6");
static_assert(offsetof(LogicMessage, text1) == (sizeof(void *) == 4 ? 56 : 64), "text1");
static_assert(offsetof(LogicMessage, text2) == (sizeof(void *) == 4 ? 312 : 320), "text2");
static_assert(offsetof(LogicMessage, text3) == (sizeof(void *) == 4 ? 568 : 576), "text3");

// Command and notice codes.
enum LogicCode : int32_t {
    NTF_CODE_ZERO = 0,
    CMD_START_REAL_PLAY = 201,
    CMD_STOP_REAL_PLAY = 203,
    CMD_START_RECORD = 206,
    CMD_STOP_RECORD = 207,
    CMD_CAPTURE = 208,
    CMD_MAGNIFY_RECT = 218,
    CMD_MAGNIFY_OPEN = 219,
    CMD_LOGIN = 401,
    CMD_GET_DEVICE_INFO = 402,
    CMD_LOGOUT = 403,
    NTF_STATUS = 408,
    CMD_SYNC_TIME = 413,
    CMD_SEARCH_DEVICES = 414,
    CMD_SEARCH_RECORD = 501,
    CMD_STOP_PLAYBACK = 502,
    CMD_START_PLAYBACK = 503,
    CMD_PAUSE_PLAYBACK = 504,
    CMD_PLAYBACK_CONTROL = 505,
    CMD_SYNCH_PLAYBACK = 506,
    NTF_PROGRESS = 507,
    CMD_SAVE_RECORD_AS = 508,
    CMD_STOP_SAVE_RECORD_AS = 509,
    CMD_DOWNLOAD_RECORD = 510,
    CMD_STOP_DOWNLOAD = 511,
    NTF_DOWNLOAD = 512,
    CMD_MAGNIFY_RECT_PLAYBACK = 514,
    CMD_MAGNIFY_OPEN_PLAYBACK = 515,
    NTF_FILE_PLAY = 516,
    CMD_CAPTURE_PLAYBACK = 517,
    NTF_FILE_PLAY2 = 518,
    CMD_PTZ = 601,
    CMD_PTZ_LENS = 602,
    CMD_PRESET = 603,
    NTF_PTZ = 604,
    CMD_PTZ_3D = 607,
    CMD_START_TALK = 701,
    CMD_STOP_TALK = 702,
    NTF_TALK = 703,
    NTF_TALK2 = 704,
    NTF_ALARM = 801,
    CMD_ALARM_OUTPUT = 802,
    NTF_SMART_ALARM = 804,
    CMD_FACE_INIT = 901,
    CMD_FACE_RESET = 902,
    CMD_FACE_ADD = 903,
    NTF_FACE = 904,
    CMD_FACE_MATCH = 905,
    CMD_DECODER_INFO = 1001,
    CMD_DECODER_SPLIT = 1002,
    CMD_DECODER_PLAY = 1003,
};

// Sizes of the records that travel behind the block's pointers.
enum LogicRecordSize : int32_t {
    RECORD_ATTRIBUTE_SIZE = 616,      // one recording segment (501 replies, text3 of 503/510/511)
    ONLINE_DEVICE_RECORD_SIZE = 196,  // one device found by an online search (414)
    SMART_ITEM_SIZE = 16,             // one detected target (804)
    FACE_RECORD_SIZE = 244,           // one face record (804 types 51, 151, 152)
    PLATE_RECORD_SIZE = 292,          // one plate record (804 types 161, 162)
    RECT_BLOCK_SIZE = 16,             // zoom rectangle (218, 219, 514, 515)
    SPLIT_BLOCK_SIZE = 132,           // decoder split (1001 sub-type 3, 1002)
    DECODER_WINDOW_BLOCK_SIZE = 82312,  // one decoder window (1001 sub-type 4, 1003 sub-type 5)
    DECODER_SOURCE_ENTRY_SIZE = 5136,   // one source inside a decoder window block
    DECODER_BLOCK_SIZE = 2963364,       // every window of a decoder (1003 sub-type 6)
};

using VellixNotifyCallback = void (*)(const LogicMessage *message, void *user);

// The logic object. The slot order is part of the interface: slots that the
// client never calls are kept as reserved entries.
class Vellix
{
public:
    virtual void reserved1() = 0;
    virtual void setNotifyCallback(VellixNotifyCallback callback, void *user) = 0;
    virtual void shutdown() = 0;
    virtual void reserved4() = 0;
    virtual int postMessage(const LogicMessage *message, int wait) = 0;
    virtual void reserved6() = 0;
    virtual void reserved7() = 0;
    virtual int openSound(const char *id, int channel, int window) = 0;
    virtual void closeSound() = 0;
    virtual void setVolume(const char *id, int channel, int window, int volume) = 0;
    virtual void getVolume(const char *id, int channel, int window, int *volume) = 0;
    virtual void fastPlayback(int window) = 0;
    virtual void slowPlayback(int window) = 0;
    virtual void normalPlayback(int window) = 0;
    virtual void stepPlayback(int window, int backward) = 0;
    virtual void reserved16() = 0;
    virtual int openFilePlay(int type, const char *path, int window) = 0;
    virtual void closeFilePlay(int window) = 0;
    virtual void pauseFilePlay(int window) = 0;
    virtual void fastFilePlay(int window) = 0;
    virtual void slowFilePlay(int window) = 0;
    virtual void normalFilePlay(int window) = 0;
    virtual void stepFilePlay(int window, int backward) = 0;
    virtual int getDeviceState(const char *id, int *state, int *liveStreams, int *playbacks,
                               int *recordings, int *talking) = 0;
    virtual void getChannelPlayState(const char *id, int channel, int stream, int *playing,
                                     int *playback, int *recording, int *talking) = 0;
    virtual void getPlayState(int kind, int window, int *playing, int *paused, int *step,
                              int *speed, int *sound, int *stream) = 0;
    virtual int getSoundState(int *kind, int *reserved, int *on, char id[64], int *channel,
                              int *window, int *reserved2) = 0;
    virtual void getVideoSize(int window, int *reserved, int *width, int *height) = 0;
    virtual int getStreamInfo(int window, const char *id, int channel, int *streamType,
                              int *bytesPerSecond) = 0;
    virtual void setAlarmFilePaths(const char *pictureFolder, const char *videoFolder, int reserved) = 0;
    virtual unsigned getFaceFeatureLength() = 0;
    virtual int extractFaceFeature(const char *path, const unsigned char *rgb888, int reserved1,
                                   int reserved2, int width, int height, int byteCount, void *feature) = 0;

protected:
    virtual ~Vellix() = default;
};

VELLIX_API int InitVellix(void);
VELLIX_API Vellix *CreateVellix(void);
VELLIX_API void DestroyVellix(Vellix *object);
VELLIX_API void UninitVellix(void);
