/*
 * Asks the shared CCommon object to start or stop live video in this widget's video area and
 * reacts to the notices it sends back. m_event names the device and channel in use: playRealVideo
 * sets them, and closeVideo and the offline check go by them. Stopping is confirmed by a notice,
 * which is when signalClosePlayingOk goes out.
 */
#include "playback/EventRealvideoWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "playback/PlayerVideoArea.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kDeviceOffline = 233;
}

EventRealvideoWidget::EventRealvideoWidget(QWidget *parent)
    : QWidget(parent), m_videoArea(new PlayerVideoArea(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_videoArea);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &EventRealvideoWidget::onSlotReceiveMessage);
}

EventRealvideoWidget::~EventRealvideoWidget() = default;

void EventRealvideoWidget::setEventInfo(EventDBInfo *info)
{
    // A null pointer leaves the previous event in place.
    if (info)
        m_event = *info;
}

void EventRealvideoWidget::playRealVideo(int deviceId, int channel)
{
    // Stored before the checks, so a request with channel 0 starts nothing but still changes what
    // closeVideo refers to.
    m_event.dev = deviceId;
    m_event.chan = channel;
    int hwnd = m_videoArea->handle();
    if (channel <= 0 || hwnd == 0)
        return;
    int stream = 0;
    CCommon::Instance()->startRealPlay(&hwnd, &stream, &channel, QString::number(deviceId));
}

void EventRealvideoWidget::onClickedPlay()
{
    playRealVideo(m_event.dev, m_event.chan);
}

void EventRealvideoWidget::onClickedStop()
{
    closeVideo();
    m_videoArea->update();
}

void EventRealvideoWidget::stopRealVideo()
{
    onClickedStop();
    update();
}

void EventRealvideoWidget::closeVideo()
{
    int hwnd = m_videoArea->handle();
    if (hwnd == 0)
        return;
    int stream = 0;
    int channel = m_event.chan;
    CCommon::Instance()->stopRealPlay(&hwnd, &stream, &channel, QString::number(m_event.dev));
}

void EventRealvideoWidget::onSlotCloseMe()
{
    closeVideo();
    hide();
}

void EventRealvideoWidget::closeEvent(QCloseEvent *event)
{
    closeVideo();
    hide();
    event->accept();
}

void EventRealvideoWidget::onHandleDisconnect(int devId)
{
    if (devId == m_event.dev)
        closeVideo();
}

void EventRealvideoWidget::onSlotReceiveMessage(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // The reference is held while the notice is read; each path below must reach Release.
    notice->AddRef();
    if (notice->type == NTF_ALARM && notice->subType == kDeviceOffline && notice->result == 1
        && notice->deviceId == QString::number(m_event.dev)) {
        // Only an offline notice for the shown device stops the video; those for other devices are
        // ignored.
        stopRealVideo();
    } else if (notice->type == CMD_START_REAL_PLAY) {
        // A start notice is not matched to this area, so any start repaints it; a stop has to
        // carry this area's handle.
        m_videoArea->update();
    } else if (notice->type == CMD_STOP_REAL_PLAY && notice->value1 == m_videoArea->handle()) {
        m_videoArea->update();
        update();
        emit signalClosePlayingOk();
    }
    notice->Release();
}
