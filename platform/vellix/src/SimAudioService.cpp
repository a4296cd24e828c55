/*
 * Keeps the state of one open sound, taken from what a window shows, and a volume for each window
 * number. openSound fills the state from the core's window information; closeSound, the release of
 * that window or the end of that session clears it. Volumes outlive the sound and go at reset.
 */
#include "SimAudioService.h"

#include "SimCore.h"
#include "VellixSim.h"

void SimAudioService::reset()
{
    closeSound();
    m_volumes.clear();
}

void SimAudioService::windowReleased(int window)
{
    if (m_on && m_window == window)
        closeSound();
}

void SimAudioService::sessionEnded(const QByteArray &id)
{
    if (m_on && m_id == id)
        closeSound();
}

int SimAudioService::openSound(const QByteArray &id, int channel0, int window)
{
    VellixSimWindowInfo info;
    // A refusal leaves the sound that is already open untouched.
    if (!core().windowInfo(window, &info) || info.kind == VELLIX_SIM_WINDOW_ZOOM)
        return -1;
    // One sound library-wide: opening another closes the first.
    m_on = true;
    m_kind = info.kind == VELLIX_SIM_WINDOW_LIVE ? 1 : info.kind == VELLIX_SIM_WINDOW_PLAYBACK ? 2 : 3;
    m_id = id.isEmpty() ? QByteArray(info.id) : id;
    // A negative channel0 means the window's own channel, made zero-based: 4 becomes 3.
    m_channel0 = channel0 >= 0 ? channel0 : info.channel - 1;
    m_window = window;
    return 0;
}

void SimAudioService::closeSound()
{
    m_on = false;
    m_kind = 0;
    m_id.clear();
    m_channel0 = 0;
    m_window = 0;
}

void SimAudioService::setVolume(int window, int volume)
{
    m_volumes.insert(window, qBound(0, volume, 100));
}

bool SimAudioService::soundState(int *kind, QByteArray *id, int *channel0, int *window) const
{
    *kind = m_kind;
    *id = m_id;
    *channel0 = m_channel0;
    *window = m_window;
    return m_on;
}
