#pragma once
// Plays one WAV file at a time on the SDL 1.2 audio device, at most one start
// per kStartGapMs: a burst of alarms restarts the device once, not per alarm.
// SDL has one audio device per process, so only one player lives at a time.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class AlarmSoundPlayer
{
public:
    // Monotonic milliseconds; injectable so the start gap can be tested.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kStartGapMs = 3000;

    // Initialises the audio subsystem and starts the gap clock, so nothing
    // plays within the first kStartGapMs either.
    explicit AlarmSoundPlayer(Clock clock = Clock());
    ~AlarmSoundPlayer();
    AlarmSoundPlayer(const AlarmSoundPlayer &) = delete;
    AlarmSoundPlayer &operator=(const AlarmSoundPlayer &) = delete;

    bool isAudioReady() const;

    // Starts the file from its beginning, replacing what plays. Returns false
    // (and keeps the gap clock) for an empty path, a call inside the gap, and
    // a file that cannot be loaded or played.
    bool play(const QString &path);

    // Stops the device and loads the file's samples without starting it. A file
    // WaveFile refuses is not loaded; the refusal is logged.
    bool load(const QString &path);

    // The device's fill callback, run on SDL's audio thread; userdata is the player.
    static void fillAudio(void *userdata, quint8 *stream, int length);

    // Bytes of the current sound and how many were handed to the device.
    quint32 soundLength() const;
    int playPosition() const;
    bool isDeviceOpen() const;

private:
    void stop();
    void freeSamples();

    struct Sound;
    std::unique_ptr<Sound> m_sound;
    Clock m_clock;
    qint64 m_lastStart = 0;
    bool m_audioReady = false;
};
