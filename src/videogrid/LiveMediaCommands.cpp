/*
 * Carries out the tool bar's media commands on a grid window: recording, capture, instant
 * playback, talkback and sound. A command usually takes the window under the tool bar, checks that
 * it names a channel, asks the library for the channel's real state and then posts requests
 * through CCommon. Opens and closes are also reported to the window's GridWindowState, and the
 * order of these reports decides how later replies are read. Windows that record, replay, talk or
 * sound are taken out of the tour, and some paths let them back in. The volume slider is shared by
 * all windows, so it is loaded with a window's volume each time it is shown.
 */
#include "videogrid/LiveMediaCommands.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/GridContext.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"
#include "videogrid/VolumeSlider.h"
#include "videogrid/WindowCapture.h"
#include "widgets/YMessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// What the commands tell a window's open state; the replies do the rest.
void closingPlayback(SingleScreen *window)
{
    window->windowState().playbackCloseRequested();
}

// A live close goes out ahead of a new open: its reply must not end that open.
void closingLive(SingleScreen *window)
{
    window->windowState().requestClose();
}

// An open (live or instant playback) went out, or the library refused it.
void openPosted(SingleScreen *window, bool posted,
                GridWindowState::OpenKind kind = GridWindowState::OpenKind::Live)
{
    window->windowState().openPosted(posted, kind);
}

// The library's view of one channel. The zeros stand for "off" if the query leaves a value
// untouched.
struct ChannelState
{
    int live = 0;
    int playback = 0;
    int recording = 0;
    int talking = 0;
};

// The query goes by device, channel and stream, not by window, so two windows showing the same
// stream of a channel get the same answer.
ChannelState channelStateOf(const PLAYDATA &play)
{
    ChannelState state;
    CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &state.live, &state.playback,
                                             &state.recording, &state.talking);
    return state;
}

// A window that names no device has nothing to record, replay or talk to; an
// empty device id would reach the library as a valid one.
bool showsChannel(SingleScreen *window)
{
    return window && !window->playData().deviceId.isEmpty();
}

// The library writes the record file itself and says nothing when it cannot:
// the folder is made and tried here first.
bool folderWritable(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return QFileInfo(folder).isWritable();
}

// True when nothing holds the window back from the tour. It does not ask whether the window plays
// at all; callers check that themselves.
bool idle(const SingleScreen *window)
{
    return !window->isPtzOn() && !window->isRecording() && !window->isPlayback() && !window->isMagnifying()
           && !window->isTalking() && !window->isSoundOn();
}

// The library takes channel and stream by pointer, so they are copied into locals and the caller's
// data stays const.
void stopRecording(const PLAYDATA &play)
{
    int waynum = play.waynum;
    int stream = play.stream;
    CCommon::Instance()->stopRecord(&waynum, &stream, play.deviceId, 1);
}

void showAlarm(const QString &text)
{
    YMessageBox::showMessage(nullptr, LiveMediaCommands::tr("Alarm"), text, YMessageBox::Ok);
}

} // namespace

// The grid widget is the slider's parent and deletes it. Until the setters are called, time comes
// from the system clock and no tour counts as running.
LiveMediaCommands::LiveMediaCommands(GridContext &grid, QObject *parent)
    : QObject(parent), m_grid(grid), m_slider(new VolumeSlider(Qt::Vertical, grid.gridWidget())),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); }), m_tourRunning([] { return false; })
{
    m_slider->setRange(0, 100);
    m_slider->hide();
    connect(m_slider, &QSlider::valueChanged, this, &LiveMediaCommands::sliderChanged);
}

LiveMediaCommands::~LiveMediaCommands() = default;

// The function must not be empty: it is called without a check when an instant playback starts,
// and an empty std::function throws. The same holds for the tour function below, which setTalk()
// calls.
void LiveMediaCommands::setClock(std::function<int64_t()> secondsSinceEpoch) { m_clock = std::move(secondsSinceEpoch); }
void LiveMediaCommands::setTourRunning(std::function<bool()> tourRunning) { m_tourRunning = std::move(tourRunning); }
VolumeSlider *LiveMediaCommands::volumeSlider() const { return m_slider; }

// Searches by the window's own index, not by its position in the list. Null when no window has
// that index.
SingleScreen *LiveMediaCommands::windowWithIndex(int index) const
{
    for (SingleScreen *window : m_grid.gridWindows()) {
        if (window->wndIndex() == index)
            return window;
    }
    return nullptr;
}

// ---- Record

bool LiveMediaCommands::startRecording(SingleScreen *window)
{
    // Also covers a null window, so callers may pass the bar window unchecked.
    if (!showsChannel(window))
        return false;
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    if (!folderWritable(folder)) {
        qCWarning(lcVideoGrid) << "the record folder" << folder << "cannot be written";
        // The record button is put back only when the tool bar belongs to this window; otherwise
        // it would change the display of another one.
        if (window == m_grid.barWindow() && m_grid.toolBar())
            m_grid.toolBar()->setRecordOn(false);
        showAlarm(tr("Record failed: the record folder %1 cannot be written!").arg(folder));
        return false;
    }
    const PLAYDATA play = window->playData();
    int waynum = play.waynum;
    int stream = play.stream;
    int value = 0;
    // True means only that the library accepted the request; -1 is its refusal.
    return CCommon::Instance()->startRecord(&waynum, &stream, play.deviceId, folder, &value, 0) != -1;
}

// The library's recording state decides between start and stop, so a recording started from
// another window on the same stream is stopped here too.
void LiveMediaCommands::toggleRecord()
{
    SingleScreen *window = m_grid.barWindow();
    if (!showsChannel(window) || window->isPlayback())
        return;
    const PLAYDATA play = window->playData();
    if (channelStateOf(play).recording) {
        stopRecording(play);
        return;
    }
    // The window leaves the tour only once the recording was accepted, so a failed start does not
    // take it out.
    if (startRecording(window))
        m_grid.leaveTour(window);
}

// Unlike toggleRecord(), this follows the wanted state and does not ask the library whether a
// recording runs.
void LiveMediaCommands::setRecord(bool on)
{
    SingleScreen *window = m_grid.barWindow();
    if (!window) {
        qCDebug(lcVideoGrid) << "record: no window under the tool bar";
        return;
    }
    if (!window->isPlaying())
        return;
    if (on) {
        // startRecording() checks the channel itself; only the stop branch needs its own check.
        if (startRecording(window))
            m_grid.leaveTour(window);
    } else if (showsChannel(window)) {
        stopRecording(window->playData());
    }
}

// ---- Capture

void LiveMediaCommands::capture()
{
    SingleScreen *window = m_grid.barWindow();
    if (!window || !window->isPlaying())
        return;
    // A live grid cannot capture what an instant playback shows.
    if (!m_grid.isPlaybackGrid() && window->isPlayback())
        return;
    WindowCapture::takeOrTell(window, m_grid.isPlaybackGrid());
}

// ---- Instant playback

int LiveMediaCommands::startPlaybackOf(SingleScreen *window)
{
    const PLAYDATA play = window->playData();
    int handle = window->videoHwnd();
    int waynum = play.waynum;
    // The last 80 s by the recorder's clock: it records by that one.
    const int64_t now = CCommon::Instance()->recorderNowAt(play.deviceId, m_clock());
    // The range ends now and reaches back by the fixed length: with 80 seconds and a recorder time
    // of 10000 it runs from 9920 to 10000. Using the local time instead would miss the newest
    // pictures when the two clocks differ.
    const RecordAttribute range = RecordAttribute::forRange(now - kInstantPlaybackSeconds, now, false);
    return CCommon::Instance()->startPlayback(&handle, &waynum, play.deviceId, range, play.stream);
}

// Has three outcomes: no playback open on the channel opens one, a playing, paused or stepping one
// is closed, and one that stands still is closed and opened again.
void LiveMediaCommands::toggleInstantPlayback()
{
    SingleScreen *window = m_grid.barWindow();
    if (!showsChannel(window))
        return;
    const PLAYDATA play = window->playData();
    const ChannelState channel = channelStateOf(play);
    if (channel.playback != 1) {
        openInstantPlayback(window);
        return;
    }
    CCommon *bridge = CCommon::Instance();
    int handle = window->videoHwnd();
    int waynum = play.waynum;
    int stream = play.stream;
    int playing = 0, paused = 0, step = 0;
    bridge->getPlayState(1, handle, &playing, &paused, &step, nullptr, nullptr, nullptr);
    if (playing > 0 || paused > 0 || step > 0) {
        // The replies bring the window back to live video.
        if (SingleCtrlBar *bar = m_grid.toolBar())
            bar->setSoundOn(false);
        // Marked before the requests go out. When the control reply comes,
        // playbackControlReplied() asks for live video again, provided the window was in playback
        // and has no live-request mark.
        closingPlayback(window);
        bridge->controlPlayback(play.deviceId, play.waynum, handle, 1, play.stream);
        bridge->stopPlayback(play.deviceId, &waynum, play.stream);
        return;
    }
    // The playback is open but stands still: start it afresh.
    closingPlayback(window);
    bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
    bridge->controlPlayback(play.deviceId, play.waynum, 0, 1, play.stream);
    bridge->stopPlayback(play.deviceId, &waynum, play.stream);
    m_grid.leaveTour(window);
    // Comes after closingPlayback(), so the window ends up awaiting the new open and not the
    // close. A refused request sets it to idle instead.
    openPosted(window, startPlaybackOf(window) != -1, GridWindowState::OpenKind::InstantPlayback);
}

// Clears away what cannot go on beside a playback, namely recording, live video, PTZ and
// magnifying, and then posts the open.
void LiveMediaCommands::openInstantPlayback(SingleScreen *window)
{
    CCommon *bridge = CCommon::Instance();
    const PLAYDATA play = window->playData();
    const ChannelState channel = channelStateOf(play);
    if (channel.recording)
        stopRecording(play);
    if (channel.live) {
        // Has to come before openPosted(), which copies the count of unanswered closes. With one
        // close out, the copy is 1; its reply brings that to 0 and the playback open stays
        // awaited. Counted later, the close reply would set the window to idle.
        closingLive(window);
        int handle = window->videoHwnd();
        int waynum = play.waynum;
        int stream = play.stream;
        bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
    }
    SingleCtrlBar *bar = m_grid.toolBar();
    // The signal is sent only when PTZ was really on, whereas the tool bar buttons below are reset
    // in either case.
    if (window->isPtzOn()) {
        window->setPtzOn(false);
        emit ptzModeSwitchedOff();
    }
    window->setMagnifyMode(false);
    if (bar) {
        bar->setPtzOn(false);
        bar->setRectZoomOn(false);
    }
    m_grid.leaveTour(window);
    // The watch starts before the request and is stopped again if the library refuses it, so no
    // watch runs for a playback that never opened.
    window->startPlaybackWatch();
    const bool posted = startPlaybackOf(window) != -1;
    openPosted(window, posted, GridWindowState::OpenKind::InstantPlayback);
    if (!posted)
        window->stopPlaybackWatch();
}

// Returns a window from playback to live video without waiting for replies. Its own display and
// state are cleared first, which also works for a window that names no channel; the library is
// called only after that check.
void LiveMediaCommands::endInstantPlayback(SingleScreen *window)
{
    if (!window)
        return;
    // Must precede the live open at the end, because it sets the window to idle and would wipe out
    // that wait. It also clears the playback mark, so the control reply asks for no second live
    // open.
    window->windowState().playbackEnded();
    window->hidePlaybackVideo();
    window->setPlaybackState(false);
    window->update();
    m_grid.rejoinTour(window, false);
    if (!showsChannel(window))
        return;
    CCommon *bridge = CCommon::Instance();
    const PLAYDATA play = window->playData();
    int handle = window->videoHwnd();
    int waynum = play.waynum;
    int stream = play.stream;
    bridge->controlPlayback(play.deviceId, play.waynum, handle, 1, play.stream);
    bridge->stopPlayback(play.deviceId, &waynum, play.stream);
    // The live video is awaited again until its reply.
    openPosted(window, bridge->startRealPlay(&handle, &stream, &waynum, play.deviceId) != -1);
}

// ---- Talkback

void LiveMediaCommands::startTalkOn(SingleScreen *window)
{
    CCommon *bridge = CCommon::Instance();
    const PLAYDATA play = window->playData();
    int waynum = play.waynum;
    int mode = 1;
    int handle = play.hwnd;
    int volume = 100;
    bridge->startTalk(play.deviceId, &mode, &waynum);
    bridge->setVolume(play.deviceId, &waynum, &handle, &volume);
}

void LiveMediaCommands::toggleTalk()
{
    SingleScreen *window = m_grid.barWindow();
    if (!showsChannel(window) || !window->isPlaying())
        return;
    const PLAYDATA play = window->playData();
    // Comes before the check for an active talkback. In the other order, a window's own talkback
    // would raise the alarm and could not be closed here.
    if (channelStateOf(play).talking) {
        if (SingleCtrlBar *bar = m_grid.toolBar())
            bar->setTalkOn(false);
        window->setTalking(false);
        int waynum = play.waynum;
        CCommon::Instance()->stopTalk(play.deviceId, &waynum);
        return;
    }
    if (m_grid.isTalkActive()) {
        showAlarm(tr("The Talkback is already open, can't turn on the talk,Please shut off the original voice "
                     "intercom!"));
        return;
    }
    m_grid.leaveTour(window);
    startTalkOn(window);
}

void LiveMediaCommands::closeSoundEverywhere()
{
    if (SingleCtrlBar *bar = m_grid.toolBar()) {
        bar->setSoundOn(false);
        bar->setSoundToggled(false);
    }
    CCommon::Instance()->closeSound();
    // The library has one sound: closed here, it is closed for every window.
    for (SingleScreen *window : m_grid.gridWindows())
        window->setSoundOn(false);
}

// Sets a wanted state where toggleTalk() flips it, and closes the sound of all windows in both
// directions. The window need not be playing.
void LiveMediaCommands::setTalk(bool on)
{
    SingleScreen *window = m_grid.barWindow();
    if (!showsChannel(window))
        return;
    const PLAYDATA play = window->playData();
    if (!on) {
        closeSoundEverywhere();
        int waynum = play.waynum;
        CCommon::Instance()->stopTalk(play.deviceId, &waynum);
        return;
    }
    if (m_grid.isTalkActive()) {
        // The button was switched on for a talkback that does not start, so it is put back before
        // the message appears.
        if (SingleCtrlBar *bar = m_grid.toolBar())
            bar->setTalkOn(false);
        showAlarm(tr("The Talkback is already open, can't turn on the talk,                           Please shut "
                     "off the original voice intercom!"));
        return;
    }
    closeSoundEverywhere();
    startTalkOn(window);
    // With a tour running, the talking window leaves it and the other playing windows may join.
    // closeSoundEverywhere() has already cleared their sound marks, so a window held back by sound
    // alone now passes idle().
    if (!m_tourRunning())
        return;
    m_grid.leaveTour(window);
    for (SingleScreen *other : m_grid.gridWindows()) {
        if (other != window && other->isPlaying() && idle(other))
            other->setTourEnabled(true);
    }
}

// ---- Sound

int LiveMediaCommands::volumeOf(SingleScreen *window) const
{
    CCommon *bridge = CCommon::Instance();
    int kind = 0, on = 0, channel = 0, handle = 0;
    QString deviceId;
    bridge->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr);
    if (!on)
        return 0;
    const PLAYDATA play = window->playData();
    int volume = 0;
    const bool sameHandle = handle == window->videoHwnd();
    // On a live grid a sound of kind 1 is matched by device and channel, so any window on that
    // channel gets its volume. Kind 2, and every sound on a playback grid, is matched by window
    // handle.
    if (!m_grid.isPlaybackGrid() && kind == 1 && deviceId == play.deviceId && channel == play.waynum)
        bridge->getVolume(deviceId, &channel, &handle, &volume);
    else if ((m_grid.isPlaybackGrid() || kind == 2) && sameHandle)
        bridge->getVolume(QString(), &channel, &handle, &volume);
    return volume;
}

void LiveMediaCommands::toggleVolumeSlider(int index)
{
    // Hiding comes first, so an open slider can be closed even while a talkback is active.
    if (!m_slider->isHidden()) {
        m_slider->hide();
        return;
    }
    if (m_grid.isTalkActive()) {
        if (SingleCtrlBar *bar = m_grid.toolBar()) {
            bar->setSoundOn(false);
            bar->setSoundToggled(false);
        }
        showAlarm(tr("The Talkback is already open, can't turn on the audio!"));
        return;
    }
    SingleScreen *window = windowWithIndex(index);
    // setValue() emits valueChanged at once. With the flag down sliderChanged() ignores it;
    // otherwise loading a 0 would close the sound just by showing the slider.
    m_sliderReady = false;
    m_slider->setValue(window ? volumeOf(window) : 0);
    m_sliderReady = true;
    if (SingleCtrlBar *bar = m_grid.toolBar()) {
        const QRect barRect = bar->geometry();
        // Places the slider above the right end of the bar, overlapping it by 5 pixels. For a bar
        // at 100,500 that is 400 wide and a slider 120 high, the corner is at 470,385.
        m_slider->move(barRect.x() + barRect.width() - 30, barRect.y() - m_slider->height() + 5);
    }
    m_slider->show();
    m_slider->raise();
}

// Applies to the window under the tool bar at this moment, which need not be the one whose volume
// was loaded when the slider opened.
void LiveMediaCommands::sliderChanged(int value)
{
    SingleScreen *window = m_grid.barWindow();
    if (!m_sliderReady || !showsChannel(window) || !window->isPlaying())
        return;
    CCommon *bridge = CCommon::Instance();
    SingleCtrlBar *bar = m_grid.toolBar();
    PLAYDATA play = window->playData();
    int waynum = play.waynum;
    const QList<SingleScreen *> windows = m_grid.gridWindows();
    auto sameChannel = [&play](SingleScreen *other) {
        const PLAYDATA shown = other->playData();
        return shown.deviceId == play.deviceId && shown.channelId == play.channelId;
    };

    // Zero means sound off, not a silent open sound. The marks go from all windows showing this
    // channel, and these are handed back to the tour.
    if (value == 0) {
        if (bar)
            bar->setSoundOn(false);
        bridge->closeSound();
        for (SingleScreen *other : windows) {
            if (!sameChannel(other))
                continue;
            other->setSoundOn(false);
            m_grid.rejoinTour(other, true);
        }
        return;
    }

    int kind = 0, on = 0, soundChannel = 0, soundHandle = 0;
    QString soundDevice;
    bridge->getSoundState(&kind, nullptr, &on, &soundDevice, &soundChannel, &soundHandle, nullptr);
    // With no sound open, a refusal ends the method before any mark or volume is set. With one
    // open, it is replaced only if it belongs to another channel or window; otherwise just the
    // volume changes.
    if (!on) {
        // An offline device opens no sound: the indicators stay as they are.
        if (bridge->openSound(play.deviceId, &waynum, &play) == -1)
            return;
    } else {
        emit closeVolume();
        if (soundDevice != play.deviceId || soundChannel != play.waynum) {
            // The library has one sound, so the old one is closed before the new one opens.
            // Windows on other channels then lose their mark, and those with nothing else going on
            // return to the tour.
            bridge->closeSound();
            bridge->openSound(play.deviceId, &waynum, &play);
            for (SingleScreen *other : windows) {
                if (other == window || !other->isPlaying() || other->playData().channelId == play.channelId)
                    continue;
                other->setSoundOn(false);
                if (idle(other))
                    other->setTourEnabled(true);
            }
        } else if (soundHandle != play.hwnd) {
            // Same channel in another window: the sound moves here.
            bridge->closeSound();
            bridge->openSound(play.deviceId, &waynum, &play);
        }
    }
    if (bar) {
        bar->setSoundOn(true);
        bar->setIndex(window->wndIndex());
    }
    window->setSoundOn(true);
    // The sound belongs to the channel, so every playing window that shows it gets the mark, not
    // just the one under the bar.
    for (SingleScreen *other : windows) {
        if (other->isPlaying() && sameChannel(other))
            other->setSoundOn(true);
    }
    int handle = play.hwnd;
    int volume = value;
    // Comes last so that it reaches the sound opened above. The value is passed on unscaled and
    // lies between 1 and 100 here, as 0 has returned earlier.
    bridge->setVolume(play.deviceId, &waynum, &handle, &volume);
    m_grid.leaveTour(window);
}
