#pragma once
// The right-hand panel of the event centre: the selected event's type, level,
// time, channel, snapshot and, for ordinary alarms, the device recording
// around the alarm time with capture and download; the handling opinion and
// the actions update, handle, mark, ignore and favourite.

#include "event/EventPlayback.h"
#include "event/StagedDownload.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QTimer>
#include <QWidget>


class EventPlayWidget;
class QLabel;
class QPushButton;
class QTextEdit;

class EventDetailWidget : public QWidget
{
    Q_OBJECT

public:
    // A save its recorder says nothing of (no answer, no progress) for this
    // long gives up and says so.
    static constexpr int kSaveSilenceSeconds = 60;

    explicit EventDetailWidget(QWidget *parent = nullptr);
    ~EventDetailWidget() override;

    const EventDBInfo &currentEvent() const { return m_event; }
    EventPlayWidget *pane() const { return m_pane; }
    QString typeText() const;
    QString channelText() const;
    QString levelIconPath() const { return m_levelIconPath; }
    QString descriptionText() const;
    QPushButton *favoriteButton() const { return m_favorite; }
    QPushButton *updateButton() const { return m_update; }
    QPushButton *handleButton() const { return m_handle; }
    QPushButton *markButton() const { return m_mark; }
    QPushButton *ignoreButton() const { return m_ignore; }
    const PlayWatchdog &watchdog() const { return m_watchdog; }
    bool isWatchdogRunning() const { return m_watchdogTimer.isActive(); }
    const EventPlayback::Target &download() const { return m_download; }
    // Ticks while a save runs, to give up on one its recorder says nothing of.
    const QTimer &saveWatch() const { return m_saveWatch; }

signals:
    void onSignalRightChangeInfo(EventDBInfo &info);
    void onSignalIgnoreAlarm(int alarmId);
    void onSignalMarkAlarm(int alarmId);
    void signalTurntoHandlePage(EventDBInfo &info, bool bShowPop = false);

public slots:
    void onSlotChangeCurrentEventInfo(EventDBInfo &info);
    void onSlotModifyEventInfo(EventDBInfo &info);
    void onClickedPlayVideo();
    void onSlotStopCurrentPlayback();
    void onClickedFavoriteEvent(bool checked);
    void onSlotCheckTextLength();
    void onSlotEventUpdate();
    void onSlotEventHandle();
    void onSlotEventMark();
    void onSlotEventIgnore();
    void onSlotCapturePlayback();
    void onSlotSavePlayback();
    void onSlotStopSavePlayback();
    void onSlotHandledEvent(EventDBInfo *info);
    void playTimeCalcSlot();
    void onSlotReceiveMessage(void *p);
    void onSlotHandleDisconnect(int devId);
    void captureShotFlash();

private:
    struct PlayState
    {
        int values[6] = {};
        bool plays() const { return values[0] > 0 || values[1] > 0 || values[2] > 0; }
    };
    PlayState paneState() const;
    void showTypeAndLevel();
    void showFavorite();
    void showMessage(const QString &title, const QString &text);
    void startDownload(int generation);
    // How a save ended; every end but the operator's own stop is told.
    enum class SaveEnd { Operator, Whole, WithPlayback, NoStagingFolder, Refused, StoppedByRecorder, DeviceLost, Silent };
    void endSave(SaveEnd why);
    // The outcome of a save, told with the minute around its alarm.
    QString savedText(const EventPlayback::Target &window, const StagedDownload::Finished &finished) const;
    QString endText(SaveEnd why, const EventPlayback::Target &window) const;
    void heardOfSave();
    void watchSave();
    // The reply to a stop this pane posted: nothing more to do.
    bool takeAwaitedStop(const DEVICENOTICE &notice);
    EventPlayback::Target targetOfCurrent() const;

    EventDBInfo m_event;
    EventPlayWidget *m_pane = nullptr;
    QTimer m_watchdogTimer;
    PlayWatchdog m_watchdog;
    // What this pane started, so stops name it even after another event is shown.
    EventPlayback::Target m_playback;
    EventPlayback::Target m_download;
    // The end of the minute after the alarm, which the download may stop short of.
    int64_t m_downloadWindowEnd = 0;
    int m_downloadGeneration = 0;
    bool m_downloadPosted = false;
    // The last word of the recorder about the running save, by the bridge's monotonic clock.
    int64_t m_saveHeardMs = 0;
    QTimer m_saveWatch;
    // Stops this pane posted whose replies are still to come: a second save of
    // the same span must not take the first one's stop reply for its own end.
    QList<EventPlayback::Target> m_stopsAwaited;
    StagedDownload m_staged;

    QLabel *m_typeValue = nullptr;
    QLabel *m_timeValue = nullptr;
    QLabel *m_channelValue = nullptr;
    QLabel *m_levelIcon = nullptr;
    QString m_levelIconPath;
    QString m_typeText;
    QString m_channelText;
    QTextEdit *m_description = nullptr;
    QPushButton *m_favorite = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_handle = nullptr;
    QPushButton *m_mark = nullptr;
    QPushButton *m_ignore = nullptr;
};
