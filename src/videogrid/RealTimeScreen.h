#pragma once
// The grid of up to 64 video windows behind every video page: layouts, the
// selected window and the one under the pointer, maximise and restore, swapping
// two windows by dragging, full screen and aspect; live play into its windows
// and the device notices that answer it. Each window's open state lives in its
// GridWindowState; record, capture, instant playback, talk and sound are the
// media commands', the PTZ arrows and magnify mode the arrow pad's.

#include "core/PlanViewWindow.h"
#include "videogrid/GridContext.h"
#include "videogrid/SingleScreen.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QWidget>

#include <memory>

class GridContextMenus;
class LiveMediaCommands;
class QMenu;
class PtzArrowPad;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;
class SingleCtrlBar;
class DEVICENOTICE;

class RealTimeScreen : public QWidget, public PlanViewGrid, public GridContext
{
    Q_OBJECT
public:
    explicit RealTimeScreen(QWidget *parent = nullptr);
    ~RealTimeScreen() override;

    // ---- Windows and accessors
    // Window with that index; outside 1..64 the first of the list; null when none has it.
    SingleScreen *singleScreen(int index) override;
    // Native handle of the window's surface; outside 1..split the selected window's.
    int wndHwnd(int index);
    int selectedIndex() const { return m_selected; }
    int wndNum() const { return m_split; }
    int barIndex() const { return m_barWindow; }
    // Index of the window among 1..split showing into that handle, 0 when none.
    int indexOfHandle(int handle);
    void showNoticeText(int index, int kind, bool show);
    void clearFlashText();

    void setSelectedWnd(int index);
    void setMonitorIndex(int monitor) { m_monitor = monitor; }
    int monitorIndex() const { return m_monitor; }
    void setForceSplit(bool on) { m_forceSplit = on; }
    void setPlaybackMode(bool toolkit);
    void setWndType(int type) { m_windowType = type; }
    void setHideClosedVideo(bool on) { m_hideClosedVideo = on; }
    void setTourRunning(bool on) { m_tourRunning = on; }
    bool isTourRunning() const { return m_tourRunning; }
    void setPollingPlanViewId(int id) { m_pollingPlanViewId = id; }
    int pollingPlanViewId() const { return m_pollingPlanViewId; }
    int currentPlanView() const { return m_currentPlanView; }
    void setBindMode(bool on) { m_bindMode = on; }
    bool isBindMode() const { return m_bindMode; }
    void setContextMenuEnabled(bool on) { m_contextMenuEnabled = on; }
    void setToolBarEnabled(bool on) { m_toolBarEnabled = on; }
    bool isFullScreenShown() const { return m_fullScreen; }
    int aspectMode() const { return m_aspect; }

    void enterFullScreen();
    void leaveFullScreen();
    void setWndUpdatesEnabled(bool on);
    void repaintAll();
    void clearPicture();
    void clearPlaybackState();
    void setLiveRequestMarks(int on);
    void applyImageScal();

    LiveMediaCommands &mediaCommands() const { return *m_media; }
    PtzArrowPad &arrowPad() const { return *m_arrows; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *maxButton() const { return m_maxButton; }
    QLabel *fluxLabel() const { return m_fluxLabel; }

    // ---- Live play
    void pvPlaySlot(PLAYDATA play, bool record);
    void stopWndStreams(int index);
    void setWndPlayData(int index, const QString &deviceId, int channel, int stream);
    // True when no window awaits a live open reply.
    bool isOpenFinished() const;
    bool hasPlayingWnd() const;
    void getOpenedList(QList<PLAYDATA> &out) const;
    // Mark 1: a window whose live open is still out closes again when its reply
    // comes (the work area closes); any other value is set on every window.
    void setClosePending(int mark);
    // How long a window awaits the reply to a live or instant playback open
    // before it gives the open up and takes plays again.
    static constexpr int kOpenReplyTimeoutMs = 10000;
    void setOpenReplyTimeoutMs(int ms);

    // ---- Menus and view-plan binding
    GridContextMenus &contextMenus();
    // The menu a right click opens now, its entries brought in step with the
    // window under the pointer; null when the grid shows none.
    QMenu *prepareContextMenu();
    // Every window forgets its bound channels; nothing is closed or emitted.
    void clearAllBind();
    void getBindData(QMap<int, QList<PLAYDATA>> &map);
    void setBindData(const QMap<int, QList<PLAYDATA>> &map);
    // The live grid stored as a new view plan with one binding per playing
    // window; false (and nothing changed) when the store refused it.
    bool addNewPlanView(const QString &name);

    // ---- GridContext
    SingleScreen *barWindow() const override;
    SingleScreen *selectedWindow() const override;
    QList<SingleScreen *> gridWindows() const override { return m_windows; }
    int splitCount() const override { return m_split; }
    int monitorNumber() const override { return m_monitor; }
    bool isPlaybackGrid() const override { return m_gridType == 1; }
    bool isTalkActive() const override { return m_talkActive; }
    SingleCtrlBar *toolBar() const override { return m_toolBar; }
    QWidget *gridWidget() override { return this; }
    void leaveTour(SingleScreen *window) override;
    void rejoinTour(SingleScreen *window, bool idleTest = true) override;

signals:
    void wasSelected(int index);
    void wasSelected(int index, int);
    void escScreen();
    void fullScreenSignal();
    void showRealCtrlBar();
    void hideRealCtrlBar();
    void realmonitorWndnumSignal(int count);
    void isPlayingMsg(int channelId);
    void presetPointMsg(QString key, int x, int y);
    void play(PLAYDATA play);
    void signalChannelisStop(int channelId);
    void dragPlaySignal(PLAYDATA play);
    void doublePlaySignal(PLAYDATA play);
    void closeWndVideo(long handle);
    void closeVolume();
    void bind(int, int);
    void closeAllVideo();
    void closePlayback(int deviceId, int channelId);
    void closeVideo();
    void signalSigleScreenVolumeChanged(int);
    // 0 for all windows.
    void cancelBindSignal(int index);
    void addNewViewSuccess(int planviewId);

public slots:
    void splitScreen(int num);
    void setCurrentSelectedPlanviewSlot(int id) { m_currentPlanView = id; }
    void setFullScreen();
    void realtimeApdate();
    void changeImgScalSlot(QString ratio);
    void hideAndShowSetSlot(int index);
    void maxAndReturnScreenSlot();
    void singleScreenPro(int index);
    void selectChannelSlot(QString key);
    void fullScreenSlot() { emit fullScreenSignal(); }
    void resetTimeSlot();
    void hideAllTools() { m_hideAllTools = true; }

    // Hover tool bar, buttons and flux label
    void BindScreenCtrlBar(int index);
    void showBarSet(int index);
    void hideBarSet();
    void showCloseAndMaxButtonSlot(int index);
    void hideCloseAndMaxButtonSlot();
    void showFluxMessage(int value);

    // Live play
    void playVideo(PLAYDATA play);
    void playDataSlot(PLAYDATA play);
    void playGroupVideoSlot(int wndIndex, int groupId);
    void rightKeyPlaySlot(PLAYDATA play);
    void switchStreamSlot();
    void stopCurVideoSlot();
    void closeAllVideoSlot();
    void stopVideo(int index);

    // Device notices
    void reciveDeviceNoticeSlot(void *notice);
    void deviceDownSlot(int deviceId);

    // Record, capture, instant playback, talk, sound
    void recordSlot();
    void recordSlot(bool on, int index);
    void captureSlot();
    void playbackSlot();
    void playbackSlot(bool on, int index);
    void closePlaybackTimeSlot(int index);
    void talkbackSlot();
    void talkBackSlot(bool on, int index);
    void volumeCtrlSlot(bool on, int index);
    void sliderChangedSlot(int value);
    void onSlotPauseScreenShot(int index, bool capture);
    void hideSliderSlot() {}

    // PTZ arrows and magnify
    void upCtrlSlot(int on);
    void downCtrlSlot(int on);
    void leftCtrlSlot(int on);
    void rightCtrlSlot(int on);
    void leftupCtrlSlot(int on);
    void leftdownCtrlSlot(int on);
    void rightupCtrlSlot(int on);
    void rightdownCtrlSlot(int on);
    void PTZCtrlButtonSet(int);
    void showPTZCtrlButtonTimeSlot();
    void cloudSlot();
    void cloudTerraceSlot(bool on, int index);
    void showPTZSlot(bool on);
    void cloudDirectionSlot(int, int) {}
    void ditigalSlot();
    void magnifySlot(bool on, int index);

    // Bind menu
    void cancelCurWndBind();
    void cancelAllWndBin();

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createWindow();
    void layoutWindows();
    SingleScreen *maximisedWindow() const;
    void applyAspect(SingleScreen *window, int mode);
    void applyMaximiseStream(SingleScreen *window);
    void applyRestoreStream(SingleScreen *window);
    void switchLiveStream(SingleScreen *window, int stream);
    void swapWindows(int sourceIndex, int targetIndex);
    SingleScreen *windowAt(const QPoint &point) const;
    bool isBarWindow(const SingleScreen *window) const;
    // The tool bar's sound indicator as the library's open sound has it.
    void showSoundOf(SingleScreen *window);

    // Posts the live open for a window whose play was accepted.
    bool postLiveOpen(SingleScreen *window, const PLAYDATA &play);
    void advanceSelection(SingleScreen *window);
    int playingWindowsShowing(const QString &deviceId, int waynum, int stream) const;
    QString fluxText(SingleScreen *window, int streamType, const QString &kilobitsPerSecond) const;

    void handleNotice(const DEVICENOTICE &notice);
    SingleScreen *windowOfHandle(int handle) const;
    QList<SingleScreen *> windowsOfChannel(const DEVICENOTICE &notice) const;
    QList<SingleScreen *> windowsOfDevice(const DEVICENOTICE &notice) const;
    void liveOpenReplied(const DEVICENOTICE &notice);
    // Gives up the opens whose replies are overdue.
    void expireOverdueOpens();
    // Windows still marked recording whose channel the library no longer
    // records (it ended the file itself: the disk is full) lose the mark and say so.
    void checkRecordings();
    void playbackOpenFailed(SingleScreen *window);
    void liveCloseReplied(const DEVICENOTICE &notice);
    void deviceReset(const DEVICENOTICE &notice, bool loggedOut);
    void playbackOpenReplied(const DEVICENOTICE &notice);
    void playbackControlReplied(const DEVICENOTICE &notice);
    void talkReplied(const DEVICENOTICE &notice, bool open);
    void captureReplied(const DEVICENOTICE &notice);
    void deviceWentOffline(const DEVICENOTICE &notice);
    // A live window of a device that went away: what it showed is kept and the
    // window says why its picture stopped.
    void keepLostPlay(SingleScreen *window);
    // The device logged in again: each window it left reopens what it showed,
    // unless the operator has put something else in it meanwhile.
    void reopenLostPlays(int deviceId);
    // The operator closed the window: it stays closed when its device is back.
    void forgetLostPlay(SingleScreen *window);
    void resetToolBar();
    void hideOverlays();
    void liveMenuTriggered(int entry);
    void bindMenuTriggered(int entry);
    int libraryStreamOf(SingleScreen *window) const;

    QList<SingleScreen *> m_windows;
    QTimer *m_openWatch;
    // Consecutive checks that found a marked recording ended in the library.
    QMap<SingleScreen *, int> m_recordingLost;
    // Live plays that a device's loss closed, by window, until it is back.
    QMap<SingleScreen *, PLAYDATA> m_lostPlays;
    int m_openReplyTimeoutMs = kOpenReplyTimeoutMs;
    QGridLayout *m_layout;
    QLabel *m_fluxLabel;
    QPushButton *m_closeButton;
    QPushButton *m_maxButton;
    SingleCtrlBar *m_toolBar;
    // Owned here rather than as children: they reach back into the grid, which
    // must still be whole when they go.
    std::unique_ptr<LiveMediaCommands> m_media;
    std::unique_ptr<PtzArrowPad> m_arrows;
    GridContextMenus *m_menus = nullptr;
    QFont m_liveMenuFont;
    QFont m_bindMenuFont;

    int m_split = 4;
    int m_selected = 0;
    int m_barWindow = 1;
    int m_monitor = 0;
    int m_gridType = 0;
    int m_windowType = 0;
    int m_aspect = 0;
    bool m_fullScreen = false;
    QRect m_savedGeometry{0, 0, 780, 570};
    bool m_contextMenuEnabled = true;
    bool m_toolBarEnabled = true;
    bool m_hideClosedVideo = true;
    bool m_forceSplit = false;
    bool m_bindMode = false;
    bool m_tourRunning = false;
    int m_pollingPlanViewId = 0;
    bool m_talkActive = false;
    bool m_hideAllTools = false;
    int m_currentPlanView = 0;
    bool m_leftButtonDown = false;
    int m_dragSource = -1;
    int m_dragTarget = -1;
    QPoint m_pressPoint;
    QPoint m_releasePoint;
    bool m_ignoreNextRelease = false;
    QList<PLAYDATA> m_openedList;
};
