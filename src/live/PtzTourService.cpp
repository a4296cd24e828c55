/*
 * Steps channels through lists of presets. start records the tour and runs the channel's timer;
 * each timeout enters timerSlot, which rotates the list and posts a go-to-preset request through
 * the bridge. Stop requests, closed live windows and deleted devices all end in stop. m_tours
 * alone decides whether a channel is touring, while m_timers keeps its timers after a tour ends.
 */
#include "live/PtzTourService.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "live/CruiseTimer.h"
#include "live/LiveLogging.h"

namespace {
constexpr int LiveStopped = 203;
constexpr int GoToPreset = 21;
} // namespace

PtzTourService *PtzTourService::instance()
{
    // The service is a child of the bridge, so the search finds the one made by an earlier call,
    // and it is destroyed with the bridge.
    CCommon *bridge = CCommon::Instance();
    auto *service = bridge->findChild<PtzTourService *>(QString(), Qt::FindDirectChildrenOnly);
    return service ? service : new PtzTourService(bridge, bridge);
}

PtzTourService::PtzTourService(CCommon *bridge, QObject *parent) : QObject(parent), m_bridge(bridge)
{
    connect(bridge, &CCommon::signalDeviceNotice, this, &PtzTourService::reciveDeviceNoticeSlot);
    connect(bridge, &CCommon::signalDeleteDevice, this, &PtzTourService::deleteDeviceSlot);
}

int PtzTourService::runningPath(int channelId) const
{
    return m_tours.value(channelId).path;
}

bool PtzTourService::start(int channelId, int deviceId, int path, const QList<PRESETPOINTBIND> &steps)
{
    if (channelId == 0 || path == 0 || steps.isEmpty() || m_tours.contains(channelId))
        return false;
    m_tours.insert(channelId, Tour{deviceId, path, steps});
    CruiseTimer *timer = m_timers.value(channelId);
    // Timers stay in m_timers after stop, so the connection is made once per channel and a restart
    // does not double the steps.
    if (!timer) {
        timer = new CruiseTimer(this);
        timer->setId(channelId);
        connect(timer, &CruiseTimer::timeout, this, &PtzTourService::timerSlot);
        m_timers.insert(channelId, timer);
    }
    timer->start(FirstStepDelayMs);
    qCInfo(lcLive) << "tour of path" << path << "started on channel" << channelId;
    emit tourChanged(channelId, path);
    return true;
}

void PtzTourService::stop(int channelId)
{
    if (CruiseTimer *timer = m_timers.value(channelId))
        timer->stop();
    // Announces an end only when a tour was removed, so repeated stops emit nothing.
    if (m_tours.remove(channelId) > 0)
        emit tourChanged(channelId, 0);
}

void PtzTourService::timerSlot(int channelId)
{
    auto tour = m_tours.find(channelId);
    if (tour == m_tours.end() || tour->steps.isEmpty())
        return;
    // Steps A, B, C become B, C, A when A is taken, so the list never runs out. A dwell time of 5
    // on A makes the interval 5000 ms before B.
    PRESETPOINTBIND step = tour->steps.takeFirst();
    tour->steps.append(step);
    if (CruiseTimer *timer = m_timers.value(channelId))
        timer->setInterval(step.myTime * 1000);
    int waynum = step.waynum;
    int command = GoToPreset;
    int number = step.myPresetPointId;
    m_bridge->presetControl(QString::number(step.myDevice), &waynum, &command, step.name, &number);
}

bool PtzTourService::isShownLive(int channelId) const
{
    CHANNEL channel;
    if (!m_bridge->getChannel(&channel, channelId))
        return false;
    const QString device = QString::number(channel.myDevice);
    for (int stream = 0; stream <= 1; ++stream) {
        int playing = 0;
        m_bridge->getChannelPlayState(device, channel.waynum, stream, &playing, nullptr, nullptr, nullptr);
        if (playing == 1)
            return true;
    }
    return false;
}

void PtzTourService::liveChannelClosed(int channelId)
{
    if (m_tours.contains(channelId) && !isShownLive(channelId))
        stop(channelId);
}

void PtzTourService::deleteDeviceSlot(int deviceId)
{
    // A copy of the keys, because stop removes entries from m_tours during the loop.
    const QList<int> channels = m_tours.keys();
    for (int channelId : channels) {
        if (m_tours.value(channelId).deviceId == deviceId)
            stop(channelId);
    }
}

void PtzTourService::reciveDeviceNoticeSlot(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Holds a reference while the notice is read; any path added below must still reach Release.
    notice->AddRef();
    if (notice->type == LiveStopped) {
        CHANNEL channel;
        if (m_bridge->getChannelByWaynum(&channel, notice->deviceId.toInt(), notice->channel))
            liveChannelClosed(channel.channelId);
    }
    notice->Release();
}
