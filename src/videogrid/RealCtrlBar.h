/*
 * Declares the bar as a set of controls with little state of its own: the mode, the playback flags
 * and the geometry to return to. The page first picks a mode, then feeds state in through the
 * setters and slots, and gets the operator's wishes back as signals. Getters hand out the controls
 * themselves, which stay owned by the widget tree.
 */
#pragma once
// The 40-pixel bar under every grid. It carries one tool set: live (area,
// splits, aspect, save view, polling, full screen), playback (play buttons,
// speed, split popup, full screen) or the view-plan editor's (splits only).
// It never acts on video: every button ends in a signal the grid page handles.

#include "videogrid/PlaybackBarRules.h"

#include <QRect>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class WindowSplitWidget;

class RealCtrlBar : public QWidget
{
    Q_OBJECT
public:
    explicit RealCtrlBar(QWidget *parent = nullptr);
    ~RealCtrlBar() override;

    // The order fixes which button stands for which split, and the size sets the length of
    // m_splitButtons.
    static constexpr std::array<int, 9> kSplits{1, 4, 6, 8, 9, 16, 25, 36, 64};

    void setScalIndex(int index);
    void setScalEnabled(bool on);
    bool isScalEnabled() const;
    int scalIndex() const;
    // Stores the three flags and swaps Play and Pause to match, without emitting.
    void setPlayState(bool playing, bool paused, bool stepping);
    // Kept apart from setPlayState, which the bar also calls after its own presses; the page adds
    // this when the state was reported to it from outside.
    void setPlayStateKnown() { m_state.known = true; }
    PlaybackBarRules::State playState() const { return m_state; }
    // Takes 0 to show and 1 to hide, the reverse of a visibility flag.
    void setPlaybackButtonsHidden(int hide);
    void setBindMode();
    void setPlaybackMode();
    bool isPlaybackMode() const { return m_playbackMode; }
    void setDeviceRecordKind();
    void setLocalFileKind();
    int playbackKind() const { return m_playbackKind; }
    void setPollingState(bool on);
    bool isPolling() const { return m_polling; }
    void removeVideoWallEntry();
    void setFullScreenLook();
    void setNormalLook();
    bool isFullScreenLook() const { return m_fullScreen; }

    // For the page and the tests: the controls by their job.
    QPushButton *splitButton(int split) const;
    // Indexes straight by the enum value, with no null for a bad one.
    QPushButton *playbackButton(PlaybackBarRules::Button button) const;
    QPushButton *playbackSplitButton() const { return m_playbackSplit; }
    QPushButton *saveViewButton() const { return m_saveView; }
    QPushButton *pollingButton() const { return m_pollingButton; }
    QPushButton *fullScreenButton() const { return m_fullScreenButton; }
    QComboBox *areaBox() const { return m_areaBox; }
    QComboBox *aspectBox() const { return m_aspectBox; }
    QLabel *rateLabel() const { return m_rateLabel; }
    WindowSplitWidget *splitPopup() const { return m_splitPopup; }

signals:
    void splitScreenSignal(int num);
    void fullScreenClicked();
    void saveVedioClicked();
    void pollingClicked(bool on);
    void scalClicked(QString);
    void localMonitClicked(QString text);
    void singleScreenDoubleClicked(int);
    void changeImgScal(QString ratio);
    void addView();
    // The bar sends 1 for the wall and nothing for the way back, since its box returns to the grid
    // entry by itself.
    void signalAreaSwitch(int area);
    void synchroPlayback();
    void startPlayback();
    void stopPlayback();
    void pausePlayback();
    void playbackNormal();
    void prevPlayback();
    void backPlayback();
    void speedAdd();
    void speedSub();
    void volumeChanged(int);
    void splitWindow();
    void stopAllPlayback();

public slots:
    void onSlotSplitScreen(int num);
    void addNewViewSlot() { emit addView(); }
    // Merely asks: m_fullScreen and the picture change when the page answers with
    // setFullScreenLook or setNormalLook.
    void fullScreenBt_clicked() { emit fullScreenClicked(); }
    void pollingBt_Clicked();
    void localMonitBx_clicked(const QString &text) { emit localMonitClicked(text); }
    void slotSwitch(int index);
    void imagScalSetSlot(int index);
    void setSelectWnd(int index);
    void onSlotRateChanged(int rate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressPlaybackButton(PlaybackBarRules::Button button);
    void toggleSplitPopup();
    void placeSplitPopup();
    void layoutPlaybackPanel();
    void showPollingLook();
    void showFullScreenButtonLook();

    // Replaced as a whole by each press and reset by setPlaybackMode.
    PlaybackBarRules::State m_state;
    // 0 for device recordings, 1 for local files; decides the width of the play panel.
    int m_playbackKind = 0;
    // The last value given to setPlaybackButtonsHidden; anything but 0 stops setPlayState from
    // showing buttons.
    int m_playbackButtonsHidden = 0;
    bool m_playbackMode = false;
    bool m_polling = false;
    bool m_fullScreen = false;
    // Geometry at the last setFullScreenLook, in the coordinates the bar had then.
    QRect m_savedGeometry;

    QLabel *m_workspaceLabel;
    QComboBox *m_areaBox;
    QLabel *m_splitPanel;
    std::array<QPushButton *, kSplits.size()> m_splitButtons{};
    QComboBox *m_aspectBox;
    QPushButton *m_saveView;
    QPushButton *m_pollingButton;
    QPushButton *m_fullScreenButton;
    QLabel *m_playbackPanel;
    QLabel *m_speedPanel;
    QLabel *m_rateLabel;
    QPushButton *m_playbackSplit;
    // Indexed by PlaybackBarRules::Button, so its length must cover the largest enum value.
    std::array<QPushButton *, 8> m_playbackButtons{};
    // Its parent is the grid page: it opens above the bar as a window of its own.
    WindowSplitWidget *m_splitPopup;
};
