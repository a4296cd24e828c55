// The exported functions: each records its call, honours a forced result,
// then works on its port and leaves the port's last error on failure.
#include "AudioCapture.h"
#include "CallRecord.h"
#include "PlayPort.h"
#include "rvplaysdk_test.h"

#include <atomic>
#include <climits>
#include <memory>

namespace {

// One slot for each number from 0 to RVPLAY_MAX_PORT inclusive, hence the extra one. A port number
// then indexes the arrays directly, at the cost of slot 0, which belongs to no port.
constexpr int32_t portCount = RVPLAY_MAX_PORT + 1;
// The port argument of calls that have none: their errors go to every port.
constexpr int32_t everyPort = INT32_MIN;

// State shared by the exported functions. The allocation mutex guards allocated and ports, while
// the errors and the sound fields are atomics, so they can be used without it. A PlayPort is
// created when its number is first handed out and is then kept, so a pointer fetched under the
// lock stays valid after the lock is dropped and even after the port is released.
struct Library
{
    std::mutex allocation;
    // Tells whether a number is handed out at present. It is kept apart from ports because the
    // object outlives the release of its number.
    bool allocated[portCount] = {};
    std::unique_ptr<PlayPort> ports[portCount];
    // Last error by port number. A successful call leaves its slot as it was; a slot goes back to
    // RVPLAY_ERR_NONE when GetFreePort hands out its number.
    std::atomic<uint32_t> errors[portCount] = {};
    // The one port with exclusive sound, or -1 for none. PlaySound on another port simply replaces
    // it.
    std::atomic<int32_t> soundPort{-1};
    // Ports that sound alongside others, one flag each, independent of soundPort.
    std::atomic<bool> soundShare[portCount] = {};
    // Guards the single audio capture, which belongs to no port.
    std::mutex audioMutex;
    AudioCapture audio;
};

// The instance is built on the first call. The language makes threads that arrive together wait
// for that one construction, so no lock is needed here.
Library &library()
{
    static Library instance;
    return instance;
}

// Accepts 0 as well, since it is a valid index; portOf then rejects it because slot 0 is never
// marked as allocated.
bool inRange(int32_t port) { return port >= 0 && port < portCount; }

// A number outside the range, other than everyPort, has no slot and its error is dropped. Nothing
// is lost to the caller, because GetLastError answers RVPLAY_ERR_BAD_PORT for such a number
// anyway.
void setError(int32_t port, uint32_t error)
{
    Library &lib = library();
    if (inRange(port)) {
        lib.errors[port] = error;
    } else if (port == everyPort) {
        // The caller may ask for the error through whichever port it holds, so each slot receives
        // it, allocated or not. This replaces the error a port had before.
        for (auto &slot : lib.errors)
            slot = error;
    }
}

// Gives null for a number that is out of range or not handed out, which callers turn into
// RVPLAY_ERR_BAD_PORT. The lock covers the lookup alone: the work on the port runs outside it, so
// opening a large file on one port does not hold up calls on the others.
PlayPort *portOf(int32_t port)
{
    if (!inRange(port))
        return nullptr;
    Library &lib = library();
    std::lock_guard<std::mutex> lock(lib.allocation);
    return lib.allocated[port] ? lib.ports[port].get() : nullptr;
}

template <typename Result>
bool forced(int32_t ordinal, int32_t port, std::initializer_list<int64_t> arguments, Result *result)
{
    // Reached before the port or the pointers are checked, so calls with bad arguments are
    // recorded too.
    const auto outcome = CallRecord::instance().enter(ordinal, arguments);
    if (!outcome)
        return false;
    // A forced error of 0 means that the port's last error stays as it was, in line with what a
    // real success does.
    if (outcome->lastError != 0)
        setError(port, outcome->lastError);
    *result = Result(outcome->result);
    return true;
}

// Turns an error code into the 1 or 0 that the interface returns, and stores the code on failure
// only. If Pause fails and a later Play succeeds, GetLastError therefore still answers the error
// of Pause.
int32_t outcome(int32_t port, uint32_t error)
{
    if (error == RVPLAY_ERR_NONE)
        return 1;
    setError(port, error);
    return 0;
}

// Runs the work on a live port and passes its error code through outcome(). When the number is not
// handed out the work is skipped, so the lambdas below can rely on a valid port index and an
// existing player.
template <typename Work>
int32_t onPort(int32_t port, Work &&work)
{
    PlayPort *player = portOf(port);
    return outcome(port, player ? work(*player) : uint32_t(RVPLAY_ERR_BAD_PORT));
}

// Functions that answer a value: 0 and the port's last error on failure.
template <typename Work>
uint32_t valueOf(int32_t port, Work &&work)
{
    uint32_t value = 0;
    PlayPort *player = portOf(port);
    const uint32_t error = player ? work(*player, &value) : uint32_t(RVPLAY_ERR_BAD_PORT);
    outcome(port, error);
    // A value stored before the work failed is discarded. A 0 may also be a true answer, such as
    // an empty source buffer, so by itself it is no proof of failure.
    return error == RVPLAY_ERR_NONE ? value : 0;
}

} // namespace

// Has to be the first statement of an export, because it returns from the enclosing function when
// a result is forced and so keeps the real work from starting. The port appears twice in most
// uses: first to choose the slot for a forced error, then as the first recorded argument. The
// recorded list may be empty, as in StopSound. The do-while wrapper makes the macro a single
// statement that ends in a semicolon.
#define RVPLAY_ENTER(Result, ordinal, port, ...)                                       \
    do {                                                                               \
        Result forcedResult;                                                           \
        if (forced<Result>(ordinal, port, {__VA_ARGS__}, &forcedResult))               \
            return forcedResult;                                                       \
    } while (false)

// Hands out the lowest free number: with 1 and 3 taken, the answer is 2. The lock is held from the
// search to the marking, so two callers cannot get the same port. On failure the caller's variable
// is left unwritten.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetFreePort(int32_t *port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_GetFreePort, everyPort, argument(port));
    if (!port)
        return outcome(everyPort, RVPLAY_ERR_BAD_ARGUMENT);
    Library &lib = library();
    std::lock_guard<std::mutex> lock(lib.allocation);
    // Port 0 is never handed out, so that 0 never names a live port.
    for (int32_t number = 1; number < portCount; ++number) {
        if (!lib.allocated[number]) {
            // A player made for this number earlier is used again rather than replaced, which is
            // what keeps pointers from portOf valid across a release.
            if (!lib.ports[number])
                lib.ports[number] = std::make_unique<PlayPort>(number);
            lib.allocated[number] = true;
            // The slot may hold an error from an earlier holder of the number or from a call that
            // has no port, and the new holder should not see it.
            lib.errors[number] = RVPLAY_ERR_NONE;
            *port = number;
            return 1;
        }
    }
    return outcome(everyPort, RVPLAY_ERR_NO_FREE_PORT);
}

// Tears the port down before freeing its number: the player is closed, its sound claims are
// dropped, and only then is the number marked free. In another order GetFreePort could hand the
// port out while it is still being closed.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ReleasePort(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_ReleasePort, port, port);
    PlayPort *player = portOf(port);
    if (!player)
        return outcome(port, RVPLAY_ERR_BAD_PORT);
    // Called without the allocation lock, because close() may wait for the playing thread. A
    // callback on that thread may be inside an export that needs the same lock in portOf, and the
    // two would then wait for each other.
    player->close();
    Library &lib = library();
    int32_t sounding = port;
    // Clears the exclusive sound only if this port holds it: with port 3 sounding, releasing port
    // 2 changes nothing. The exchange works on a copy because a failed compare writes the current
    // value into its first argument.
    lib.soundPort.compare_exchange_strong(sounding, -1);
    lib.soundShare[port] = false;
    std::lock_guard<std::mutex> lock(lib.allocation);
    lib.allocated[port] = false;
    return 1;
}

// Bypasses portOf, so the error of a released port can still be read. Reading does not clear the
// error, and a number out of range gets RVPLAY_ERR_BAD_PORT as the answer itself.
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetLastError(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetLastError, port, port);
    return inRange(port) ? library().errors[port].load() : uint32_t(RVPLAY_ERR_BAD_PORT);
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetStreamOpenMode(int32_t port, uint32_t mode)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetStreamOpenMode, port, port, mode);
    return onPort(port, [&](PlayPort &p) { return p.setStreamOpenMode(mode); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenStream(int32_t port, const uint8_t *header, uint32_t headerSize,
                                                 uint32_t bufferBytes)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_OpenStream, port, port, argument(header), headerSize, bufferBytes);
    return onPort(port, [&](PlayPort &p) {
        // The stream has to be open first, because inputData refuses a port without one. A null or
        // empty header is passed over and leaves the new stream without data.
        uint32_t error = p.openStream(bufferBytes);
        // A header given here is the start of the stream.
        if (error == RVPLAY_ERR_NONE && header && headerSize > 0)
            error = p.inputData(header, headerSize);
        return error;
    });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_InputData(int32_t port, const uint8_t *data, uint32_t length)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_InputData, port, port, argument(data), length);
    return onPort(port, [&](PlayPort &p) { return p.inputData(data, length); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseStream(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_CloseStream, port, port);
    return onPort(port, [&](PlayPort &p) { return p.closeStream(); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenFile(int32_t port, const char *fileName)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_OpenFile, port, port, argument(fileName));
    return onPort(port, [&](PlayPort &p) { return p.openFile(fileName); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseFile(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_CloseFile, port, port);
    return onPort(port, [&](PlayPort &p) { return p.closeFile(); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileRefCallBack(int32_t port, RVPLAY_FileRefCallBack function, intptr_t user)
{
    // A function pointer does not convert to const void * by itself, hence the cast. Only its
    // address goes into the recorded list, which holds integers.
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetFileRefCallBack, port, port, argument((const void *)function), user);
    return onPort(port, [&](PlayPort &p) { return p.setFileRefCallback(function, user); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileEndCallBack(int32_t port, RVPLAY_FileEndCallBack function, intptr_t user)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetFileEndCallBack, port, port, argument((const void *)function), user);
    return onPort(port, [&](PlayPort &p) { return p.setFileEndCallback(function, user); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFileEndMsg(int32_t port, uint32_t window, uint32_t message)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetFileEndMsg, port, port, window, message);
    return onPort(port, [&](PlayPort &p) { return p.setFileEndMessage(window, message); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Play(int32_t port, RVPLAY_Window window)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_Play, port, port, int64_t(window));
    return onPort(port, [&](PlayPort &p) { return p.play(window); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Stop(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_Stop, port, port);
    return onPort(port, [&](PlayPort &p) { return p.stop(); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Pause(int32_t port, uint32_t pause)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_Pause, port, port, pause);
    // Any nonzero value pauses and 0 resumes, while the record keeps the number exactly as it was
    // passed.
    return onPort(port, [&](PlayPort &p) { return p.pause(pause != 0); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Fast(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_Fast, port, port);
    // Fast and Slow move the same speed step in opposite directions, so one undoes the other
    // except at the ends of the range, where changeSpeed clamps.
    return onPort(port, [&](PlayPort &p) { return p.changeSpeed(+1); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_Slow(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_Slow, port, port);
    return onPort(port, [&](PlayPort &p) { return p.changeSpeed(-1); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OneByOne(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_OneByOne, port, port);
    // Leaves the port paused on the new frame; Play, or Pause with 0, sets it running again.
    return onPort(port, [&](PlayPort &p) { return p.step(+1); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OneByOneBack(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_OneByOneBack, port, port);
    return onPort(port, [&](PlayPort &p) { return p.step(-1); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetPlayPos(int32_t port, float position)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetPlayPos, port, port, argument(position));
    return onPort(port, [&](PlayPort &p) { return p.setPosition(position); });
}

RVPLAY_API float RVPLAY_CALL RVPLAY_GetPlayPos(int32_t port)
{
    RVPLAY_ENTER(float, RVPLAY_ORD_GetPlayPos, port, port);
    // Failure is shown by a value outside the 0 to 1 of a real position. The result of onPort can
    // be ignored because position() writes only on success, and the last error is set in either
    // case.
    float position = -1.0f;
    onPort(port, [&](PlayPort &p) { return p.position(&position); });
    return position;
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetCurrentFrameNum(int32_t port, uint32_t frame)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetCurrentFrameNum, port, port, frame);
    return onPort(port, [&](PlayPort &p) { return p.setCurrentFrame(frame); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RefreshPlay(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_RefreshPlay, port, port);
    return onPort(port, [&](PlayPort &p) { return p.refresh(); });
}

// The three values are recorded and then ignored. Going through onPort still makes the call fail
// for a port that is not handed out.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetCardNoTrack(int32_t port, uint32_t flag, uint32_t reserved1, uint32_t reserved2)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetCardNoTrack, port, port, flag, reserved1, reserved2);
    // Card tracking is a hardware feature this library has no use for.
    return onPort(port, [&](PlayPort &) { return uint32_t(RVPLAY_ERR_NONE); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RigisterDrawFun(int32_t port, RVPLAY_DrawCallBack function, intptr_t user)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_RigisterDrawFun, port, port, argument((const void *)function), user);
    return onPort(port, [&](PlayPort &p) { return p.setDrawCallback(function, user); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDisplayBuf(int32_t port, uint32_t frames)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetDisplayBuf, port, port, frames);
    return onPort(port, [&](PlayPort &p) { return p.setDisplayFrames(frames); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetRenderMode(int32_t port, uint32_t mode)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetRenderMode, port, port, mode);
    return onPort(port, [&](PlayPort &p) { return p.setRenderMode(mode); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDisplayRegion(int32_t port, uint32_t region, const RVPLAY_Rect *rect,
                                                       RVPLAY_Window window, uint32_t enable)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetDisplayRegion, port, port, region, argument(rect), int64_t(window), enable);
    return onPort(port, [&](PlayPort &p) { return p.setDisplayRegion(region, rect, window, enable != 0); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_RefreshPlayRegion(int32_t port, uint32_t region)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_RefreshPlayRegion, port, port, region);
    return onPort(port, [&](PlayPort &p) { return p.refreshRegion(region); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetColor(int32_t port, uint32_t region, int32_t *brightness,
                                               int32_t *contrast, int32_t *saturation, int32_t *hue)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_GetColor, port, port, region, argument(brightness), argument(contrast),
                 argument(saturation), argument(hue));
    // The order must match the one in SetColor, because PlayPort stores the four values by index
    // and does not know their names.
    int32_t *values[4] = {brightness, contrast, saturation, hue};
    // Colour is kept once per port, so only region 0 is accepted. The test sits inside the lambda,
    // so a bad port is reported ahead of a bad region.
    return onPort(port, [&](PlayPort &p) { return region == 0 ? p.colour(values) : uint32_t(RVPLAY_ERR_BAD_ARGUMENT); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetColor(int32_t port, uint32_t region, int32_t brightness, int32_t contrast,
                                               int32_t saturation, int32_t hue)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetColor, port, port, region, brightness, contrast, saturation, hue);
    const int32_t values[4] = {brightness, contrast, saturation, hue};
    return onPort(port, [&](PlayPort &p) { return region == 0 ? p.setColour(values) : uint32_t(RVPLAY_ERR_BAD_ARGUMENT); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_GetPictureSize(int32_t port, int32_t *width, int32_t *height)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_GetPictureSize, port, port, argument(width), argument(height));
    return onPort(port, [&](PlayPort &p) { return p.pictureSize(width, height); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CapturePicture(int32_t port, const char *fileName, uint32_t format)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_CapturePicture, port, port, argument(fileName), format);
    return onPort(port, [&](PlayPort &p) { return p.capture(fileName, format); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDecodeCallBack(int32_t port, RVPLAY_DecodeCallBack function)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetDecodeCallBack, port, port, argument((const void *)function));
    return onPort(port, [&](PlayPort &p) { return p.setDecodeCallback(function); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetVisibleDecCallBack(int32_t port, RVPLAY_DecodeCallBack function, intptr_t user)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetVisibleDecCallBack, port, port, argument((const void *)function), user);
    return onPort(port, [&](PlayPort &p) { return p.setVisibleDecodeCallback(function, user); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetDecCBStream(int32_t port, uint32_t stream)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetDecCBStream, port, port, stream);
    return onPort(port, [&](PlayPort &p) { return p.setDecodeStreams(stream); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetIVSTrack(int32_t port, uint32_t enable)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetIVSTrack, port, port, enable);
    // The ordinal serves as the key by which setSwitch chooses the field to change.
    return onPort(port, [&](PlayPort &p) { return p.setSwitch(RVPLAY_ORD_SetIVSTrack, enable != 0); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetFastOpen(int32_t port, uint32_t enable)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetFastOpen, port, port, enable);
    return onPort(port, [&](PlayPort &p) { return p.setSwitch(RVPLAY_ORD_SetFastOpen, enable != 0); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ResetBuffer(int32_t port, uint32_t type)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_ResetBuffer, port, port, type);
    return onPort(port, [&](PlayPort &p) { return p.resetBuffer(type); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetBufferValue(int32_t port, uint32_t type)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetBufferValue, port, port, type);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.bufferValue(type, value); });
}

// Gives the same value as GetBufferValue with RVPLAY_BUFFER_SOURCE, but is recorded under its own
// ordinal.
RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetSourceBufferRemain(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetSourceBufferRemain, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.bufferValue(RVPLAY_BUFFER_SOURCE, value); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_ResetSourceBuffer(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_ResetSourceBuffer, port, port);
    return onPort(port, [&](PlayPort &p) { return p.resetBuffer(RVPLAY_BUFFER_SOURCE); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_PlaySound(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_PlaySound, port, port);
    // The player itself is not used. onPort is there so that only a live port can take the sound,
    // which it does from the previous holder without an error.
    return onPort(port, [&](PlayPort &) {
        library().soundPort = port;
        return uint32_t(RVPLAY_ERR_NONE);
    });
}

// Ends the exclusive sound only; ports that share sound keep their flags. It succeeds even when no
// port was sounding.
RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopSound(void)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StopSound, everyPort);
    library().soundPort = -1;
    return 1;
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_PlaySoundShare(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_PlaySoundShare, port, port);
    return onPort(port, [&](PlayPort &) {
        library().soundShare[port] = true;
        return uint32_t(RVPLAY_ERR_NONE);
    });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopSoundShare(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StopSoundShare, port, port);
    return onPort(port, [&](PlayPort &) {
        // The exchange reads and clears the flag in one step, so of two calls at the same moment
        // only one succeeds. A port that was not sharing gets RVPLAY_ERR_WRONG_STATE.
        return library().soundShare[port].exchange(false) ? uint32_t(RVPLAY_ERR_NONE) : uint32_t(RVPLAY_ERR_WRONG_STATE);
    });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_SetVolume(int32_t port, uint32_t volume)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_SetVolume, port, port, volume);
    return onPort(port, [&](PlayPort &p) { return p.setVolume(volume); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetVolume(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetVolume, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) {
        // Bit 16 of the answer tells whether the port sounds, exclusively or shared, and the bits
        // below hold the volume. Since setVolume accepts at most 0xffff the two cannot overlap:
        // volume 0x8000 on a sounding port gives 0x18000.
        const bool sounding = library().soundPort == port || library().soundShare[port];
        *value = p.volume() | (sounding ? 0x10000u : 0u);
        return uint32_t(RVPLAY_ERR_NONE);
    });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetFileTime(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetFileTime, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.fileSeconds(value); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetPlayedTime(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetPlayedTime, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.playedSeconds(value); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetPlayedFrames(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetPlayedFrames, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.playedFrames(value); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetFileTotalFrames(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetFileTotalFrames, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.totalFrames(value); });
}

RVPLAY_API uint32_t RVPLAY_CALL RVPLAY_GetCurrentFrameNum(int32_t port)
{
    RVPLAY_ENTER(uint32_t, RVPLAY_ORD_GetCurrentFrameNum, port, port);
    return valueOf(port, [&](PlayPort &p, uint32_t *value) { return p.currentFrame(value); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_QueryInfo(int32_t port, uint32_t type, char *buffer, int32_t size,
                                                int32_t *returnedSize)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_QueryInfo, port, port, type, argument(buffer), size, argument(returnedSize));
    return onPort(port, [&](PlayPort &p) { return p.query(type, buffer, size, returnedSize); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StartDataRecord(int32_t port, uint32_t kind, uint32_t flags)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StartDataRecord, port, port, kind, flags);
    return onPort(port, [&](PlayPort &p) { return p.startRecord(kind, flags); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopDataRecord(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StopDataRecord, port, port);
    return onPort(port, [&](PlayPort &p) { return p.stopRecord(); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StartAVIResizeConvert(int32_t port, uint32_t kind, uint32_t width, uint32_t height)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StartAVIResizeConvert, port, port, kind, width, height);
    return onPort(port, [&](PlayPort &p) { return p.startConvert(kind, width, height); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_StopAVIResizeConvert(int32_t port)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_StopAVIResizeConvert, port, port);
    return onPort(port, [&](PlayPort &p) { return p.stopConvert(); });
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_OpenAudioRecord(RVPLAY_AudioCallBack function, int32_t bitsPerSample,
                                                      int32_t sampleRate, int32_t samplesPerBlock,
                                                      int32_t reserved, intptr_t user)
{
    // The reserved value is recorded but not passed on to the capture.
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_OpenAudioRecord, everyPort, argument((const void *)function), bitsPerSample,
                 sampleRate, samplesPerBlock, reserved, user);
    Library &lib = library();
    // Held through the whole open, as it is through the whole close, so the two cannot overlap on
    // the shared capture.
    std::lock_guard<std::mutex> lock(lib.audioMutex);
    return outcome(everyPort, lib.audio.open(function, bitsPerSample, sampleRate, samplesPerBlock, user));
}

RVPLAY_API int32_t RVPLAY_CALL RVPLAY_CloseAudioRecord(void)
{
    RVPLAY_ENTER(int32_t, RVPLAY_ORD_CloseAudioRecord, everyPort);
    Library &lib = library();
    std::lock_guard<std::mutex> lock(lib.audioMutex);
    return outcome(everyPort, lib.audio.close());
}

// Test hooks

RVPLAY_API int32_t RVPLAYTEST_CallCount(void)
{
    // The hooks do without RVPLAY_ENTER, so looking at the record adds nothing to it and their own
    // results cannot be forced.
    return CallRecord::instance().count();
}

RVPLAY_API int32_t RVPLAYTEST_GetCall(int32_t index, RVPLAYTEST_Call *call)
{
    return CallRecord::instance().call(index, call) ? 1 : 0;
}

RVPLAY_API void RVPLAYTEST_Reset(void)
{
    // Touches the call record only: ports, last errors and sound settings keep their state.
    CallRecord::instance().reset();
}

RVPLAY_API void RVPLAYTEST_ForceResult(int32_t ordinal, double result, uint32_t lastError)
{
    // A double holds every 32-bit integer and every float exactly, so one parameter serves all the
    // result types; forced() converts it to the type of the export.
    CallRecord::instance().force(ordinal, result, lastError);
}

RVPLAY_API int64_t RVPLAYTEST_SecondOfPicture(RVPLAY_DC dc)
{
    // Expects the surface that a draw callback was given. A null surface, or one without a
    // picture, answers -1.
    if (!dc || dc->image.isNull())
        return -1;
    return TestPattern::secondOf(dc->image);
}
