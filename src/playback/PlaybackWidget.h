#pragma once
// The playback page: the grid in playback mode over the record time line (or
// the local files list), and the device and local search panels on two tabs.
// A device search asks the library once per channel; the answers fill the
// record model, whose records of the day shown go to the time line. The page
// starts, stops and steers each window's playback through the bridge.

#include "playback/PickedPlayTime.h"
#include "playback/PlaybackCutMode.h"
#include "playback/PlaybackRecordModel.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/RecordSearchCond.h"
#include "playback/WindowChannelSource.h"
#include "records/SharedRecords.h"

#include <QDateTime>
#include <QTimer>
#include <QVariant>
#include <QWidget>

class DeviceVideoWidget;
class LocalInfoWidget;
class LocalVideoWidget;
class QStackedLayout;
class QTabWidget;
class RealTimeMonitor;
class SearchBusyOverlay;
class YKTimeLineWidget;

class PlaybackWidget : public QWidget, public WindowChannelSource
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;

    explicit PlaybackWidget(QWidget *parent = nullptr);
    ~PlaybackWidget() override;

    void getWndDeviceChannel(int &deviceId, int &channel, int wndIndex) const override;
    void closePlayback(bool stopAll);
    void setWndUpdatesEnabled(bool on);
    void setDragoutFlag(bool on) { m_dragout = on; }
    // The steady clock the searches' order is watched on (tests run it with the simulator's).
    void setSearchClock(PlaybackRecordModel::Clock clock);
    // Tests give up sooner than an operator's minute.
    void setSearchGiveUpSeconds(int seconds) { m_records.setGiveUpMs(qint64(seconds) * 1000); }
    int wndRecordCount(int wndIndex) const;
    // The same count found through the bindings; -1 for a window without one.
    int wndRecordCountScan(int wndIndex) const;

    RealTimeMonitor *monitor() const { return m_monitor; }
    YKTimeLineWidget *timeLine() const { return m_timeLine; }
    LocalInfoWidget *localInfo() const { return m_localInfo; }
    DeviceVideoWidget *deviceSearch() const { return m_deviceSearch; }
    LocalVideoWidget *localSearch() const { return m_localSearch; }
    QTabWidget *tabs() const { return m_tabs; }
    SearchBusyOverlay *busyOverlay() const { return m_busy; }
    // Fires while the searches' order has anything to watch over time.
    const QTimer *searchWatch() const { return &m_waitingRequestsTimer; }
    // How often the watch looks at the time: tests step their clock and need not
    // wait the real 100 ms of a step for its look.
    void setSearchWatchIntervalMs(int ms) { m_waitingRequestsTimer.setInterval(ms); }
    const PlaybackRecordModel &records() const { return m_records; }
    QDateTime currentDay() const { return m_currentDay; }
    bool isSearching() const;
    bool isCutMode() const { return m_cutMode.isOn(); }
    // Sends the time line the window's marks of that day.
    void loadWndMarks(int row, const QString &deviceId, int channel, const QDateTime &day);

signals:
    void refreshPlaybackRecord(int row, const QList<RecordAttribute *> &recordList);
    void resetTimeLineSearchLogInfo(int row);
    void signalEnableCutTimeLine(bool bEnable);
    void signalRefreshMarkInfo(int row, QList<QDateTime> markList);
    void signalRateChanged(int rate);
    void freshPlaybackButtonStatus(long hwnd);

public slots:
    void tabCurrentChanged(int index);
    void selectedScreenWindow(int index);
    void setSelectedRow(int index);
    void onSlotPageNextDay();
    void onSlotPagePrevDay();
    void onSlotSearchRecord(QVariant cond);
    void onSlotRefreshPlaybackRecord();
    void onSlotCutRecord();
    void onSlotCutTimeLine(QDateTime tmStart, QDateTime tmStop);
    void onSlotNewMarkTime(int row, QDateTime time, bool bAdd);
    void onSlotStartPlayback();
    void onSlotStartPlaybackByPos(int pos = 0);
    void onSlotStopPlayback();
    void onSlotPausePlayback();
    void onSlotPlaybackNormal();
    void onSlotNextPlayback();
    void onSlotBackPlayback();
    void onSlotSpeedAddPlayback();
    void onSlotSpeedSubPlayback();
    void onSlotSynchPlayback();
    void onSlotVolumnChanged(int value);
    void onSlotStopAllPlayback();
    void synchStartAllPlayback(QDateTime time = QDateTime());
    void closeWndVideoPlaying(long hwnd);
    void stopTabAllWndVideoPlaying();
    void onSlotStopAllWndVideoPlaying();
    void onSlotSelectedTime(QDateTime tm);
    void resetWindowBindInfomation(int winId = 0);
    void resetWindowNoticeInfomation();
    void onSlotResetTimelineHistory();
    void onSlotShowPlayWidgetControlBar();
    void onSlotHidePlayWidgetControlBar();
    void onSlotFreshPlaybackButtonStatus(long hwnd);
    void onSlotReceiveRecordQuery(void *p);
    // The device was deleted: its windows are emptied and say why, their
    // playback stops and its searches end. A saved or renamed device and a
    // reply to its information change nothing here; a connection that
    // ended (lost, logged out, its address or account changed) empties the
    // windows whose records came over it, as its notice tells.
    void onSlotHandleDeviceOffline(int devId);
    void onSlotShowSelectedFileInfo(QString filePath);
    void onSlotCurrentSelectPlanviewId(int viewId);
    void onSlotPlanviewDoubleClicked(QString viewIdType);
    void onSlotUpdatePlayWidget();
    void onSlotPlayTimeUpdate();
    void onSlotCloseSoundStatus();
    void onSlotAddPlanViewSuccess(int viewId, int wndNum);
    // Releases the channel's record query object in the library (a playback
    // or a save of it ended), unless a search of the channel is being
    // answered: its own release covers this one then. True when posted.
    bool releaseChannelUnlessSearched(const QString &deviceId, int channel, int bitstream = 0);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using AnswerState = PlaybackSearchRules::AnswerState;

    // The recorder's connections numbered below endedBelow ended (lost,
    // logged out, replaced by a new login).
    void endConnection(int deviceId, int endedBelow);
    // What these windows showed no longer stands: their playback stops, their
    // rows empty and they say so.
    void emptyWindows(const QList<int> &windows);
    // The window's notice for how its answer stands, recordsShown telling
    // whether the day shown holds any of its records.
    PlaybackSearchRules::WindowNotice answerNoticeOf(int window, bool recordsShown) const;
    void showAnswerNotice(int window, bool recordsShown);
    // The word telling that the window's answer is not whole; HideNotice for
    // a whole or awaited one.
    PlaybackSearchRules::WindowNotice notWholeNotice(int window) const;
    // Nothing to play in the window: "No record found!" where its answer is
    // whole, else the word telling that it is not.
    void showNothingToPlay(int window);
    void setAnswerState(int window, AnswerState state, bool recordsShown);
    enum PlayKind { DevicePlayback = 1, FilePlayback = 2 };

    // The window shows the volume the library keeps for its handle.
    void readVolumeOf(int index, int hwnd);

    struct WindowState
    {
        int playing = 0;
        int paused = 0;
        int step = 0;
        int rate = 0;
        int sound = 0;
        int stream = 0;
        bool active() const { return playing > 0 || paused > 0 || step > 0; }
    };

    void buildLayout();
    void initConnections();
    bool localTab() const;
    WindowState playState(int hwnd, int kind, int stream = 0) const;
    int currentKind() const;
    // The handle of the selected window while it plays on this tab; else 0, the
    // tool bar shows nothing playing and, when asked, a device tab says so.
    int selectedPlayingHwnd(bool noticeWhenIdle);
    // One frame forward (0) or back (1) in the selected window.
    void stepSelected(int direction);
    void changeSpeed(bool faster);
    void searchChannel(int wndIndex, int deviceId, int channel, int type, int stream, int hwnd);
    // Asks the device for the binding's records of the current search.
    void sendSearchRequest(const PlaybackRecordModel::Binding &binding);
    // Windows whose queries went unanswered too long: their empty time line
    // is not taken for a span without records.
    // endTaken: those whose end may have been taken for a cancelled search's.
    void showGivenUp(const QList<int> &windows, const QList<int> &endTaken);
    // Posts what the record model says is due: releases, then searches.
    void post(const PlaybackRecordModel::Requests &requests);
    // Posts a release (502) the searches' rule let through.
    void postRelease(const QString &deviceId, int channel, int value);
    // Time passed: the queries past their give-up time, and what follows.
    void advanceSearches();
    // The timer runs while the model has anything to watch over time.
    void watchSearchesOverTime();
    // The operator's Cancel of the busy indicator: the search ends, its queries
    // are released and their late answers dropped.
    void cancelSearch();
    // Cut mode belongs to the search and the area it was started in.
    void endCutMode();
    void scheduleRefresh(int delayMs);
    void showDay(const QDate &day, const QList<int> &windows);
    void loadAllMarks();
    void showPagedDay(const QDateTime &day);
    void handleRecordReply(class DEVICENOTICE *notice);
    // How a window whose search ended stands, and its word.
    void showEnded(int device, int window, bool untold);
    void handlePlaybackNotice(class DEVICENOTICE *notice);
    // Starts the window's playback from `from` to the end of its day.
    void startWindow(int wndIndex, const QDateTime &from);
    // Starts or restarts the selected window from that time of the day shown;
    // an invalid time starts it at 00:00:00.
    void startSelectedWindow(const QDateTime &from);
    void startLocalFile();
    void stopWindowPlayback(int wndIndex, int hwnd);
    void clearSelectedPlayState(int hwnd);
    void showRecordNotice(int wndIndex);

    RealTimeMonitor *m_monitor = nullptr;
    YKTimeLineWidget *m_timeLine = nullptr;
    LocalInfoWidget *m_localInfo = nullptr;
    DeviceVideoWidget *m_deviceSearch = nullptr;
    LocalVideoWidget *m_localSearch = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStackedLayout *m_bottomStack = nullptr;
    SearchBusyOverlay *m_busy = nullptr;

    PlaybackRecordModel m_records;
    // How the answer to each bound window's search stands.
    QHash<int, AnswerState> m_answers;
    RecordSearchCond m_searchCond;
    QDateTime m_currentDay;
    QDate m_shownDay;
    PickedPlayTime m_picked;
    PlaybackCutMode m_cutMode;
    bool m_dragout = false;
    // A release the searches' rule let through is being posted.
    bool m_postingRelease = false;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    QTimer m_playTimeTimer;
    QTimer m_refreshTimer;
    // Lets the searches' order see time pass: held queries, replaced ones.
    QTimer m_waitingRequestsTimer;
};
