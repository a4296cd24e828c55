#pragma once
// Local ".dav" files played into windows (openFilePlay and the file controls);
// 516 when a file has been played to its end.

#include "SimService.h"

#include "SimDavFile.h"
#include "SimPlayback.h"

#include <QHash>

#include <memory>

class SimFilePlayer : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {}; }
    void handle(const LogicMessage &) override {}
    void reset() override;
    void windowReleased(int window) override;
    bool describeWindow(int window, VellixSimWindowInfo *info) const override;
    bool describePattern(int window, SimPatternSpec *spec) const override;

    // 1 ok, 0 when the file is not ours or the type does not match.
    int open(int type, const QString &path, int window);
    void close(int window);
    void togglePause(int window);
    void faster(int window);
    void slower(int window);
    void normal(int window);
    void step(int window, bool backward);

    bool playing(int window) const { return m_plays.contains(window); }
    void state(int window, int *paused, int *step, int *speed) const;
    QSize size(int window) const;

private:
    struct Play
    {
        QString path;
        SimDavContent content;
        SimPlaybackClock clock;      // position = index of the record x 1000
        qint64 reportedIndex = -1;
        bool ended = false;
        quint64 instance = 0;
        quint64 generation = 0;
    };

    Play *find(int window);
    void update(int window);

    QHash<int, std::shared_ptr<Play>> m_plays;
    quint64 m_generation = 0;
};
