/*
 * Keeps one live view per window and answers from these which streams are open, how large they are
 * and what they show. Changes come in through handle and the session and window hooks; the public
 * queries are const.
 */
#pragma once
// Live streams into windows (201, 203) and captures of what a window shows (208).

#include "SimService.h"

#include "SimPictures.h"

#include <QHash>

struct SimLiveView
{
    QByteArray id;
    // Index into the site's devices.
    int device = -1;
    // Zero-based, unlike the channel shown to users.
    int channel0 = 0;
    // 0 is the main stream, 1 the sub stream.
    int stream = 0;
    // Core clock at opening; the frame count starts here.
    qint64 openedMs = 0;
};

class SimLiveService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {201, 203, 208}; }
    void handle(const LogicMessage &request) override;
    void sessionEnded(const QByteArray &id) override;
    void reset() override;
    void windowReleased(int window) override;
    bool describeWindow(int window, VellixSimWindowInfo *info) const override;
    bool describePattern(int window, SimPatternSpec *spec) const override;

    // Null when the window has no live view.
    const SimLiveView *view(int window) const;
    int count(const QByteArray &id) const;
    bool playing(const QByteArray &id, int channel0, int stream) const;
    // The picture a live window shows now.
    SimPatternSpec pattern(const SimLiveView &view) const;
    int bytesPerSecond(const SimLiveView &view) const;
    QSize size(const SimLiveView &view) const;

private:
    void start(const LogicMessage &request);
    void stop(const LogicMessage &request);
    void capture(const LogicMessage &request);
    void close(int window);

    // Keyed by window.
    QHash<int, SimLiveView> m_views;
};
