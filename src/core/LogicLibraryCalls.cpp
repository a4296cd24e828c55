/*
 * Forwards direct questions and controls to the Vellix object, turning Qt strings into UTF-8 and
 * 1-based channels into 0-based ones where a call needs it. Queries collect answers in zeroed
 * locals and copy them out through whichever pointers the caller supplied, so outputs are defined
 * even when no library is present. Controls without an answer go through callIfLoaded, which drops
 * them when the pointer is null. openSound and setVolume first ask isOnline, which itself rests on
 * getDeviceState. The one piece of shared state is the library pointer, held by reference and read
 * afresh in every call.
 */
#include "core/LogicLibraryCalls.h"

#include "core/LogicRequest.h"

#include <QDir>

using LogicRequest::valueOf;

namespace {

// A control without an answer, sent only when there is a library.
template <typename... Params, typename... Args>
void callIfLoaded(Vellix *library, void (Vellix::*call)(Params...), Args... args)
{
    // Params and Args are deduced separately, so an argument may convert to the library's
    // parameter type at the call. Only library methods that return void match this helper.
    if (library)
        (library->*call)(args...);
}

} // namespace

// Binds to the owner's pointer variable instead of copying its value, so a library set or cleared
// later is seen by the next call. That variable must outlive this object.
LogicLibraryCalls::LogicLibraryCalls(Vellix *const &library)
    : m_library(library)
{
}

// The state starts at 0 and stays there without a library, so a missing library counts as offline.
bool LogicLibraryCalls::isOnline(const QString &deviceId) const
{
    int state = 0;
    getDeviceState(deviceId, &state);
    return state == 1;
}

// The library gets the addresses of five real ints whatever the caller passed, so callers may
// leave out outputs they don't need. A result of -1 with all outputs zero is what a missing
// library gives.
int LogicLibraryCalls::getDeviceState(const QString &deviceId, int *state, int *out2, int *out3, int *out4,
                                      int *out5) const
{
    int values[5] = {0, 0, 0, 0, 0};
    int result = -1;
    // The temporary UTF-8 array lives until the end of this full expression, so the pointer is
    // good during the call but must not be kept in a variable.
    if (m_library)
        result = m_library->getDeviceState(deviceId.toUtf8().constData(), &values[0], &values[1], &values[2],
                                           &values[3], &values[4]);
    int *outs[5] = {state, out2, out3, out4, out5};
    for (int i = 0; i < 5; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
    return result;
}

// The channel is 1-based here and travels minus one: channel 1 is asked for as 0. There is no
// result to check, so all zeros can also mean that no library is loaded.
void LogicLibraryCalls::getChannelPlayState(const QString &deviceId, int channel, int stream, int *playing,
                                            int *playbackOpen, int *recording, int *talking) const
{
    int values[4] = {0, 0, 0, 0};
    if (m_library)
        m_library->getChannelPlayState(deviceId.toUtf8().constData(), channel - 1, stream, &values[0], &values[1],
                                       &values[2], &values[3]);
    int *outs[4] = {playing, playbackOpen, recording, talking};
    for (int i = 0; i < 4; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
}

void LogicLibraryCalls::getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                                     int *stream) const
{
    // The library leaves stream alone when nothing plays: keep what the caller preset.
    int values[6] = {0, 0, 0, 0, 0, stream ? *stream : 0};
    if (m_library)
        m_library->getPlayState(kind, window, &values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
    // values[5] was seeded from *stream, so copying it back leaves the caller's preset unchanged
    // when the library wrote nothing, or when there is no library. The other five fall back to 0.
    int *outs[6] = {playing, paused, step, speed, sound, stream};
    for (int i = 0; i < 6; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
}

// The channel is handed on as given, without the minus one that getChannelPlayState applies. Both
// outputs are written even when the result is -1, and are then 0 if no library was there.
int LogicLibraryCalls::getStreamInfo(int window, const QString &deviceId, int channel, int *streamType,
                                     int *bytesPerSecond) const
{
    int type = 0;
    int rate = 0;
    int result = -1;
    if (m_library)
        result = m_library->getStreamInfo(window, deviceId.toUtf8().constData(), channel, &type, &rate);
    if (streamType)
        *streamType = type;
    if (bytesPerSecond)
        *bytesPerSecond = rate;
    return result;
}

// A width and height of 0 can mean that no library is loaded, so callers should test for it before
// dividing by either.
void LogicLibraryCalls::getVideoSize(int window, int *reserved, int *width, int *height) const
{
    int values[3] = {0, 0, 0};
    if (m_library)
        m_library->getVideoSize(window, &values[0], &values[1], &values[2]);
    if (reserved)
        *reserved = values[0];
    if (width)
        *width = values[1];
    if (height)
        *height = values[2];
}

// Returning 0 means the call was passed on to the library; no outcome of the library call is
// reported. A null play sends window handle 0.
int LogicLibraryCalls::openSound(const QString &deviceId, int *channel, PLAYDATA *play)
{
    if (!isOnline(deviceId) || !m_library)
        return -1;
    m_library->openSound(deviceId.toUtf8().constData(), valueOf(channel) - 1, play ? play->hwnd : 0);
    return 0;
}

void LogicLibraryCalls::closeSound() { callIfLoaded(m_library, &Vellix::closeSound); }

int LogicLibraryCalls::setVolume(const QString &deviceId, int *channel, int *window, int *volume)
{
    // The online question comes first and goes to the library each time, so an offline device
    // costs one state query and changes nothing. Null channel, window or volume pointers are read
    // as 0 by valueOf.
    if (!isOnline(deviceId) || !m_library)
        return -1;
    m_library->setVolume(deviceId.toUtf8().constData(), valueOf(channel) - 1, valueOf(window), valueOf(volume));
    return 0;
}

void LogicLibraryCalls::getVolume(const QString &deviceId, int *channel, int *window, int *volume) const
{
    int value = 0;
    if (m_library)
        m_library->getVolume(deviceId.toUtf8().constData(), valueOf(channel) - 1, valueOf(window), &value);
    if (volume)
        *volume = value;
}

// The library reports a 0-based channel, which goes out plus one: 0 becomes 1. Without a library
// the channel therefore reads 1 with an empty id, so look at the result, -1 in that case, before
// using it.
int LogicLibraryCalls::getSoundState(int *kind, int *reserved, int *on, QString *deviceId, int *channel, int *window,
                                     int *reserved2) const
{
    int values[6] = {0, 0, 0, 0, 0, 0};
    char id[64] = {};
    int result = -1;
    if (m_library)
        result = m_library->getSoundState(&values[0], &values[1], &values[2], id, &values[3], &values[4], &values[5]);
    // Forces an end to the text even if the library filled all 64 bytes, because fromUtf8 reads up
    // to the first NUL.
    id[sizeof id - 1] = '\0';
    if (kind)
        *kind = values[0];
    if (reserved)
        *reserved = values[1];
    if (on)
        *on = values[2];
    if (deviceId)
        *deviceId = QString::fromUtf8(id);
    if (channel)
        *channel = values[3] + 1;
    if (window)
        *window = values[4];
    if (reserved2)
        *reserved2 = values[5];
    return result;
}

void LogicLibraryCalls::fastPlayback(int window) { callIfLoaded(m_library, &Vellix::fastPlayback, window); }
void LogicLibraryCalls::slowPlayback(int window) { callIfLoaded(m_library, &Vellix::slowPlayback, window); }
void LogicLibraryCalls::normalPlayback(int window) { callIfLoaded(m_library, &Vellix::normalPlayback, window); }

void LogicLibraryCalls::stepPlayback(int window, int backward)
{
    callIfLoaded(m_library, &Vellix::stepPlayback, window, backward);
}

// Returns 0 without a library, where the device queries above return -1.
int LogicLibraryCalls::openFilePlay(int type, const QString &path, int window)
{
    if (!m_library)
        return 0;
    return m_library->openFilePlay(type, QDir::toNativeSeparators(path).toUtf8().constData(), window);
}

void LogicLibraryCalls::closeFilePlay(int window) { callIfLoaded(m_library, &Vellix::closeFilePlay, window); }
void LogicLibraryCalls::pauseFilePlay(int window) { callIfLoaded(m_library, &Vellix::pauseFilePlay, window); }
void LogicLibraryCalls::fastFilePlay(int window) { callIfLoaded(m_library, &Vellix::fastFilePlay, window); }
void LogicLibraryCalls::slowFilePlay(int window) { callIfLoaded(m_library, &Vellix::slowFilePlay, window); }
void LogicLibraryCalls::normalFilePlay(int window) { callIfLoaded(m_library, &Vellix::normalFilePlay, window); }

void LogicLibraryCalls::stepFilePlay(int window, int backward)
{
    callIfLoaded(m_library, &Vellix::stepFilePlay, window, backward);
}

unsigned LogicLibraryCalls::getFaceFeatureLength() const
{
    return m_library ? m_library->getFaceFeatureLength() : 0;
}

// Without a library this returns 0 and leaves feature untouched. The image pointer, its sizes and
// the feature pointer are passed through unchanged, so the caller answers for their agreement.
int LogicLibraryCalls::extractFaceFeature(const QString &path, const unsigned char *rgb888, int reserved1,
                                          int reserved2, int width, int height, int byteCount, void *feature)
{
    if (!m_library)
        return 0;
    return m_library->extractFaceFeature(QDir::toNativeSeparators(path).toUtf8().constData(), rgb888, reserved1,
                                         reserved2, width, height, byteCount, feature);
}
