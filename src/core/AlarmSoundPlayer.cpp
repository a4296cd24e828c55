#include "core/AlarmSoundPlayer.h"

#include "core/CoreLogging.h"
#include "core/WaveFile.h"

#include <QElapsedTimer>

#include <SDL.h>

#include <cstring>

// Written by the GUI thread only while the device is closed; read by the fill
// callback only while it is open, so no lock is needed.
struct AlarmSoundPlayer::Sound
{
    SDL_AudioSpec spec;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    int position = 0;
    bool deviceOpen = false;
};

namespace {
AlarmSoundPlayer::Clock monotonicClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

Uint8 silenceOf(Uint16 format)
{
    return format == AUDIO_U8 ? 0x80 : 0x00;
}
} // namespace

AlarmSoundPlayer::AlarmSoundPlayer(Clock clock)
    : m_sound(new Sound), m_clock(clock ? std::move(clock) : monotonicClock())
{
    std::memset(&m_sound->spec, 0, sizeof(m_sound->spec));
    // No parachute: SDL must not take over the client's own fatal-signal handling.
    // SDL 1.2 reports success without any usable driver; ask for the driver too.
    char driver[32] = {};
    m_audioReady = SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) == 0
                   && SDL_AudioDriverName(driver, sizeof(driver)) != nullptr;
    if (!m_audioReady)
        qCDebug(lcCore) << Q_FUNC_INFO << "SDL audio init error!";
    m_lastStart = m_clock();
}

AlarmSoundPlayer::~AlarmSoundPlayer()
{
    stop();
    SDL_Quit();
}

bool AlarmSoundPlayer::isAudioReady() const
{
    return m_audioReady;
}

void AlarmSoundPlayer::freeSamples()
{
    if (m_sound->samples) {
        SDL_FreeWAV(m_sound->samples);
        m_sound->samples = nullptr;
    }
    m_sound->length = 0;
    m_sound->position = 0;
}

void AlarmSoundPlayer::stop()
{
    // Closing waits for the callback to finish, so the samples can go after it.
    if (m_sound->deviceOpen || SDL_GetAudioStatus() != SDL_AUDIO_STOPPED)
        SDL_CloseAudio();
    m_sound->deviceOpen = false;
    freeSamples();
}

bool AlarmSoundPlayer::load(const QString &path)
{
    stop();
    // SDL believes the sizes the file claims; a damaged or huge file is not handed to it.
    const QString refused = WaveFile::refusal(path);
    if (!refused.isEmpty()) {
        qCWarning(lcCore).noquote() << "alarm sound refused:" << path << "-" << refused;
        return false;
    }
    SDL_AudioSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    SDL_RWops *file = SDL_RWFromFile(path.toUtf8().constData(), "rb");
    // The loader closes the file, also when it fails.
    if (!SDL_LoadWAV_RW(file, 1, &spec, &samples, &length)) {
        qCDebug(lcCore) << Q_FUNC_INFO << "SDL load wave error:" << SDL_GetError();
        return false;
    }
    spec.silence = silenceOf(spec.format);
    m_sound->spec = spec;
    m_sound->samples = samples;
    m_sound->length = length;
    m_sound->position = 0;
    return true;
}

bool AlarmSoundPlayer::play(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_clock() - m_lastStart < kStartGapMs)
        return false;
    if (!load(path))
        return false;
    m_sound->spec.callback = &AlarmSoundPlayer::fillAudio;
    m_sound->spec.userdata = this;
    // No obtained format: SDL converts the file's own format for the hardware.
    if (SDL_OpenAudio(&m_sound->spec, nullptr) < 0) {
        qCDebug(lcCore) << Q_FUNC_INFO << "SDL open audio failed:" << SDL_GetError();
        freeSamples();
        return false;
    }
    m_sound->deviceOpen = true;
    SDL_PauseAudio(0);
    m_lastStart = m_clock();
    return true;
}

void AlarmSoundPlayer::fillAudio(void *userdata, quint8 *stream, int length)
{
    auto *player = static_cast<AlarmSoundPlayer *>(userdata);
    if (!player || length <= 0)
        return;
    Sound &sound = *player->m_sound;
    const qint64 remaining = qint64(sound.length) - sound.position;
    const int copied = int(qBound<qint64>(0, remaining, length));
    if (copied > 0) {
        std::memcpy(stream, sound.samples + sound.position, size_t(copied));
        sound.position += copied;
    }
    if (length - copied > 0)
        std::memset(stream + copied, sound.spec.silence, size_t(length - copied));
}

quint32 AlarmSoundPlayer::soundLength() const
{
    return m_sound->length;
}

int AlarmSoundPlayer::playPosition() const
{
    return m_sound->position;
}

bool AlarmSoundPlayer::isDeviceOpen() const
{
    return m_sound->deviceOpen;
}
