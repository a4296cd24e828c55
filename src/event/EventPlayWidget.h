/*
 * Splits the work between a surface that takes clicks and an owner that carries them out: requests
 * leave as signals, and the owner answers through the public methods. The getters expose the state
 * and the child widgets, which stay owned by this widget.
 */
#pragma once
// The detail panel's inline player: a black picture area whose native window
// the logic library draws into, with play, close, capture and download
// buttons, a recording mark and a capture flash.

#include <QString>
#include <QTimer>
#include <QWidget>

class IrRegularButton;
class PushButton;
class QLabel;

class EventPlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EventPlayWidget(QWidget *parent = nullptr);
    ~EventPlayWidget() override;

    // Refers to the picture area's window, not this widget's; asking for it creates the native
    // window if there is none yet.
    int playWindowId() const;
    void setPicture(const QString &path);
    void setVideoEnabled(bool on);
    void resetPlayState(bool hideRecordMark);
    void showCaptureFlash(bool on);
    void showRecordMark();
    void hideRecordMark();

    bool isPlaying() const { return m_playing; }
    bool isSaving() const { return m_saving; }
    bool isVideoEnabled() const { return m_videoEnabled; }
    bool isRecordMarkShown() const;
    PushButton *playButton() const { return m_play; }
    PushButton *closeButton() const { return m_close; }
    PushButton *captureButton() const { return m_capture; }
    PushButton *downloadButton() const { return m_download; }
    QLabel *pictureArea() const { return m_picture; }

signals:
    void signalStartPlayback();
    void signalStopPlayback();
    void signalEventCapture();
    void signalEventSave();
    void signalEventStopSave();

public slots:
    void onSlotClickedButton();
    void onSlotDrawUpdateEnable(bool isOn);
    void onSlotTimerOut();
    void timeoutSlot();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOverlays();

    QLabel *m_picture = nullptr;
    PushButton *m_play = nullptr;
    PushButton *m_close = nullptr;
    PushButton *m_capture = nullptr;
    PushButton *m_download = nullptr;
    QLabel *m_recordMark = nullptr;
    IrRegularButton *m_flash = nullptr;
    QTimer m_playPending;
    // True from a play click until m_playPending times out.
    bool m_pending = false;
    // Set by the play click, cleared by close and resetPlayState; it tells what was asked for, not
    // that pictures arrive.
    bool m_playing = false;
    // Decides whether the next download click starts or stops saving.
    bool m_saving = false;
    bool m_videoEnabled = true;
    // The last path given to setPicture, read again by resetPlayState.
    QString m_picturePath;
};
