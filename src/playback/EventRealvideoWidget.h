/*
 * Lets a caller set an alarm event, start and stop its live picture, and learn through a signal
 * when the stop has gone through.
 */
#pragma once
// The live video of an alarm's channel, in one video area.

#include "records/SharedRecords.h"

#include <QWidget>

class PlayerVideoArea;

class EventRealvideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EventRealvideoWidget(QWidget *parent = nullptr);
    ~EventRealvideoWidget() override;

    void setEventInfo(EventDBInfo *info);
    void playRealVideo(int deviceId, int channel);
    void stopRealVideo();
    void closeVideo();
    PlayerVideoArea *videoArea() const { return m_videoArea; }
    const EventDBInfo &eventInfo() const { return m_event; }

signals:
    // Emitted when the stop notice for this area arrives, not by the stop call itself.
    void signalClosePlayingOk();

public slots:
    void onClickedPlay();
    void onClickedStop();
    void onSlotCloseMe();
    void onHandleDisconnect(int devId);
    void onSlotReceiveMessage(void *notice);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PlayerVideoArea *m_videoArea;
    // playRealVideo overwrites its device and channel, and onClickedPlay replays them.
    EventDBInfo m_event;
};
