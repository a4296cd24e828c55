#pragma once
// The strip of playback controls under the video area of the single-window
// players. It keeps no playback state and calls no library operation: clicks
// become signals, and the owner says what to show (playing, speed, sound).

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

class PlayCtrlBar : public QWidget
{
    Q_OBJECT
public:
    enum Button { Stop, Play, Pause, Step, SpeedSub, SpeedAdd, Sound, SaveAs, ButtonCount };

    explicit PlayCtrlBar(QWidget *parent = nullptr);

    // true shows the pause button; false resets the bar (speed, sound, slider, play button).
    void setPlayStatus(bool playing);

    QPushButton *button(Button which) const { return m_buttons[which]; }
    QSlider *volumeSlider() const { return m_slider; }
    QString speedLabelText() const;
    QString soundImage() const { return m_soundImage; }
    // 0: the play button shows, 1: the pause button.
    int playPage() const;

signals:
    void onSignalStart();
    void onSignalPause();
    void onSignalStop();
    void onSignalPrev();
    void onSignalSpeedAdd();
    void onSignalSpeedSub();
    void onSignalSaveAs();
    void volumeChanged(int value);

public slots:
    void setSoundMuteFlag(bool isMute = false);
    void onSlotSpeedValue(int value);
    void onSlotChangeVolume(int delta);
    void onSlotHideVolumeSlider();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onSlotClickedButton();
    void onSlotShowVolumeSlider();
    void onSlotVolumeChanged(int value);

private:
    QLabel *makePanel(int width, int spacing);
    void setSoundImage(const QString &image);
    void retranslate();

    QPushButton *m_buttons[ButtonCount] = {};
    QLabel *m_panels[3] = {};
    QStackedWidget *m_playStack = nullptr;
    QLabel *m_speedLabel = nullptr;
    QSlider *m_slider = nullptr;
    QString m_soundImage;
};
