#pragma once
// The one sound the library plays (of whatever a window shows) and the volume
// of every window.

#include "SimService.h"

#include <QHash>

class SimAudioService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {}; }
    void handle(const LogicMessage &) override {}
    void reset() override;
    void windowReleased(int window) override;
    void sessionEnded(const QByteArray &id) override;

    int openSound(const QByteArray &id, int channel0, int window);
    void closeSound();
    void setVolume(int window, int volume);
    int volume(int window) const { return m_volumes.value(window, 0); }
    bool soundOn(int window) const { return m_on && m_window == window; }
    // kind 1 live, 2 device playback, 3 local file; false when no sound is open.
    bool soundState(int *kind, QByteArray *id, int *channel0, int *window) const;

private:
    bool m_on = false;
    int m_kind = 0;
    QByteArray m_id;
    int m_channel0 = 0;
    int m_window = 0;
    QHash<int, int> m_volumes;
};
