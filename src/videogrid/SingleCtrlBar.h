#pragma once
// The row of small picture buttons that the grid shows along the bottom of the
// video window under the pointer. Each press becomes a signal with the new
// toggle state and the window the bar is bound to; the grid does the work.

#include <QLabel>
#include <QTimer>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

class SingleCtrlBar : public QLabel
{
    Q_OBJECT
public:
    SingleCtrlBar(QWidget *parent, int index);
    ~SingleCtrlBar() override;

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }

    void setPtzOn(bool on);
    void setRecordOn(bool on);
    void setPlaybackOn(bool on);
    void setRectZoomOn(bool on);
    void setTalkOn(bool on);
    void setSoundOn(bool on);
    void setSoundToggled(bool on) { m_soundToggled = on; }

    bool isPtzOn() const { return m_ptzOn; }
    bool isRecordOn() const { return m_recordOn; }
    bool isPlaybackOn() const { return m_playbackOn; }
    bool isRectZoomOn() const { return m_rectZoomOn; }
    bool isTalkOn() const { return m_talkOn; }
    bool isSoundToggled() const { return m_soundToggled; }
    bool isSoundOn() const { return m_soundOn; }
    // Playback presses emit nothing while this runs (one second after an emitting press).
    bool isDebouncing() const { return m_debounce.isActive(); }

    void resetButtons();
    // The playback grids' tool set: Sound always, Capture and RectZoom when true.
    void setPlaybckToolkit(bool captureAndZoom);

    enum Button { Ptz, Record, Capture, Playback, RectZoom, Talk, Sound, ButtonCount };
    QPushButton *button(Button which) const { return m_buttons[which]; }

signals:
    void buttonClicked();
    void recordSignal(bool on, int index);
    void screenShort(int index);
    void magnifySignal(bool on, int index);
    void talkBackSignal(bool on, int index);
    void cloudTerraceSignal(bool on, int index);
    void volumeCtrlSignal(bool on, int index);
    void playbackSignal(bool on, int index);

public slots:
    void cloudTerrace();
    void record();
    void screenShortSlot();
    void playBack();
    void videoLocalAmplify();
    void talkBack();
    void volumeCtrl();
    void timerSlot();
    void hideThisSlot();

protected:
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showState(Button which, bool on);

    QPushButton *m_buttons[ButtonCount];
    QTimer m_debounce;
    bool m_ptzOn = false;
    bool m_recordOn = false;
    bool m_playbackOn = false;
    bool m_rectZoomOn = false;
    bool m_talkOn = false;
    bool m_soundToggled = false;
    bool m_soundOn = false;
    int m_debounceCount = 0;
    QHBoxLayout *m_row;
    QVBoxLayout *m_outer;
    int m_index;
};
