#pragma once
// Device recordings: search (501, 502), playback into windows (503-506) with
// progress notices (507), save-as (508, 509) and captures (517).

#include "SimService.h"

#include "SimDavFile.h"
#include "SimPictures.h"
#include "SimPlayback.h"

#include <QHash>
#include <QSet>

#include <memory>

struct SimDevicePlayback
{
    QByteArray id;
    int device = -1;
    int channel0 = 0;
    int stream = 0;
    qint64 rangeStart = 0;       // s since 1970
    qint64 rangeLimit = 0;       // first second after the range
    SimPlaybackClock clock;
    SimRecordedSpans spans;
    qint64 spansUntil = 0;       // device time (s) the spans were read at
    qint64 reportedSecond = -1;
    bool finished = false;
    quint64 instance = 0;        // tells this playback from a later one in the same window
    quint64 generation = 0;      // of the pending position tick
    std::unique_ptr<SimDavWriter> saveAs;
};

class SimPlaybackService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {501, 502, 503, 504, 505, 506, 508, 509, 517}; }
    void handle(const LogicMessage &request) override;
    void sessionEnded(const QByteArray &id) override;
    void reset() override;
    void windowReleased(int window) override;
    bool describeWindow(int window, VellixSimWindowInfo *info) const override;
    bool describePattern(int window, SimPatternSpec *spec) const override;

    const SimDevicePlayback *at(int window) const;
    int count(const QByteArray &id) const;
    bool playing(const QByteArray &id, int channel0, int stream) const;
    QSize size(const SimDevicePlayback &playback) const;

    // Whether a 502 ends the channel's searches still answering (off:
    // ignored): the default of every device without a setting of its own
    // (the site's or one set for it here).
    void setHonourSearchStop(bool honour) { m_honourSearchStop = honour; }
    void setHonourSearchStop(int device, bool honour);
    bool honoursSearchStop(int device) const;
    // A device that answers each channel's searches apart: their batches mix
    // with those of its other channels (off: one after the other, as asked).
    void setInterleaved(int device, bool interleaved);
    // Records per batch of the device's search answers (below 1: the site's).
    void setBatchSize(int device, int records);
    // Whether the device answers each recording whole, as recorded, rather
    // than clipped to the asked span and cut at midnight.
    void setWholeRecords(int device, bool whole);
    // The next `times` searches pause pauseMs after their batch pauseAfterBatch
    // (from 0; below 0 none), and lose their final answer when loseEnd.
    void shapeSearches(int pauseAfterBatch, int pauseMs, bool loseEnd, int times);

    // Direct controls of a window's playback.
    void faster(int window);
    void slower(int window);
    void normal(int window);
    void step(int window, bool backward);

private:
    void search(const LogicMessage &request);
    void stopSearches(const LogicMessage &request);
    void start(const LogicMessage &request);
    void pause(const LogicMessage &request);
    void control(const LogicMessage &request);
    void seek(const LogicMessage &request);
    void saveAs(const LogicMessage &request);
    void stopSaveAs(const LogicMessage &request);
    void capture(const LogicMessage &request);
    // The order key of a search's answers: the session's, or the channel's
    // own on a device that answers its channels apart.
    QString searchKey(const QByteArray &id, int channel0) const;
    // Holds what is queued under key behind the late answers still due on it.
    void holdBehindLateAnswers(const QString &key);

    SimDevicePlayback *find(int window);
    void readSpans(SimDevicePlayback &playback);
    // Moves the position to now, skipping gaps; reports a changed whole second.
    void update(int window);
    void report(int window, SimDevicePlayback &playback, int percent);
    void scheduleTick(int window);
    void stop(int window);
    SimPatternSpec pattern(const SimDevicePlayback &playback) const;

    QHash<int, std::shared_ptr<SimDevicePlayback>> m_playbacks;   // by window
    // Per (session, channel) the searches with answers still queued: each
    // flag is read by those answers right before they leave.
    QHash<QPair<QByteArray, int>, QVector<std::shared_ptr<bool>>> m_searches;
    bool m_honourSearchStop = false;
    // Set from the control API, over the site's own settings.
    QHash<int, bool> m_deviceHonoursSearchStop;
    QHash<int, bool> m_interleaved;
    QHash<int, int> m_batchSize;
    QHash<int, bool> m_wholeRecords;
    // Sessions with searches answered apart from their order.
    QSet<QByteArray> m_apartSessions;
    // Per (session, channel) the late answer (lateReplies) still due on a
    // live connection: the order key it holds and when its last piece leaves.
    struct LateAnswer
    {
        QString key;
        qint64 untilMs = 0;
    };
    QHash<QPair<QByteArray, int>, LateAnswer> m_lateAnswers;
    struct SearchShape
    {
        int pauseAfterBatch = -1;
        int pauseMs = 0;
        bool loseEnd = false;
        int times = 0;
    };
    SearchShape m_shape;
    quint64 m_generation = 0;
};
