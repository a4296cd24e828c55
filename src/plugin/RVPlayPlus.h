#pragma once
// RVPlayPlus: one flat interface of PlaySDK_ functions for playing live streams
// and recorded files, over the device vendor's play library. A host binds the
// functions by name. Ports are 32-bit signed on every platform.
//
// Most functions return true when the play library succeeded; on failure they
// write the library's last error of the port into *err, when err is not null.

#include <stdint.h>

#if defined(_WIN32)
#define PLAYSDK_CALL __stdcall
#if defined(RVPLAYPLUS_BUILD)
#define PLAYSDK_API extern "C" __declspec(dllexport)
#else
#define PLAYSDK_API extern "C" __declspec(dllimport)
#endif
#else
#define PLAYSDK_CALL
#define PLAYSDK_API extern "C" __attribute__((visibility("default")))
#endif

// The host's native window (its WId).
typedef uintptr_t PlaySDK_Window;
// The device context of the draw callback (with the stand-in library: the
// picture, see rvplaysdk_surface.h).
typedef struct RVPLAY_Surface *PlaySDK_DC;

struct PlaySDK_Rect
{
    int32_t left, top, right, bottom;
};

// Host frame types of PlaySDK_FrameInfo::type.
enum {
    PLAYSDK_FRAME_UNKNOWN = 0,
    PLAYSDK_FRAME_UYVY = 1,
    PLAYSDK_FRAME_AUDIO_PCM8 = 2,
    PLAYSDK_FRAME_AUDIO_PCM16 = 3,
    PLAYSDK_FRAME_RGB32 = 4,
    PLAYSDK_FRAME_YV12 = 5,
};

struct PlaySDK_FrameInfo
{
    int32_t width;
    int32_t height;
    int32_t stamp;
    int32_t type;       // PLAYSDK_FRAME_*
    int32_t frameRate;
};

// Every callback gets the host id given to PlaySDK_Init as its last argument.
typedef void(PLAYSDK_CALL *PlaySDK_DrawCallBack)(int32_t port, PlaySDK_DC dc, uint32_t user, int hostId);
typedef void(PLAYSDK_CALL *PlaySDK_DecodeCallBack)(int32_t port, const char *data, int32_t size,
                                                   const PlaySDK_FrameInfo *frame, uint32_t user, int hostId);
typedef void(PLAYSDK_CALL *PlaySDK_FileEndCallBack)(int32_t port, uint32_t user, int hostId);
typedef int32_t(PLAYSDK_CALL *PlaySDK_AudioCallBack)(const uint8_t *samples, uint32_t length, intptr_t user);
// Called by the play library itself once the index of an opened file is built.
typedef void(PLAYSDK_CALL *PlaySDK_FileRefCallBack)(int32_t port, intptr_t user);

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Init(int id);
PLAYSDK_API void PLAYSDK_CALL PlaySDK_Cleanup(void);
// Feeds data only while the host id is 3 (a stream host); false otherwise.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_InputData(int32_t port, const uint8_t *data, uint32_t length, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetFreePort(int32_t *port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ReleasePort(int32_t port, int *err);
// realTime true: frames are shown as they arrive; false: paced like a file.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetStreamOpenMode(int32_t port, bool realTime, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenStream(int32_t port, uint32_t bufferSize, uint32_t displayFrames, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDecCallBack(int32_t port, int *err);
PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalDecCallBack(PlaySDK_DecodeCallBack function);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetVisibleDecCallBack(int32_t port, int *err, bool enable);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseStream(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFileRefCallBack(int32_t port, PlaySDK_FileRefCallBack function, uint32_t user,
                                                         int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenFile(int32_t port, const char *fileName, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseFile(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Play(int32_t port, PlaySDK_Window window, bool flag, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Stop(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Fast(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Slow(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Pause(int32_t port, bool pause, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetPlayPos(int32_t port, float position, int *err);
// The position 0..1; anything outside also writes *err.
PLAYSDK_API float PLAYSDK_CALL PlaySDK_GetPlayPos(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlayOneByOne(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlayOneByOneBack(int32_t port, int *err);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetBufferValue(int32_t port, uint32_t type, int *ignored);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetSourceBufferRemain(int32_t port, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ResetSourceBuffer(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ResetBuffer(int32_t port, uint32_t type, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_RefreshPlay(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlaySound(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopSound(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlaySoundShare(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopSoundShare(int32_t port, int *err);
// format 2: JPEG; any other: BMP.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CapturePicture(int32_t port, const char *fileName, int format, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetColor(int32_t port, int32_t *brightness, int32_t *contrast,
                                               int32_t *saturation, int32_t *hue, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_AdjustColor(int32_t port, int32_t brightness, int32_t contrast,
                                                  int32_t saturation, int32_t hue, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_QueryPlayInfo(int32_t port, int type, char *buffer, int32_t size,
                                                    int32_t *returnedSize, int *err);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetVolume(int32_t port, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetVolume(int32_t port, uint32_t volume, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StartRecord(int32_t port, uint32_t kind, uint32_t flags, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopRecord(int32_t port, int *err);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetPlayTime(int32_t port, int *ignored);
// Recording time of the picture shown, seconds since 1970 (UTC); 0 when unknown.
PLAYSDK_API int64_t PLAYSDK_CALL PlaySDK_GetPlayingTime(int32_t port, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDisplayRegion(int32_t port, uint32_t region, const PlaySDK_Rect *rect,
                                                       PlaySDK_Window window, bool enable, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetPictureSize(int32_t port, int32_t *width, int32_t *height, int *err);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetLastError(int32_t port, int *ignored);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetPlayedFrames(int32_t port, int *ignored);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetFileTotalFrames(int32_t port, int *ignored);
PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalAudioDataCallBack(PlaySDK_AudioCallBack function);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenAudioRecord(int32_t bitsPerSample, int32_t sampleRate,
                                                      int32_t samplesPerBlock, int32_t reserved, uint32_t user,
                                                      int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseAudioRecord(int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetCurrentFrameNum(int32_t port, uint32_t frame, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDecCBStream(int32_t port, uint32_t stream, int *err);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetFileTime(int32_t port, int *ignored);
PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetCurrentFrameNum(int32_t port, int *ignored);
PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalFileEndCallBack(PlaySDK_FileEndCallBack function);
PLAYSDK_API int32_t PLAYSDK_CALL PlaySDK_SetFileEndCallBack(int32_t port, uint32_t user, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetIVSTrack(int32_t port, bool enable, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFastOpenVideo(int32_t port, bool enable, int *err);
// Stream type 2 is played without a decode callback when no window is given.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetOpenStreamType(int32_t port, int32_t type, int *ignored);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopAVIResizeConvert(int32_t port, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StartAVIResizeConvert(int32_t port, uint32_t kind, uint32_t width,
                                                            uint32_t height, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFileEndMsg(int32_t port, uint32_t window, uint32_t message, int *err);
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_RigisterDrawFun(int32_t ignored, PlaySDK_DrawCallBack function, uint32_t user,
                                                      int *ignored2);
