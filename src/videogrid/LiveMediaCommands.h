#pragma once
// Record, capture, instant playback, talkback and sound for the windows of one
// grid. Requests go out through the bridge; the replies arrive as device
// notices, which the grid handles and which set the flags these commands read.

#include <QObject>

#include <cstdint>
#include <functional>

class GridContext;
class SingleScreen;
class VolumeSlider;

class LiveMediaCommands : public QObject
{
    Q_OBJECT
public:
    LiveMediaCommands(GridContext &grid, QObject *parent = nullptr);
    ~LiveMediaCommands() override;

    // This computer's seconds since 1970 (tests set their own); the instant
    // playback's last 80 seconds are the recorder's, measured from it.
    void setClock(std::function<int64_t()> secondsSinceEpoch);

    // The grid's volume slider (0..100), a hidden child of the grid.
    VolumeSlider *volumeSlider() const;

    // Live menu: toggle recording of the bar window.
    void toggleRecord();
    // Tool bar: start or stop recording of the bar window.
    void setRecord(bool on);
    // Starts recording the window's current stream into the video folder;
    // false when nothing was posted. Also used after a stream switch.
    bool startRecording(SingleScreen *window);
    void capture();
    void toggleInstantPlayback();
    // The window's instant playback ended: back to live video.
    void endInstantPlayback(SingleScreen *window);
    // Live menu: toggle talkback on the bar window's channel.
    void toggleTalk();
    // Tool bar: start or stop talkback.
    void setTalk(bool on);
    // Tool bar: show or hide the volume slider for a window.
    void toggleVolumeSlider(int index);
    // The slider moved: open, adjust or close the channel's sound.
    void sliderChanged(int value);

    // Whether a view-plan tour runs in the grid (none until set).
    void setTourRunning(std::function<bool()> tourRunning);

    // Instant playback covers the last 80 seconds of the channel.
    static constexpr int kInstantPlaybackSeconds = 80;
    // The capture flash stays this long.
    static constexpr int kCaptureFlashMs = 300;

signals:
    // The sound was taken over by another channel.
    void closeVolume();
    // A window left PTZ mode for an instant playback: its arrows are to go.
    void ptzModeSwitchedOff();

private:
    void closeSoundEverywhere();
    void startTalkOn(SingleScreen *window);
    void openInstantPlayback(SingleScreen *window);
    int startPlaybackOf(SingleScreen *window);
    int volumeOf(SingleScreen *window) const;
    SingleScreen *windowWithIndex(int index) const;

    GridContext &m_grid;
    VolumeSlider *m_slider = nullptr;
    std::function<int64_t()> m_clock;
    std::function<bool()> m_tourRunning;
    // Cleared while the slider is moved to a window's volume, so that no sound opens.
    bool m_sliderReady = true;
};
