#pragma once
// One video window of a screen grid: the surface the library draws into, the
// window's record of what it shows and its status flags, the streams opened
// in it, the hover zones that tell the grid when to show its tool bar, the
// byte-rate and playback watchdogs, digital zoom, capture, drops from the
// device tree and the window's own view-plan tour. Every decision about what
// to open or close is the grid's; the window reports and executes.

#include "core/PlanViewWindow.h"
#include "core/WindowTour.h"
#include "videogrid/GridWindowState.h"
#include "videogrid/PlaybackWatch.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class IrRegularButton;
class MagnifyWidget;
class PlayVideoWidget;
class QLabel;

class SingleScreen : public QWidget, public PlanViewWindow
{
    Q_OBJECT
public:
    SingleScreen(QWidget *parent, int index);
    ~SingleScreen() override;

    // ---- View-plan tour
    void setPlanViewData(const QList<CHANNELBIND> &steps) override;
    void startPlanView() override;
    void stopPlanView() override;
    bool isPlanViewRunning() const { return m_tour.isRunning(); }
    // The tour switches only while enabled; the grid clears it while the
    // operator uses the window by hand.
    bool tourEnabled() const { return m_tour.isFollowing(); }
    void setTourEnabled(bool enabled) { m_tour.setFollowing(enabled); }
    // Monotonic milliseconds for the tour's dwell times (tests set their own).
    void setTourClock(std::function<int64_t()> clockMs) { m_tourClock = std::move(clockMs); }

    // ---- Play record and flags
    PLAYDATA playData() override;
    void setPlayData(const PLAYDATA &play) override;
    int videoHwnd() override;
    int wndIndex() const { return m_index; }
    void setWndIndex(int index) { m_index = index; }
    bool isPlaying() override;

    void setLiveState(bool on);
    void setPlaybackState(bool on);
    void setVideoState(bool on);
    bool isLive() const { return m_live; }
    bool isPlayback() const { return m_playback; }
    bool isPtzOn() const { return m_ptz; }
    void setPtzOn(bool on) { m_ptz = on; }
    bool isRecording() const { return m_recording; }
    void setRecording(bool on) { m_recording = on; }
    bool isTalking() const { return m_talking; }
    void setTalking(bool on) { m_talking = on; }
    bool isSoundOn() const { return m_sound; }
    void setSoundOn(bool on) { m_sound = on; }
    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool on) { m_maximized = on; }
    bool isMagnifying() const { return m_magnifying; }
    bool isSelected() const { return m_selected; }

    // ---- Digital zoom
    void setMagnifyMode(bool on);
    void closeMagnifier();
    // Null until the first rectangle is chosen.
    MagnifyWidget *magnifier() const { return m_magnifier.get(); }
    std::array<int, 4> zoomRectangle() const { return m_zoomRectangle; }

    // ---- Playback grids
    void setPlaybackMode();
    bool isPlaybackMode() const { return m_playbackMode == 1; }
    void hidePlaybackVideo();
    void setVolume(int volume) { m_volume = volume; }
    int volume() const { return m_volume; }
    void setPicture(const QString &path);

    // ---- Layout and looks
    void centerVideo();
    void repaintVideo();
    void setImageScal(int w, int h);
    QString imageScalText() const { return m_aspectText; }
    void setImageScalText(const QString &text) { m_aspectText = text; }
    QSizeF videoSize() const { return m_videoSize; }
    // kind 1: no record found, 3: the device did not answer, 4 and 5: a
    // capture refused or never answered, 6: a recording that ended because
    // its file could not be written, 7: a search answer shown in part, 8: an
    // offline device searched, 9: the connection a search's records came
    // over ended, 10: an end that could not be told from a cancelled
    // search's; others: no text. The notice wraps within the window; where
    // even wrapped it does not fit, a shorter word shows with the whole text
    // as its tip.
    void showNoticeText(int kind, bool show);
    int noticeKind() const { return m_noticeKind; }
    // The whole text of a notice kind, and the shorter word a small window shows.
    static QString noticeTextOf(int kind);
    static QString noticeShortTextOf(int kind);
    void showCaptureFlash(bool show);
    // A live capture went out: its reply is awaited that long; a refusal, or
    // no reply at all, is said on the window for a few seconds.
    void awaitCaptureReply(int timeoutMs);
    int capturesAwaited() const { return m_capturesAwaited; }
    void captureReplied(bool written);
    // The library ended this window's recording by itself.
    void showRecordingFailure();
    void clearFlashText();
    void select();
    void unselect();
    void setVideoUpdatesEnabled(bool on);
    PlayVideoWidget *videoWidget() const { return m_surface; }
    // Made on first use.
    QLabel *noticeLabel();
    QLabel *indexLabel();
    IrRegularButton *captureFlash();

    // ---- Watchdogs and hover
    void startPlaybackWatch();
    void stopPlaybackWatch();
    bool isPlaybackWatchRunning() const { return m_playbackTimer.isActive(); }
    bool isFluxWatchRunning() const { return m_fluxTimer.isActive(); }
    bool isHoverTimerRunning() const { return m_hoverTimer.isActive(); }
    void resetBarStates(int state);

    // ---- Streams
    void openStream(const PLAYDATA &play);
    void closeStream(const PLAYDATA &play);
    bool addStream(const PLAYDATA &play);
    void addStreams(const QList<PLAYDATA> &plays);
    void getStreams(QList<PLAYDATA> &out);
    bool hasStreams();
    void clearStreams();
    void setStreamType(int stream);

    // ---- Open state and marks, decided by the grid for every play, close and notice
    GridWindowState &windowState() { return m_state; }
    const GridWindowState &windowState() const { return m_state; }
    int openState() const { return m_state.openState(); }
    int liveRequest() const { return m_state.liveRequest(); }
    void setLiveRequest(int mark) { m_state.setLiveRequest(mark); }

signals:
    void showSingleCtrlBar(int index);
    void hideSingleCtrlBar();
    void mouseEnterSignal(int index);
    void mouseLeaverSignal();
    void showCloseAndMaxButtonSignal(int index);
    void hideCloseAndMaxButtonSignal();
    void playdataSignal(PLAYDATA play);
    void playGroupVideo(int index, int groupId);
    void sizeChanged(int);
    void wasSelected(int index);
    void presetPointMsg(QString channelId, int x, int y);
    void bind(int index, int channelId);
    void singleScreenDoubleClicked(int index);
    void hideSlider();
    void isPlayingMsg(int channelId);
    void closePlaybackSignal(int index);
    void showFluxMessage(int state);

public slots:
    void onSlotPauseScreenShot(bool capture);
    void sendShowSignalCtrlBarSlot();
    void captureShotFlash();
    void screenShortSlot(int index);
    void magnifySlot(bool on, int index);
    void playbackTimeSlot();
    void showMagnifyWidget();
    void RectMsgSlot(QPoint surfaceSize, QPoint press, QPoint release, QPoint globalRelease, int channel);
    void closeMagnifyWidgetSlot();
    void fluxTimeSlot();
    void RunPlanView();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateFrameStyle();
    MagnifyWidget *ensureMagnifier();
    TourRule::Actions tourActions();
    void centreOverlays();
    bool operatorModeOn() const;

    QLabel *m_indexLabel = nullptr;
    QTimer m_fluxTimer;
    int m_fluxTicks = 0;
    IrRegularButton *m_captureFlash = nullptr;
    QList<PLAYDATA> m_streams;
    // Sizes the notice to its text wrapped within the window and centres it.
    void placeNotice();
    // Shows a failure notice for a while (unless another notice replaced it).
    void showFailureNotice(int kind, int shownMs);

    QLabel *m_noticeLabel = nullptr;
    int m_noticeKind = 0;
    int m_capturesAwaited = 0;
    QTimer m_captureWait;
    PlayVideoWidget *m_surface;
    std::unique_ptr<MagnifyWidget> m_magnifier;
    std::function<int64_t()> m_tourClock;
    WindowTour m_tour;
    QTimer m_playbackTimer;
    QTimer m_hoverTimer;
    // Restarting the hover timer counts the ticks it missed while the pointer was away.
    QElapsedTimer m_hoverStopped;
    std::array<int, 4> m_zoomRectangle{{0, 0, 0, 0}};
    QString m_aspectText = QStringLiteral("01:01");
    bool m_live = false;
    bool m_ptz = false;
    bool m_recording = false;
    bool m_playback = false;
    bool m_magnifying = false;
    bool m_talking = false;
    bool m_sound = false;
    bool m_videoPresent = false;
    int m_index;
    bool m_selected = false;
    bool m_maximized = false;
    bool m_mouseDown = false;
    QSizeF m_videoSize;
    PLAYDATA m_play;
    int m_volume = 0;
    int m_aspectWidth = 1;
    int m_aspectHeight = 1;
    int m_playbackMode = 0;
    GridWindowState m_state;
    PlaybackWatch m_playbackWatch;
    int m_barState = 0;
    int m_fluxState = 0;
    int m_hoverTicks = 0;
    QMutex m_streamMutex;
};
