/*
 * Translates the plain C-style calls of the client interface into operations on the core's
 * services. Commands and most queries run as a lambda inside the runtime's withCore,
 * getDeviceState and getChannelPlayState go through readCore, and postMessage hands a request
 * block to the runtime. C strings are turned into Qt types before the lambda runs, and results go
 * back through pointers. The object has no state besides the runtime pointer, so what it reports
 * is read from the core at the time of the call.
 */
#include "SimLibrary.h"

#include "SimAudioService.h"
#include "SimFaceFeatures.h"
#include "SimFilePlayer.h"
#include "SimLiveService.h"
#include "SimPlaybackService.h"
#include "SimRecorderService.h"
#include "SimTalkService.h"
#include "SimRuntime.h"

#include <QImage>

#include <cstring>

namespace {

// A null id becomes an empty array, so the services get the same value for null and for "".
QByteArray idBytes(const char *id)
{
    return id ? QByteArray(id) : QByteArray();
}

// Lets a caller pass null for an output it does not want. T is deduced from both arguments, so an
// int output needs an int value; that is why flags are written as "? 1 : 0".
template <typename T> void put(T *out, T value)
{
    if (out)
        *out = value;
}

} // namespace

void SimLibrary::setNotifyCallback(VellixNotifyCallback callback, void *user)
{
    m_runtime->setCallback(callback, user);
}

void SimLibrary::shutdown()
{
    m_runtime->shutdown();
}

// A null message gives -1 without reaching the runtime; otherwise the runtime's own result is
// returned.
int SimLibrary::postMessage(const LogicMessage *message, int wait)
{
    Q_UNUSED(wait)  // the request is taken once this returns, which is what wait asks for
    if (!message)
        return -1;
    return m_runtime->post(*message);
}

int SimLibrary::openSound(const char *id, int channel, int window)
{
    const QByteArray session = idBytes(id);
    return m_runtime->withCore([&](SimCore &core) { return core.audio().openSound(session, channel, window); });
}

void SimLibrary::closeSound()
{
    m_runtime->withCore([](SimCore &core) { core.audio().closeSound(); });
}

// The volume belongs to the window; session and channel play no part in finding it.
void SimLibrary::setVolume(const char *id, int channel, int window, int volume)
{
    Q_UNUSED(id) Q_UNUSED(channel)
    m_runtime->withCore([&](SimCore &core) { core.audio().setVolume(window, volume); });
}

void SimLibrary::getVolume(const char *id, int channel, int window, int *volume)
{
    Q_UNUSED(id) Q_UNUSED(channel)
    put(volume, m_runtime->withCore([&](SimCore &core) { return core.audio().volume(window); }));
}

void SimLibrary::fastPlayback(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.playback().faster(window); });
}

void SimLibrary::slowPlayback(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.playback().slower(window); });
}

void SimLibrary::normalPlayback(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.playback().normal(window); });
}

void SimLibrary::stepPlayback(int window, int backward)
{
    // Any nonzero value steps backward, 0 steps forward.
    m_runtime->withCore([&](SimCore &core) { core.playback().step(window, backward != 0); });
}

int SimLibrary::openFilePlay(int type, const char *path, int window)
{
    // The path is read as UTF-8, and null is passed on as an empty path.
    const QString file = QString::fromUtf8(path ? path : "");
    return m_runtime->withCore([&](SimCore &core) { return core.filePlayer().open(type, file, window); });
}

void SimLibrary::closeFilePlay(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().close(window); });
}

void SimLibrary::pauseFilePlay(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().togglePause(window); });
}

void SimLibrary::fastFilePlay(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().faster(window); });
}

void SimLibrary::slowFilePlay(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().slower(window); });
}

void SimLibrary::normalFilePlay(int window)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().normal(window); });
}

void SimLibrary::stepFilePlay(int window, int backward)
{
    m_runtime->withCore([&](SimCore &core) { core.filePlayer().step(window, backward != 0); });
}

int SimLibrary::getDeviceState(const char *id, int *state, int *liveStreams, int *playbacks, int *recordings,
                               int *talking)
{
    const QByteArray session = idBytes(id);
    // The five values are read in one pass over the core, so they describe the same moment. The
    // return value is 0 whatever the id is; an unknown session shows in the values alone.
    m_runtime->readCore([&](SimCore &core) {
        put(state, core.sessionState(session));
        put(liveStreams, core.live().count(session));
        put(playbacks, core.playback().count(session));
        put(recordings, core.recorder().count(session));
        // Talking is asked for the device and not for the session. The check for a negative index
        // has to stay in front, as it keeps deviceTalking from being called for a session without
        // a device.
        const int device = core.sessions().deviceOf(session);
        put(talking, device >= 0 && core.talk().deviceTalking(device) ? 1 : 0);
    });
    return 0;
}

void SimLibrary::getChannelPlayState(const char *id, int channel, int stream, int *playing, int *playback,
                                     int *recording, int *talking)
{
    const QByteArray session = idBytes(id);
    m_runtime->readCore([&](SimCore &core) {
        put(playing, core.live().playing(session, channel, stream) ? 1 : 0);
        put(playback, core.playback().playing(session, channel, stream) ? 1 : 0);
        put(recording, core.recorder().recording(session, channel, stream) ? 1 : 0);
        // Unlike the three values above, talking does not depend on the stream.
        put(talking, core.talk().talking(session, channel) ? 1 : 0);
    });
}

void SimLibrary::getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                              int *stream)
{
    // Zeros go out first, so an idle window or an unknown kind reports "not playing" without a
    // branch of its own.
    put(playing, 0);
    put(paused, 0);
    put(step, 0);
    put(speed, 0);
    put(sound, 0);
    m_runtime->withCore([&](SimCore &core) {
        // The stream output stays as the caller preset it when the kind does not play there.
        if (kind == 0) {
            // Live video cannot be paused or stepped, so those two keep their zeros and the speed
            // is the fixed 25.
            if (const SimLiveView *view = core.live().view(window)) {
                put(playing, 1);
                put(speed, 25);
                put(sound, core.audio().soundOn(window) ? 1 : 0);
                put(stream, view->stream);
            }
        } else if (kind == 1) {
            // Pause, step and speed come from the playback's own clock, so they follow the control
            // calls made for this window.
            if (const SimDevicePlayback *playback = core.playback().at(window)) {
                put(playing, 1);
                put(paused, playback->clock.paused() ? 1 : 0);
                put(step, playback->clock.stepping() ? 1 : 0);
                put(speed, playback->clock.speed());
                put(sound, core.audio().soundOn(window) ? 1 : 0);
                put(stream, playback->stream);
            }
        } else if (kind == 2 && core.filePlayer().playing(window)) {
            // Locals take the state because the caller's pointers may be null. The stream is not
            // written for this kind.
            int filePaused = 0, fileStep = 0, fileSpeed = 25;
            core.filePlayer().state(window, &filePaused, &fileStep, &fileSpeed);
            put(playing, 1);
            put(paused, filePaused);
            put(step, fileStep);
            put(speed, fileSpeed);
            put(sound, core.audio().soundOn(window) ? 1 : 0);
        }
    });
}

int SimLibrary::getSoundState(int *kind, int *reserved, int *on, char id[64], int *channel, int *window,
                              int *reserved2)
{
    // soundState gets pointers to these locals, never the caller's, which may be null.
    int soundKind = 0, soundChannel = 0, soundWindow = 0;
    QByteArray soundId;
    const bool open = m_runtime->withCore([&](SimCore &core) {
        return core.audio().soundState(&soundKind, &soundId, &soundChannel, &soundWindow);
    });
    put(kind, soundKind);
    put(reserved, 0);
    put(on, open ? 1 : 0);
    if (id) {
        // The whole 64 bytes are cleared so that nothing old follows a short id. A longer id is
        // cut to 63 characters plus the terminating NUL.
        std::memset(id, 0, 64);
        qstrncpy(id, soundId.constData(), 64);
    }
    put(channel, soundChannel);
    put(window, soundWindow);
    put(reserved2, 0);
    return 0;
}

void SimLibrary::getVideoSize(int window, int *reserved, int *width, int *height)
{
    put(reserved, 0);
    // The order decides: a live view comes first, then a device playback, and the file player
    // answers for whatever is left.
    const QSize size = m_runtime->withCore([&](SimCore &core) {
        if (const SimLiveView *view = core.live().view(window))
            return core.live().size(*view);
        if (const SimDevicePlayback *playback = core.playback().at(window))
            return core.playback().size(*playback);
        return core.filePlayer().size(window);
    });
    // A default QSize is -1 x -1, so an invalid size is reported as 0 x 0.
    put(width, size.isValid() ? size.width() : 0);
    put(height, size.isValid() ? size.height() : 0);
}

int SimLibrary::getStreamInfo(int window, const char *id, int channel, int *streamType, int *bytesPerSecond)
{
    Q_UNUSED(id) Q_UNUSED(channel)
    put(streamType, 0);
    put(bytesPerSecond, 0);
    // Live windows alone have stream information. For other windows the result is -1 and both
    // outputs keep the zeros set above.
    return m_runtime->withCore([&](SimCore &core) {
        const SimLiveView *view = core.live().view(window);
        if (!view)
            return -1;
        put(streamType, view->stream);
        put(bytesPerSecond, core.live().bytesPerSecond(*view));
        return 0;
    });
}

void SimLibrary::setAlarmFilePaths(const char *pictureFolder, const char *videoFolder, int reserved)
{
    Q_UNUSED(reserved)
    const QString pictures = QString::fromUtf8(pictureFolder ? pictureFolder : "");
    const QString videos = QString::fromUtf8(videoFolder ? videoFolder : "");
    m_runtime->withCore([&](SimCore &core) { core.setAlarmFolders(pictures, videos); });
}

// The length counts 32-bit values, not bytes: a length of 128 needs a buffer of 512 bytes.
unsigned SimLibrary::getFaceFeatureLength()
{
    return unsigned(m_runtime->withCore([](SimCore &core) { return core.site().faceFeatureLength; }));
}

// Pixels win over the path, which is tried when the pixel arguments do not pass the size check.
// The result is 1 once the feature is written, and 0 with the buffer untouched.
int SimLibrary::extractFaceFeature(const char *path, const unsigned char *rgb888, int reserved1, int reserved2,
                                   int width, int height, int byteCount, void *feature)
{
    Q_UNUSED(reserved1) Q_UNUSED(reserved2)
    if (!feature)
        return 0;
    QImage picture;
    // For 101 x 50 pixels at least 101 * 3 * 50 = 15150 bytes are needed; 15200 bytes give a
    // stride of 304, one byte of padding per row. copy() is needed because a QImage built on a
    // buffer only refers to the caller's memory.
    if (rgb888 && width > 0 && height > 0 && byteCount >= width * 3 * height) {
        // Rows may be padded: the stride is whatever byteCount spreads over the rows.
        picture = QImage(rgb888, width, height, byteCount / height, QImage::Format_RGB888).copy();
    } else if (path && *path) {
        picture.load(QString::fromUtf8(path));
    }
    // This enters and leaves the core by itself, so the extraction below runs outside of it.
    const int length = int(getFaceFeatureLength());
    const QVector<quint32> values = SimFaceFeatures::extract(picture, length);
    if (values.isEmpty())
        return 0;
    // The copy relies on extract() giving length values whenever its result is not empty.
    std::memcpy(feature, values.constData(), size_t(length) * sizeof(quint32));
    return 1;
}
