/*
 * Implements the Vellix interface as a thin layer over one SimRuntime. The reserved methods do
 * nothing, and the others forward to the runtime or, through it, to a service of the core. Outputs
 * are written through pointers, and a null pointer skips that output.
 */
#pragma once
// The logic object the client drives. Requests go to the core under the
// runtime's lock; direct queries read the state there and never wait.

#include "Vellix.h"

// A forward declaration is enough, since the header holds just a pointer.
class SimRuntime;

class SimLibrary final : public Vellix
{
public:
    // The runtime is not owned: it has to be non-null and outlive this object.
    explicit SimLibrary(SimRuntime *runtime) : m_runtime(runtime) {}
    ~SimLibrary() override = default;

    void reserved1() override {}
    void setNotifyCallback(VellixNotifyCallback callback, void *user) override;
    void shutdown() override;
    void reserved4() override {}
    // The result is -1 for a null message; wait has no effect.
    int postMessage(const LogicMessage *message, int wait) override;
    void reserved6() override {}
    void reserved7() override {}
    int openSound(const char *id, int channel, int window) override;
    void closeSound() override;
    void setVolume(const char *id, int channel, int window, int volume) override;
    void getVolume(const char *id, int channel, int window, int *volume) override;
    void fastPlayback(int window) override;
    void slowPlayback(int window) override;
    void normalPlayback(int window) override;
    void stepPlayback(int window, int backward) override;
    void reserved16() override {}
    int openFilePlay(int type, const char *path, int window) override;
    void closeFilePlay(int window) override;
    void pauseFilePlay(int window) override;
    void fastFilePlay(int window) override;
    void slowFilePlay(int window) override;
    void normalFilePlay(int window) override;
    void stepFilePlay(int window, int backward) override;
    int getDeviceState(const char *id, int *state, int *liveStreams, int *playbacks, int *recordings,
                       int *talking) override;
    void getChannelPlayState(const char *id, int channel, int stream, int *playing, int *playback,
                             int *recording, int *talking) override;
    // The kind is 0 for live, 1 for device playback and 2 for a local file. Preset stream before
    // the call, as it is written just for kinds 0 and 1 when the window plays.
    void getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                      int *stream) override;
    // The id is null or a buffer of at least 64 bytes.
    int getSoundState(int *kind, int *reserved, int *on, char id[64], int *channel, int *window,
                      int *reserved2) override;
    void getVideoSize(int window, int *reserved, int *width, int *height) override;
    // Returns 0 for a live window, -1 otherwise.
    int getStreamInfo(int window, const char *id, int channel, int *streamType, int *bytesPerSecond) override;
    void setAlarmFilePaths(const char *pictureFolder, const char *videoFolder, int reserved) override;
    unsigned getFaceFeatureLength() override;
    // The feature buffer needs room for getFaceFeatureLength() 32-bit values.
    int extractFaceFeature(const char *path, const unsigned char *rgb888, int reserved1, int reserved2, int width,
                           int height, int byteCount, void *feature) override;

private:
    SimRuntime *m_runtime;
};
