#include "SimLibrary.h"

#include "SimFaceFeatures.h"
#include "SimRuntime.h"

#include <QImage>

#include <cstring>

namespace {

QByteArray idBytes(const char *id)
{
    return id ? QByteArray(id) : QByteArray();
}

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

int SimLibrary::postMessage(const LogicMessage *message, int wait)
{
    Q_UNUSED(wait)  // the request is taken once this returns, which is what wait asks for
    if (!message)
        return -1;
    return m_runtime->post(*message);
}

int SimLibrary::openSound(const char *id, int channel, int window)
{
    Q_UNUSED(id) Q_UNUSED(channel) Q_UNUSED(window)
    return -1;
}

void SimLibrary::closeSound() {}

void SimLibrary::setVolume(const char *id, int channel, int window, int volume)
{
    Q_UNUSED(id) Q_UNUSED(channel) Q_UNUSED(window) Q_UNUSED(volume)
}

void SimLibrary::getVolume(const char *id, int channel, int window, int *volume)
{
    Q_UNUSED(id) Q_UNUSED(channel) Q_UNUSED(window)
    put(volume, 0);
}

void SimLibrary::fastPlayback(int window) { Q_UNUSED(window) }
void SimLibrary::slowPlayback(int window) { Q_UNUSED(window) }
void SimLibrary::normalPlayback(int window) { Q_UNUSED(window) }
void SimLibrary::stepPlayback(int window, int backward) { Q_UNUSED(window) Q_UNUSED(backward) }

int SimLibrary::openFilePlay(int type, const char *path, int window)
{
    Q_UNUSED(type) Q_UNUSED(path) Q_UNUSED(window)
    return 0;
}

void SimLibrary::closeFilePlay(int window) { Q_UNUSED(window) }
void SimLibrary::pauseFilePlay(int window) { Q_UNUSED(window) }
void SimLibrary::fastFilePlay(int window) { Q_UNUSED(window) }
void SimLibrary::slowFilePlay(int window) { Q_UNUSED(window) }
void SimLibrary::normalFilePlay(int window) { Q_UNUSED(window) }
void SimLibrary::stepFilePlay(int window, int backward) { Q_UNUSED(window) Q_UNUSED(backward) }

int SimLibrary::getDeviceState(const char *id, int *state, int *liveStreams, int *playbacks, int *recordings,
                               int *talking)
{
    const QByteArray session = idBytes(id);
    const int value = m_runtime->withCore([&](SimCore &core) { return core.sessionState(session); });
    put(state, value);
    put(liveStreams, 0);
    put(playbacks, 0);
    put(recordings, 0);
    put(talking, 0);
    return 0;
}

void SimLibrary::getChannelPlayState(const char *id, int channel, int stream, int *playing, int *playback,
                                     int *recording, int *talking)
{
    Q_UNUSED(id) Q_UNUSED(channel) Q_UNUSED(stream)
    put(playing, 0);
    put(playback, 0);
    put(recording, 0);
    put(talking, 0);
}

void SimLibrary::getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                              int *stream)
{
    Q_UNUSED(kind) Q_UNUSED(window) Q_UNUSED(stream)
    put(playing, 0);
    put(paused, 0);
    put(step, 0);
    put(speed, 0);
    put(sound, 0);
}

int SimLibrary::getSoundState(int *kind, int *reserved, int *on, char id[64], int *channel, int *window,
                              int *reserved2)
{
    put(kind, 0);
    put(reserved, 0);
    put(on, 0);
    if (id)
        std::memset(id, 0, 64);
    put(channel, 0);
    put(window, 0);
    put(reserved2, 0);
    return 0;
}

void SimLibrary::getVideoSize(int window, int *reserved, int *width, int *height)
{
    Q_UNUSED(window)
    put(reserved, 0);
    put(width, 0);
    put(height, 0);
}

int SimLibrary::getStreamInfo(int window, const char *id, int channel, int *streamType, int *bytesPerSecond)
{
    Q_UNUSED(window) Q_UNUSED(id) Q_UNUSED(channel)
    put(streamType, 0);
    put(bytesPerSecond, 0);
    return -1;
}

void SimLibrary::setAlarmFilePaths(const char *pictureFolder, const char *videoFolder, int reserved)
{
    Q_UNUSED(reserved)
    const QString pictures = QString::fromUtf8(pictureFolder ? pictureFolder : "");
    const QString videos = QString::fromUtf8(videoFolder ? videoFolder : "");
    m_runtime->withCore([&](SimCore &core) { core.setAlarmFolders(pictures, videos); });
}

unsigned SimLibrary::getFaceFeatureLength()
{
    return unsigned(m_runtime->withCore([](SimCore &core) { return core.site().faceFeatureLength; }));
}

int SimLibrary::extractFaceFeature(const char *path, const unsigned char *rgb888, int reserved1, int reserved2,
                                   int width, int height, int byteCount, void *feature)
{
    Q_UNUSED(reserved1) Q_UNUSED(reserved2)
    if (!feature)
        return 0;
    QImage picture;
    if (rgb888 && width > 0 && height > 0 && byteCount >= width * 3 * height) {
        // Rows may be padded: the stride is whatever byteCount spreads over the rows.
        picture = QImage(rgb888, width, height, byteCount / height, QImage::Format_RGB888).copy();
    } else if (path && *path) {
        picture.load(QString::fromUtf8(path));
    }
    const int length = int(getFaceFeatureLength());
    const QVector<quint32> values = SimFaceFeatures::extract(picture, length);
    if (values.isEmpty())
        return 0;
    std::memcpy(feature, values.constData(), size_t(length) * sizeof(quint32));
    return 1;
}
