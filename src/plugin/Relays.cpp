/*
 * Stands between the play library's callbacks and the host's. Each relay loads the host callback
 * from PluginState at call time, so the host can replace or clear it without registering again
 * with the library. With no host callback set, the event is dropped.
 */
#include "Relays.h"

#include "PluginState.h"

int32_t Relays::hostFrameType(int32_t libraryType)
{
    switch (libraryType) {
    case RVPLAY_FRAME_AUDIO_PCM16: return PLAYSDK_FRAME_AUDIO_PCM16;
    case RVPLAY_FRAME_YV12: return PLAYSDK_FRAME_YV12;
    case RVPLAY_FRAME_RGB32: return PLAYSDK_FRAME_RGB32;
    case RVPLAY_FRAME_AUDIO_PCM8: return PLAYSDK_FRAME_AUDIO_PCM8;
    case RVPLAY_FRAME_UYVY: return PLAYSDK_FRAME_UYVY;
    default: return PLAYSDK_FRAME_UNKNOWN;
    }
}

void RVPLAY_CALL Relays::draw(int32_t port, RVPLAY_DC dc, intptr_t)
{
    PluginState &state = PluginState::instance();
    // Loaded once into a local: the host may clear the callback from another thread between the
    // test and the call, and a second load could then give null.
    const PlaySDK_DrawCallBack host = state.draw.load();
    if (host && state.drawEnabled(port))
        host(port, dc, state.drawUser.load(), state.hostId.load());
}

void RVPLAY_CALL Relays::decode(int32_t port, const char *data, int32_t size, const RVPLAY_FrameInfo *frame,
                                intptr_t, intptr_t)
{
    PluginState &state = PluginState::instance();
    const PlaySDK_DecodeCallBack host = state.decode.load();
    if (!host)
        return;
    // Lives on this stack frame, so the host may use the frame info only during the call. A null
    // frame from the library stays null for the host.
    PlaySDK_FrameInfo copy{};
    if (frame) {
        copy.width = frame->width;
        copy.height = frame->height;
        copy.stamp = frame->stamp;
        copy.type = hostFrameType(frame->type);
        copy.frameRate = frame->frameRate;
    }
    host(port, data, size, frame ? &copy : nullptr, state.decodeUser.load(), state.hostId.load());
}

// The audio callback type has no host id, so the library's user value is passed through as it
// came. Without a host callback the answer is 0.
int32_t RVPLAY_CALL Relays::audio(const uint8_t *samples, uint32_t length, intptr_t user)
{
    const PlaySDK_AudioCallBack host = PluginState::instance().audio.load();
    return host ? host(samples, length, user) : 0;
}

void RVPLAY_CALL Relays::fileEnd(int32_t port, intptr_t user)
{
    PluginState &state = PluginState::instance();
    const PlaySDK_FileEndCallBack host = state.fileEnd.load();
    if (host)
        host(port, uint32_t(user), state.hostId.load());
}
