#pragma once
// The direct questions and controls on the logic library object: device and
// channel states, the play state of a window, sound and volume, the speed of
// device and file playback, and the face features. Unlike the requests these
// are plain calls that answer at once; without a library each answers zero
// (or -1 where it returns a result) and leaves nothing posted.

#include "records/SharedRecords.h"

#include "Vellix.h"

#include <QString>

class LogicLibraryCalls
{
public:
    // The bridge's library pointer, which the bridge sets and clears.
    explicit LogicLibraryCalls(Vellix *const &library);
    Vellix *library() const { return m_library; }

    // State 1 is online; the other outputs count the live streams, playbacks,
    // recordings and talks the device has open.
    int getDeviceState(const QString &deviceId, int *state, int *out2 = nullptr, int *out3 = nullptr,
                       int *out4 = nullptr, int *out5 = nullptr) const;
    bool isOnline(const QString &deviceId) const;

    // Each output 0 or 1: live open, device playback open, recording, talking (channel 1-based).
    void getChannelPlayState(const QString &deviceId, int channel, int stream, int *playing, int *playbackOpen,
                             int *recording, int *talking) const;
    void getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                      int *stream) const;
    int getStreamInfo(int window, const QString &deviceId, int channel, int *streamType, int *bytesPerSecond) const;
    void getVideoSize(int window, int *reserved, int *width, int *height) const;

    // -1, opening nothing, unless the device is online.
    int openSound(const QString &deviceId, int *channel, PLAYDATA *play);
    void closeSound();
    // -1, setting nothing, unless the device is online.
    int setVolume(const QString &deviceId, int *channel, int *window, int *volume);
    void getVolume(const QString &deviceId, int *channel, int *window, int *volume) const;
    // The id of the device with sound and its 1-based channel.
    int getSoundState(int *kind, int *reserved, int *on, QString *deviceId, int *channel, int *window,
                      int *reserved2) const;

    void fastPlayback(int window);
    void slowPlayback(int window);
    void normalPlayback(int window);
    void stepPlayback(int window, int backward);

    int openFilePlay(int type, const QString &path, int window);
    void closeFilePlay(int window);
    void pauseFilePlay(int window);
    void fastFilePlay(int window);
    void slowFilePlay(int window);
    void normalFilePlay(int window);
    void stepFilePlay(int window, int backward);

    unsigned getFaceFeatureLength() const;
    int extractFaceFeature(const QString &path, const unsigned char *rgb888, int reserved1, int reserved2, int width,
                           int height, int byteCount, void *feature);

private:
    Vellix *const &m_library;
};
