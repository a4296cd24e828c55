#pragma once
// The client's preset tours, one per channel at most, shared by every live
// page's tour view: a repeating CruiseTimer per channel id sends one go-to-preset
// request per step, the first a second after the start, each next one after the
// dwell time of the step just requested, round and round.
//
// A tour ends on the operator's stop, when no window of the client shows its
// channel live any more, and when its device is deleted. Closing one of two
// windows of the channel, switching its stream or maximising a window leaves it
// running.

#include "records/SharedRecords.h"

#include <QHash>
#include <QList>
#include <QObject>

class CCommon;
class CruiseTimer;

class PtzTourService : public QObject
{
    Q_OBJECT

public:
    // The client's one service, living as long as the bridge it talks through.
    static PtzTourService *instance();
    explicit PtzTourService(CCommon *bridge, QObject *parent = nullptr);

    static constexpr int FirstStepDelayMs = 1000;

    // The path touring on the channel, 0 when none.
    int runningPath(int channelId) const;
    bool isTouring(int channelId, int path) const { return path != 0 && runningPath(channelId) == path; }
    // Starts the path with these steps when the channel tours no path and there is
    // at least one step. The channel's timer is made once and reused.
    bool start(int channelId, int deviceId, int path, const QList<PRESETPOINTBIND> &steps);
    void stop(int channelId);
    CruiseTimer *timerOf(int channelId) const { return m_timers.value(channelId); }

signals:
    // path 0: the channel tours nothing any more.
    void tourChanged(int channelId, int path);

public slots:
    // One step of the channel's tour.
    void timerSlot(int channelId);
    // A window stopped showing the channel live: the tour ends unless another
    // window still shows it on either stream.
    void liveChannelClosed(int channelId);
    void deleteDeviceSlot(int deviceId);
    void reciveDeviceNoticeSlot(void *notice);

private:
    struct Tour
    {
        int deviceId = 0;
        int path = 0;
        QList<PRESETPOINTBIND> steps; // in rotation: the next step first
    };
    bool isShownLive(int channelId) const;

    CCommon *m_bridge;
    QHash<int, Tour> m_tours;           // touring channels only
    QHash<int, CruiseTimer *> m_timers; // children of the service
};
