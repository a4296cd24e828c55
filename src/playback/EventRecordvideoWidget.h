#pragma once
// The recording around an alarm (30 s before to 30 s after), played back from
// the device into one video area with the control bar, a save-as of what
// plays, and a watchdog that stops a playback whose position stands still.

#include "records/SharedRecords.h"
#include "videogrid/PlaybackWatch.h"

#include <QTimer>
#include <QWidget>

class PlayCtrlBar;
class PlayerVideoArea;
class QLabel;

class EventRecordvideoWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPlayTimerMs = 1000;
    static constexpr int kSecondsAroundAlarm = 30;

    explicit EventRecordvideoWidget(QWidget *parent = nullptr);
    ~EventRecordvideoWidget() override;

    void setEventInfo(EventDBInfo *info);
    const EventDBInfo &eventInfo() const { return m_event; }
    PlayCtrlBar *ctrlBar() const { return m_bar; }
    PlayerVideoArea *videoArea() const { return m_videoArea; }
    bool isSaving() const { return m_saving; }
    QLabel *savingMark() const { return m_savingMark; }
    bool isPlayTimerActive() const { return m_playTimer.isActive(); }

signals:
    void freshPlaybackButtonStatus(long hwnd);
    void signalClosePlayingOk();

public slots:
    void onClickedPlay();
    void onClickedPause();
    void onClickedStop();
    void onClickedPrev();
    void onClickedSpeedAdd();
    void onClickedSpeedSub();
    void onClickedSaveAs();
    void onSliderValueChanged(int value);
    void onSlotFreshPlaybackButtonStatus(long hwnd);
    void onSlotUpdatePlayStatus();
    void playTimeSlot();
    void onSlotReceiveNotify(void *notice);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct PlayState
    {
        int playing = 0;
        int paused = 0;
        int step = 0;
        int speed = 0;
        int sound = 0;
    };
    PlayState playState();
    QString deviceId() const;
    void showSavingMark(bool on);
    // Timer, watchdog, bar, saving mark and snapshot back to "nothing plays".
    void resetToIdle();

    PlayerVideoArea *m_videoArea;
    PlayCtrlBar *m_bar;
    QLabel *m_savingMark;
    QTimer m_playTimer;
    PlaybackWatch m_watch;
    EventDBInfo m_event;
    bool m_saving = false;
};
