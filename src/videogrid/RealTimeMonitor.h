#pragma once
// The grid page every video area embeds: the screen grid above its control
// bar. It relays both to its owner, runs full screen (the grid a top-level
// window over its screen, the bar floating at the bottom), keeps the bar's
// aspect box in step with the selected window and saves the grid as a view
// plan. Its owner picks the mode right after construction with one of
// setupLiveArea, setupPlayback, setupBinding or setupBare.

#include "records/SharedRecords.h"
#include "videogrid/VideoWallPage.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;
class QVBoxLayout;
class RealCtrlBar;
class RealTimeScreen;
class SingleScreen;

class RealTimeMonitor : public QWidget
{
    Q_OBJECT
public:
    explicit RealTimeMonitor(QWidget *parent = nullptr);
    ~RealTimeMonitor() override;

    // ---- The owners' set-ups, as each owner calls them after construction
    void setupLiveArea(int area);
    void setupPlayback();
    void setupBinding();
    void setupBare();

    // The wall's subsystem registers how its page is made; null removes it.
    static void setVideoWallPageMaker(VideoWallPageMaker maker);

    RealTimeScreen *screen() const { return m_screen; }
    RealCtrlBar *ctrlBar() const { return m_ctrlBar; }
    QStackedWidget *stack() const { return m_stack; }
    VideoWallPage *videoWallPage() const { return m_videoWall.get(); }
    bool isBarSuppressed() const { return m_barSuppressed; }
    int monitorType() const { return m_monitorType; }

    int wndNum() const;
    int selectedWnd() const;
    SingleScreen *singleScreen(int index);
    int wndHwnd(int index);
    SingleScreen *screenByHwnd(int hwnd);
    int wndIndexByHwnd(int hwnd);
    void setWndVideoState(int index, int hwnd, bool on);
    void setPlayState(bool playing, bool paused, bool stepping);
    void showNoticeText(int index, int kind, bool show);
    void clearPicture();
    void clearPlaybackState();
    void repaintAll();
    void setPlaybackMode(bool toolkit);
    void setPlaybackKind(int kind);
    void showPlaybackButtons(bool show);
    void setBindMode();
    void getBindData(QMap<int, QList<PLAYDATA>> &out);
    void setBindData(const QMap<int, QList<PLAYDATA>> &data);
    void clearAllBind();
    void playVideo(PLAYDATA data);
    void setWndPlayData(int index, const QString &deviceId, int channel, int stream);
    void closeAllVideo();
    void stopDeviceVideo(int deviceId);
    bool isOpenFinished() const;
    bool isTalkbackOpen() const;
    void splitScreen(int num);
    void setForceSplit(bool on);
    void setRealtimeMonitorType(int type);
    void setWindowType(int n);
    void setCtrlBarEnabled(bool on);
    void hideCtrlBar();
    void setHideClosedVideo(bool on);
    void setPolling(bool on);
    bool isPolling() const;
    void setPollingState(bool on);
    void setPollingPlanViewId(int id);
    int pollingPlanViewId() const;
    void setCurrentSelectedPlanview(int id);
    int currentPlanViewId() const;
    void setLiveRequestMarks(int on);
    void setClosePending(int on);
    void clearFlashText();
    void setWndUpdatesEnabled(bool on);
    void applyImageScal();

    // Where the refusals of a new view plan's name go; a message box by default.
    void setMessageSink(std::function<void(const QString &title, const QString &text)> sink);

signals:
    void signalChannelisStop(int channelId);
    void rightKeyPlay(PLAYDATA play);
    void wasSelected(int index);
    void bind(int, int);
    void splitScreenSignal(int num);
    void play(PLAYDATA play);
    void signalPvplay(PLAYDATA play, bool record);
    void closeVedio();
    void closeWndVideo(long handle);
    void addPlanViewSuccess(int planViewId, int wndnum);
    void presetPointMsg(QString key, int x, int y);
    void startPlayback();
    void stopPlayback();
    void pausePlayback();
    void playbackNormal();
    void prevPlayback();
    void backPlayback();
    void speedAdd();
    void speedSub();
    void volumeChanged(int value);
    void splitWindow();
    void synchroPlayback();
    void stopAllPlayback();
    void dragPlaySignal(PLAYDATA play);
    void doublePlaySignal(PLAYDATA play);
    void cancelBindSignal(int index);
    void signalRateChanged(int rate);
    void isPlayingMsg(int channelId);
    void cloudDirection(int, int);
    void apertureValueChanged(int);
    void zoomValueChanged(int);
    void focusValueChanged(int);
    void showPTZ(bool on);
    void realmonitorWndnumSignal(int count);
    void selectChannel(QString key);
    void pollingSignal(bool on);

public slots:
    void onSlotSetPlayRate(int rate);
    void realTimerSlot();
    void onSlotPauseScreenShot(int index, bool capture = false);
    void selectedIndex();
    void setSelectedWnd(int index);
    void addPlanViewSuccessSlot(int planViewId, int wndnum);
    void showRealCtrlBarSlot();
    void hideRealCtrlBarSlot();
    void realmonitorWndnumSlot(int) {}
    void fullScreenSlot(bool on);
    void onSlotChangedVolume(int) {}
    void onSlotVolumeChanged(int value);
    void monitorFullScreeSet();
    void setImageScal(int index);
    void reciveDeviceNoticeSlot(void *notice);
    void escScreeSlot();
    void resetSplitWnd(int num);
    void closeAllVideoSlot();
    void addViewSlot();
    void addNewPlanViewSlot(QString planName);

protected:
    void customEvent(QEvent *) override {}
    void mousePressEvent(QMouseEvent *) override {}
    void mouseMoveEvent(QMouseEvent *) override {}

private:
    void areaSwitch(int area);
    void leaveFullScreen();
    QRect screenArea() const;
    Qt::WindowFlags floatingBarFlags() const;
    void showMessage(const QString &title, const QString &text);
    // Empty or taken names are refused with a message to the operator.
    bool planViewNameUsable(const QString &planName);

    QVBoxLayout *m_layout;
    QStackedWidget *m_stack;
    RealTimeScreen *m_screen;
    RealCtrlBar *m_ctrlBar;
    std::unique_ptr<VideoWallPage> m_videoWall;
    bool m_barSuppressed = false;
    int m_aspect = 0;
    int m_monitorType = 0;
    // The screen the grid was on when it went full screen.
    QRect m_fullScreenArea;
    std::function<void(const QString &, const QString &)> m_messageSink;
};
