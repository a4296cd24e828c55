#pragma once
// Our stand-in of the device vendor's play library: plays ".dav" recordings
// (files by name, or their bytes fed as a stream) and calls the host back from
// a thread of its own for every frame. The vendor binds these functions by
// ordinal on Windows; Linux has none, so they are exported by name and each
// ordinal is kept as a constant below.
//
// A port is a 32-bit signed number handed out by RVPLAY_GetFreePort. Unless
// noted, a function returns non-zero on success and, on failure, leaves a code
// for RVPLAY_GetLastError of its port.

#include <stdint.h>

#if defined(_WIN32)
#define RVPLAY_CALL __stdcall
#define RVPLAY_API extern "C" __declspec(dllexport)
#else
#define RVPLAY_CALL
#define RVPLAY_API extern "C" __attribute__((visibility("default")))
#endif

// A native window handle (the host's WId).
typedef uintptr_t RVPLAY_Window;
// The device context of a draw callback: opaque here; C++ hosts reach the
// picture through rvplaysdk_surface.h.
typedef struct RVPLAY_Surface *RVPLAY_DC;

struct RVPLAY_Rect
{
    int32_t left, top, right, bottom;
};

// The record handed with every decoded frame.
struct RVPLAY_FrameInfo
{
    int32_t width;
    int32_t height;
    int32_t stamp;      // frame number since the start of the source
    int32_t type;       // RVPLAY_FRAME_*
    int32_t frameRate;
};

enum RVPLAY_Ordinal {
    RVPLAY_ORD_OpenFile = 3,
    RVPLAY_ORD_CloseFile = 4,
    RVPLAY_ORD_Play = 5,
    RVPLAY_ORD_Stop = 6,
    RVPLAY_ORD_Pause = 7,
    RVPLAY_ORD_Fast = 8,
    RVPLAY_ORD_Slow = 9,
    RVPLAY_ORD_OneByOne = 10,
    RVPLAY_ORD_SetPlayPos = 11,
    RVPLAY_ORD_GetPlayPos = 12,
    RVPLAY_ORD_SetFileEndMsg = 13,
    RVPLAY_ORD_SetVolume = 14,
    RVPLAY_ORD_StopSound = 15,
    RVPLAY_ORD_PlaySound = 16,
    RVPLAY_ORD_OpenStream = 17,
    RVPLAY_ORD_InputData = 18,
    RVPLAY_ORD_CloseStream = 19,
    RVPLAY_ORD_GetFileTime = 21,
    RVPLAY_ORD_GetPlayedTime = 22,
    RVPLAY_ORD_GetPlayedFrames = 23,
    RVPLAY_ORD_SetDecodeCallBack = 26,
    RVPLAY_ORD_GetFileTotalFrames = 29,
    RVPLAY_ORD_GetCurrentFrameNum = 33,
    RVPLAY_ORD_SetStreamOpenMode = 34,
    RVPLAY_ORD_GetLastError = 37,
    RVPLAY_ORD_RefreshPlay = 38,
    RVPLAY_ORD_GetPictureSize = 40,
    RVPLAY_ORD_PlaySoundShare = 42,
    RVPLAY_ORD_StopSoundShare = 43,
    RVPLAY_ORD_GetVolume = 47,
    RVPLAY_ORD_GetSourceBufferRemain = 49,
    RVPLAY_ORD_ResetSourceBuffer = 50,
    RVPLAY_ORD_SetDisplayBuf = 53,
    RVPLAY_ORD_OneByOneBack = 55,
    RVPLAY_ORD_SetFileRefCallBack = 56,
    RVPLAY_ORD_SetCurrentFrameNum = 57,
    RVPLAY_ORD_SetDecCBStream = 69,
    RVPLAY_ORD_SetDisplayRegion = 70,
    RVPLAY_ORD_RefreshPlayRegion = 71,
    RVPLAY_ORD_RigisterDrawFun = 79,
    RVPLAY_ORD_ResetBuffer = 82,
    RVPLAY_ORD_GetBufferValue = 83,
    RVPLAY_ORD_SetColor = 88,
    RVPLAY_ORD_GetColor = 89,
    RVPLAY_ORD_SetFileEndCallBack = 95,
    RVPLAY_ORD_StartDataRecord = 96,
    RVPLAY_ORD_StopDataRecord = 97,
    RVPLAY_ORD_SetRenderMode = 98,
    RVPLAY_ORD_QueryInfo = 101,
    RVPLAY_ORD_OpenAudioRecord = 102,
    RVPLAY_ORD_CloseAudioRecord = 103,
    RVPLAY_ORD_CapturePicture = 113,
    RVPLAY_ORD_GetFreePort = 117,
    RVPLAY_ORD_ReleasePort = 122,
    RVPLAY_ORD_SetVisibleDecCallBack = 127,
    RVPLAY_ORD_StartAVIResizeConvert = 128,
    RVPLAY_ORD_StopAVIResizeConvert = 129,
    RVPLAY_ORD_SetIVSTrack = 131,
    RVPLAY_ORD_SetFastOpen = 132,
    // Bound by name only; this number only labels it in the call record.
    RVPLAY_ORD_SetCardNoTrack = 1000,
};

enum RVPLAY_Error {
    RVPLAY_ERR_NONE = 0,
    RVPLAY_ERR_BAD_PORT = 1,        // out of range or not handed out
    RVPLAY_ERR_BAD_ARGUMENT = 2,
    RVPLAY_ERR_WRONG_STATE = 3,     // nothing open, or the call needs another source
    RVPLAY_ERR_OPEN_FILE = 4,
    RVPLAY_ERR_FORMAT = 5,          // not one of our ".dav" recordings
    RVPLAY_ERR_BUFFER_FULL = 6,
    RVPLAY_ERR_NO_FREE_PORT = 7,
    RVPLAY_ERR_WRITE_FILE = 8,
    RVPLAY_ERR_UNSUPPORTED = 9,
};

enum {
    RVPLAY_MAX_PORT = 511,          // ports are 0 .. RVPLAY_MAX_PORT
    RVPLAY_FRAMES_PER_RECORD = 25,  // one ".dav" record is one recorded second
};

// Stream open modes (ordinal 34): frames of a real-time stream are shown as
// soon as they arrive; a file stream is paced like a file.
enum { RVPLAY_STREAM_REALTIME = 0, RVPLAY_STREAM_FILE = 1 };

// Frame types of RVPLAY_FrameInfo::type.
enum {
    RVPLAY_FRAME_AUDIO_PCM16 = 1,
    RVPLAY_FRAME_YV12 = 3,
    RVPLAY_FRAME_RGB32 = 7,
    RVPLAY_FRAME_AUDIO_PCM8 = 100,
    RVPLAY_FRAME_UYVY = 101,
};

// Buffer types of ordinals 82 and 83.
enum {
    RVPLAY_BUFFER_SOURCE = 1,       // bytes fed but not yet decoded
    RVPLAY_BUFFER_VIDEO = 2,        // decoded pictures waiting
    RVPLAY_BUFFER_AUDIO = 3,        // decoded sound waiting
    RVPLAY_BUFFER_DISPLAY = 4,      // display buffer length in frames
};

// Query types of ordinal 101.
enum {
    RVPLAY_QUERY_FRAME_RATE = 0,    // one int32
    RVPLAY_QUERY_TIME = 1,          // six int32: year, month 1-12, day, hour, minute, second (local)
    RVPLAY_QUERY_PICTURE_SIZE = 2,  // two int32: width, height
    RVPLAY_QUERY_FRAME_NUMBER = 3,  // one int32: the frame shown last
};

// Speed steps: RVPLAY_Fast and RVPLAY_Slow move one step between 1/16 and
// 16 times normal speed; one Fast beyond 16 plays as fast as frames decode.
enum { RVPLAY_SPEED_SLOWEST = -4, RVPLAY_SPEED_FASTEST = 4, RVPLAY_SPEED_UNPACED = 5 };

// Picture formats of ordinal 113.
enum { RVPLAY_PICTURE_BMP = 0, RVPLAY_PICTURE_JPEG = 1 };

typedef void(RVPLAY_CALL *RVPLAY_DrawCallBack)(int32_t port, RVPLAY_DC dc, intptr_t user);
typedef void(RVPLAY_CALL *RVPLAY_DecodeCallBack)(int32_t port, const char *data, int32_t size,
                                                 const RVPLAY_FrameInfo *frame, intptr_t reserved1,
                                                 intptr_t reserved2);
typedef int32_t(RVPLAY_CALL *RVPLAY_AudioCallBack)(const uint8_t *samples, uint32_t length, intptr_t user);
typedef void(RVPLAY_CALL *RVPLAY_FileEndCallBack)(int32_t port, intptr_t user);
typedef void(RVPLAY_CALL *RVPLAY_FileRefCallBack)(int32_t port, intptr_t user);

// Ports and errors
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetFreePort(int32_t *port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ReleasePort(int32_t port);
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetLastError(int32_t port);

// Streams
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetStreamOpenMode(int32_t port, uint32_t mode);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenStream(int32_t port, const uint8_t *header, uint32_t headerSize,
                                                 uint32_t bufferBytes);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_InputData(int32_t port, const uint8_t *data, uint32_t length);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseStream(int32_t port);

// Files
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenFile(int32_t port, const char *fileName);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseFile(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileRefCallBack(int32_t port, RVPLAY_FileRefCallBack function, intptr_t user);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileEndCallBack(int32_t port, RVPLAY_FileEndCallBack function, intptr_t user);
// A window message to post at the end of a file; kept, never posted here.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileEndMsg(int32_t port, uint32_t window, uint32_t message);

// Playing
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Play(int32_t port, RVPLAY_Window window);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Stop(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Pause(int32_t port, uint32_t pause);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Fast(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Slow(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OneByOne(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OneByOneBack(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetPlayPos(int32_t port, float position);
// The position 0..1 of a file; -1 on failure.
RVPLAY_API float RVPLAY_CALL RVPLAY_GetPlayPos(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetCurrentFrameNum(int32_t port, uint32_t frame);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RefreshPlay(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetCardNoTrack(int32_t port, uint32_t flag, uint32_t reserved1, uint32_t reserved2);

// Display
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RigisterDrawFun(int32_t port, RVPLAY_DrawCallBack function, intptr_t user);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDisplayBuf(int32_t port, uint32_t frames);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetRenderMode(int32_t port, uint32_t mode);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDisplayRegion(int32_t port, uint32_t region, const RVPLAY_Rect *rect,
                                                       RVPLAY_Window window, uint32_t enable);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RefreshPlayRegion(int32_t port, uint32_t region);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetColor(int32_t port, uint32_t region, int32_t *brightness,
                                               int32_t *contrast, int32_t *saturation, int32_t *hue);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetColor(int32_t port, uint32_t region, int32_t brightness, int32_t contrast,
                                               int32_t saturation, int32_t hue);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetPictureSize(int32_t port, int32_t *width, int32_t *height);
// Saves the picture shown last (RVPLAY_PICTURE_*).
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CapturePicture(int32_t port, const char *fileName, uint32_t format);

// Decoding
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDecodeCallBack(int32_t port, RVPLAY_DecodeCallBack function);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetVisibleDecCallBack(int32_t port, RVPLAY_DecodeCallBack function, intptr_t user);
// Which frames reach the decode callback: 1 video, 2 audio, 3 both.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDecCBStream(int32_t port, uint32_t stream);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetIVSTrack(int32_t port, uint32_t enable);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFastOpen(int32_t port, uint32_t enable);

// Buffers and sound
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ResetBuffer(int32_t port, uint32_t type);
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetBufferValue(int32_t port, uint32_t type);
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetSourceBufferRemain(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ResetSourceBuffer(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_PlaySound(int32_t port);
// Sound is exclusive: this stops it on whichever port has it.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopSound(void);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_PlaySoundShare(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopSoundShare(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetVolume(int32_t port, uint32_t volume);
// Low 16 bits: the volume; bit 16: sound is on for the port.
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetVolume(int32_t port);

// Times and counts
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetFileTime(int32_t port);       // seconds
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetPlayedTime(int32_t port);     // seconds
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetPlayedFrames(int32_t port);
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetFileTotalFrames(int32_t port);
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetCurrentFrameNum(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_QueryInfo(int32_t port, uint32_t type, char *buffer, int32_t size,
                                                int32_t *returnedSize);

// Recording and conversion (kept as state; this stand-in writes no copies)
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StartDataRecord(int32_t port, uint32_t kind, uint32_t flags);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopDataRecord(int32_t port);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StartAVIResizeConvert(int32_t port, uint32_t kind, uint32_t width, uint32_t height);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopAVIResizeConvert(int32_t port);

// Audio capture: silent blocks of samplesPerBlock samples, delivered at the
// pace of the sample rate from the library's own thread.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenAudioRecord(RVPLAY_AudioCallBack function, int32_t bitsPerSample,
                                                      int32_t sampleRate, int32_t samplesPerBlock,
                                                      int32_t reserved, intptr_t user);
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseAudioRecord(void);
