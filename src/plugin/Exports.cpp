// The exported PlaySDK_ functions, each over its play-library function.
#include "ErrorLog.h"
#include "PluginState.h"
#include "Relays.h"
#include "Translations.h"

namespace {

// Returns a reference, so the exports below write and read the same host id, callbacks and
// per-port settings.
PluginState &state() { return PluginState::instance(); }

// The play library's error for the port, into the host's error word when it gave one.
void writeError(int32_t port, int *err)
{
    // A null err means the host wants no code. Success never comes here by way of common(), so err
    // then keeps its old content.
    if (err)
        *err = int(RVPLAY_GetLastError(port));
}

// The common shape: a non-zero library result is success; a failure reports the port's error.
bool common(int32_t result, int32_t port, int *err)
{
    // The library call is evaluated as an argument before this body runs, so writeError() asks for
    // the error after it. Any non-zero value counts as success, a negative one too.
    if (result != 0)
        return true;
    writeError(port, err);
    return false;
}

} // namespace

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Init(int id)
{
    // PlaySDK_InputData tests this id on every call, so the host must give it before it feeds
    // data.
    state().hostId = id;
    return true;
}

PLAYSDK_API void PLAYSDK_CALL PlaySDK_Cleanup(void)
{
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_InputData(int32_t port, const uint8_t *data, uint32_t length, int *err)
{
    // Only a stream host (id 3) feeds data; others get false and no error.
    if (state().hostId != 3)
        return false;
    // The id test above leaves err alone; from here on, a false result comes with the port's
    // error.
    return common(RVPLAY_InputData(port, data, length), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetFreePort(int32_t *port, int *err)
{
    if (RVPLAY_GetFreePort(port) != 0)
        return true;
    // The error lookup needs a port number even though none was obtained: it uses what the host's
    // variable holds now, or -1 when the pointer is null.
    writeError(port ? *port : -1, err);
    return false;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ReleasePort(int32_t port, int *err)
{
    return common(RVPLAY_ReleasePort(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetStreamOpenMode(int32_t port, bool realTime, int *err)
{
    // The flag is turned into the library's own mode value by Translations; the host never passes
    // that value itself.
    return common(RVPLAY_SetStreamOpenMode(port, Translations::streamOpenMode(realTime)), port, err);
}

// Works in a fixed order: draw registration, opening, display buffer and render mode, then IVS
// tracking off. A failure from the opening up to the render mode ends the call with false, so the
// later steps don't run.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenStream(int32_t port, uint32_t bufferSize, uint32_t displayFrames, int *err)
{
    const bool drawing = RVPLAY_RigisterDrawFun(port, Relays::draw, port) != 0;
    // A refused draw registration takes drawing from this port only; the stream still opens.
    state().setDrawEnabled(port, drawing);
    if (!drawing) {
        ErrorLog::append("rvplay RVPLAY_RigisterDrawFun failed \r\n");
        // The call may still return true after this, so a filled err alone doesn't mean that the
        // stream failed to open.
        writeError(port, err);
    }
    if (RVPLAY_OpenStream(port, nullptr, 0, bufferSize) == 0) {
        ErrorLog::append("rvplay RVPLAY_OpenStream failed \r\n");
        writeError(port, err);
        return false;
    }
    // With displayFrames 0 neither the display buffer nor the render mode is touched, and the
    // library keeps its own settings for both.
    if (displayFrames != 0) {
        if (RVPLAY_SetDisplayBuf(port, Translations::displayFrames(displayFrames)) == 0) {
            ErrorLog::append("rvplay RVPLAY_SetDisplayBuf failed \r\n");
            writeError(port, err);
            return false;
        }
        if (RVPLAY_SetRenderMode(port, 7) == 0) {
            writeError(port, err);
            return false;
        }
    }
    // The result is dropped: by now the stream is open, and failing to switch tracking off doesn't
    // fail the call.
    RVPLAY_SetIVSTrack(port, 0);
    return true;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDecCallBack(int32_t port, int *err)
{
    // The port gets the relay, not a host function; the host hands over its own through
    // PlaySDK_SetGlobalDecCallBack, which takes no port.
    return common(RVPLAY_SetDecodeCallBack(port, Relays::decode), port, err);
}

PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalDecCallBack(PlaySDK_DecodeCallBack function)
{
    // One slot serves all ports, and a later call replaces the function set before.
    state().decode = function;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetVisibleDecCallBack(int32_t port, int *err, bool enable)
{
    // Disabling passes a null callback to the same library function instead of calling a separate
    // one.
    return common(RVPLAY_SetVisibleDecCallBack(port, enable ? Relays::decode : nullptr, 0), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseStream(int32_t port, int *err)
{
    return common(RVPLAY_CloseStream(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFileRefCallBack(int32_t port, PlaySDK_FileRefCallBack function, uint32_t user,
                                                         int *err)
{
    // Unlike the decode, audio and file-end callbacks, the host's function goes straight to the
    // library together with its user value, with no relay between.
    return common(RVPLAY_SetFileRefCallBack(port, function, user), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenFile(int32_t port, const char *fileName, int *err)
{
    // The result is kept so that the tracking call, which runs whether or not the file opened, has
    // no say in what the host gets back.
    const int32_t opened = RVPLAY_OpenFile(port, fileName);
    RVPLAY_SetIVSTrack(port, 0);
    return common(opened, port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseFile(int32_t port, int *err)
{
    return common(RVPLAY_CloseFile(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Play(int32_t port, PlaySDK_Window window, bool flag, int *err)
{
    if (window == 0) {
        // Without a window the host sees frames through the decode callback,
        // except for streams of type 2.
        int32_t type = 0;
        // A port with no recorded type counts as not being type 2 and gets the decode relay. Only
        // a port given type 2 through PlaySDK_SetOpenStreamType skips it, so the type has to be
        // set before this call.
        const bool typed = state().streamType(port, &type);
        if ((!typed || type != 2) && RVPLAY_SetDecodeCallBack(port, Relays::decode) == 0) {
            writeError(port, err);
            return false;
        }
    }
    const bool playing = RVPLAY_Play(port, window) != 0;
    if (!playing)
        writeError(port, err);
    // Runs after a failed start as well, but only once the error has been read, so it can't
    // replace the code reported for RVPLAY_Play. Its own result is ignored.
    RVPLAY_SetCardNoTrack(port, flag ? 1 : 0, 0, 0);
    return playing;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Stop(int32_t port, int *err)
{
    return common(RVPLAY_Stop(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Fast(int32_t port, int *err)
{
    return common(RVPLAY_Fast(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Slow(int32_t port, int *err)
{
    return common(RVPLAY_Slow(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_Pause(int32_t port, bool pause, int *err)
{
    // The same library function pauses and resumes, told apart by 1 and 0.
    return common(RVPLAY_Pause(port, pause ? 1 : 0), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetPlayPos(int32_t port, float position, int *err)
{
    return common(RVPLAY_SetPlayPos(port, position), port, err);
}

PLAYSDK_API float PLAYSDK_CALL PlaySDK_GetPlayPos(int32_t port, int *err)
{
    const float position = RVPLAY_GetPlayPos(port);
    // The position has no separate failure flag, so a value outside 0 to 1 is taken as one: -1.0
    // fills err, while 0.0 and 1.0 don't. The value is returned unchanged either way.
    if (position < 0.0f || position > 1.0f)
        writeError(port, err);
    return position;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlayOneByOne(int32_t port, int *err)
{
    return common(RVPLAY_OneByOne(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlayOneByOneBack(int32_t port, int *err)
{
    return common(RVPLAY_OneByOneBack(port), port, err);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetBufferValue(int32_t port, uint32_t type, int *)
{
    // The type goes through as the host gave it, whereas PlaySDK_ResetBuffer translates its type
    // first. The unnamed last parameter here and in other getters is never written.
    return RVPLAY_GetBufferValue(port, type);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetSourceBufferRemain(int32_t port, int *)
{
    return RVPLAY_GetSourceBufferRemain(port);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ResetSourceBuffer(int32_t port, int *err)
{
    return common(RVPLAY_ResetSourceBuffer(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_ResetBuffer(int32_t port, uint32_t type, int *err)
{
    return common(RVPLAY_ResetBuffer(port, Translations::bufferType(type)), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_RefreshPlay(int32_t port, int *err)
{
    return common(RVPLAY_RefreshPlay(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlaySound(int32_t port, int *err)
{
    return common(RVPLAY_PlaySound(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopSound(int32_t port, int *err)
{
    // The library's stop takes no port; the host's port only serves to look up the error.
    return common(RVPLAY_StopSound(), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_PlaySoundShare(int32_t port, int *err)
{
    return common(RVPLAY_PlaySoundShare(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopSoundShare(int32_t port, int *err)
{
    return common(RVPLAY_StopSoundShare(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CapturePicture(int32_t port, const char *fileName, int format, int *err)
{
    return common(RVPLAY_CapturePicture(port, fileName, Translations::pictureFormat(format)), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetColor(int32_t port, int32_t *brightness, int32_t *contrast,
                                               int32_t *saturation, int32_t *hue, int *err)
{
    // The second argument is 0 here and in PlaySDK_AdjustColor, so both address the same set of
    // colour values.
    return common(RVPLAY_GetColor(port, 0, brightness, contrast, saturation, hue), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_AdjustColor(int32_t port, int32_t brightness, int32_t contrast,
                                                  int32_t saturation, int32_t hue, int *err)
{
    return common(RVPLAY_SetColor(port, 0, brightness, contrast, saturation, hue), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_QueryPlayInfo(int32_t port, int type, char *buffer, int32_t size,
                                                    int32_t *returnedSize, int *err)
{
    // Only the query type is translated. Buffer, size and returned size go straight to the
    // library, so the layout of the answer is the library's.
    return common(RVPLAY_QueryInfo(port, Translations::queryType(type), buffer, size, returnedSize), port, err);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetVolume(int32_t port, int *)
{
    // Converted on the way out only: PlaySDK_SetVolume hands the host's number to the library as
    // it is.
    return Translations::volume(RVPLAY_GetVolume(port));
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetVolume(int32_t port, uint32_t volume, int *err)
{
    return common(RVPLAY_SetVolume(port, volume), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StartRecord(int32_t port, uint32_t kind, uint32_t flags, int *err)
{
    return common(RVPLAY_StartDataRecord(port, kind, flags), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopRecord(int32_t port, int *err)
{
    return common(RVPLAY_StopDataRecord(port), port, err);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetPlayTime(int32_t port, int *)
{
    return RVPLAY_GetPlayedTime(port);
}

PLAYSDK_API int64_t PLAYSDK_CALL PlaySDK_GetPlayingTime(int32_t port, int *)
{
    int32_t fields[6] = {};
    int32_t returned = 0;
    // The library fills the six 32-bit fields as one 24-byte buffer, which playingTime() then
    // turns into a single number. A failed query gives 0 and leaves the error unreported.
    if (RVPLAY_QueryInfo(port, RVPLAY_QUERY_TIME, reinterpret_cast<char *>(fields), int32_t(sizeof fields),
                         &returned) == 0)
        return 0;
    return Translations::playingTime(fields);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDisplayRegion(int32_t port, uint32_t region, const PlaySDK_Rect *rect,
                                                       PlaySDK_Window window, bool enable, int *)
{
    // The cast below reinterprets the host's rectangle in place, so a change in the size of either
    // struct must stop the build. The check covers size only; field order has to be kept equal by
    // hand.
    static_assert(sizeof(PlaySDK_Rect) == sizeof(RVPLAY_Rect), "the rectangle is passed through");
    if (RVPLAY_SetDisplayRegion(port, region, reinterpret_cast<const RVPLAY_Rect *>(rect), window, enable ? 1 : 0) == 0)
        return false;
    // The region is redrawn only after it was accepted, and true means that both steps succeeded.
    return RVPLAY_RefreshPlayRegion(port, region) != 0;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_GetPictureSize(int32_t port, int32_t *width, int32_t *height, int *err)
{
    return common(RVPLAY_GetPictureSize(port, width, height), port, err);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetLastError(int32_t port, int *)
{
    // The code is the return value itself, so the host can ask for it at any time without an err
    // pointer.
    return RVPLAY_GetLastError(port);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetPlayedFrames(int32_t port, int *)
{
    return RVPLAY_GetPlayedFrames(port);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetFileTotalFrames(int32_t port, int *)
{
    return RVPLAY_GetFileTotalFrames(port);
}

PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalAudioDataCallBack(PlaySDK_AudioCallBack function)
{
    state().audio = function;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_OpenAudioRecord(int32_t bitsPerSample, int32_t sampleRate,
                                                      int32_t samplesPerBlock, int32_t reserved, uint32_t user, int *)
{
    // Recording belongs to no port, so there is no port to ask for an error and the host learns
    // only true or false. Its audio function is set separately, by
    // PlaySDK_SetGlobalAudioDataCallBack.
    return RVPLAY_OpenAudioRecord(Relays::audio, bitsPerSample, sampleRate, samplesPerBlock, reserved, user) != 0;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_CloseAudioRecord(int *)
{
    return RVPLAY_CloseAudioRecord() != 0;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetCurrentFrameNum(int32_t port, uint32_t frame, int *err)
{
    return common(RVPLAY_SetCurrentFrameNum(port, frame), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetDecCBStream(int32_t port, uint32_t stream, int *err)
{
    return common(RVPLAY_SetDecCBStream(port, stream), port, err);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetFileTime(int32_t port, int *)
{
    return RVPLAY_GetFileTime(port);
}

PLAYSDK_API uint32_t PLAYSDK_CALL PlaySDK_GetCurrentFrameNum(int32_t port, int *)
{
    return RVPLAY_GetCurrentFrameNum(port);
}

PLAYSDK_API void PLAYSDK_CALL PlaySDK_SetGlobalFileEndCallBack(PlaySDK_FileEndCallBack function)
{
    state().fileEnd = function;
}

PLAYSDK_API int32_t PLAYSDK_CALL PlaySDK_SetFileEndCallBack(int32_t port, uint32_t user, int *)
{
    // Hands back the library's number itself, not a bool, and leaves err alone. The user value is
    // registered per port, while the host's function is shared by all ports.
    return RVPLAY_SetFileEndCallBack(port, Relays::fileEnd, user);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetIVSTrack(int32_t port, bool enable, int *err)
{
    return common(RVPLAY_SetIVSTrack(port, enable ? 1 : 0), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFastOpenVideo(int32_t port, bool enable, int *err)
{
    return common(RVPLAY_SetFastOpen(port, enable ? 1 : 0), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetOpenStreamType(int32_t port, int32_t type, int *)
{
    // Only remembered here, with no library call, so it cannot fail. PlaySDK_Play reads it when it
    // is started without a window.
    state().setStreamType(port, type);
    return true;
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StopAVIResizeConvert(int32_t port, int *err)
{
    return common(RVPLAY_StopAVIResizeConvert(port), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_StartAVIResizeConvert(int32_t port, uint32_t kind, uint32_t width,
                                                            uint32_t height, int *err)
{
    return common(RVPLAY_StartAVIResizeConvert(port, kind, width, height), port, err);
}

PLAYSDK_API bool PLAYSDK_CALL PlaySDK_SetFileEndMsg(int32_t port, uint32_t window, uint32_t message, int *err)
{
    return common(RVPLAY_SetFileEndMsg(port, window, message), port, err);
}

// The port is ignored: one draw function and one user value serve all ports. Which ports may draw
// is decided in PlaySDK_OpenStream, where the relay is registered.
PLAYSDK_API bool PLAYSDK_CALL PlaySDK_RigisterDrawFun(int32_t, PlaySDK_DrawCallBack function, uint32_t user, int *)
{
    // The user value first: a relay that sees the new callback sees its value too.
    state().drawUser = user;
    state().draw = function;
    return true;
}
