// Live play into the grid's windows: the selected window, drops, group drops,
// pushed channels, stream switches and the close paths.

#include "videogrid/RealTimeScreen.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/GridGeometry.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/PtzArrowPad.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each way into a window follows much the same path: choose the window, fix handle, index and
// stream, ask its GridWindowState for leave, stop what it shows, store the new play data and post
// the open. Posting is not success, as the picture and the live mark normally come with the
// library's reply. Stopping reads the play data stored in the window, so it has to run before that
// data is overwritten. Grids of more than four windows use the sub stream, except in a maximised
// window. Recordings and talk belong to a channel, so closing one of several windows on it leaves
// them running.
constexpr int kSubStream = 1;

QString channelKey(int channelId)
{
    // Pads to six digits: 42 becomes "000042", while a longer number keeps all its digits.
    return QStringLiteral("%1").arg(channelId, 6, 10, QLatin1Char('0'));
}

// The stream is not compared, so an entry is still found after its window has switched streams.
bool samePlay(const PLAYDATA &a, const PLAYDATA &b)
{
    return a.hwnd == b.hwnd && a.waynum == b.waynum && a.deviceId == b.deviceId && a.wndIndex == b.wndIndex;
}

int playProfile()
{
    // Stays 0 when getPlayProfile sets nothing.
    int profile = 0;
    GlobalDataCenter::instance()->getPlayProfile(profile);
    return profile;
}

} // namespace

// The library takes pointers, so it is given copies and the caller's play data stays as it was.
// The state hears of success and failure alike. True means only that the request was taken.
bool RealTimeScreen::postLiveOpen(SingleScreen *window, const PLAYDATA &play)
{
    int handle = play.hwnd;
    int stream = play.stream;
    int waynum = play.waynum;
    const bool posted = CCommon::Instance()->startRealPlay(&handle, &stream, &waynum, play.deviceId) != -1;
    window->windowState().openPosted(posted);
    return posted;
}

void RealTimeScreen::advanceSelection(SingleScreen *window)
{
    // The last window keeps the selection: in a split of 4, window 3 passes it to 4, and 4 stays.
    // A maximised window keeps it as well, since its neighbours are not in view.
    if (m_selected < m_split && !window->isMaximized())
        setSelectedWnd(m_selected + 1);
}

void RealTimeScreen::playVideo(PLAYDATA play)
{
    SingleScreen *window = selectedWindow();
    if (!window)
        return;
    // Whatever the caller put into handle and index is overwritten; the selected window decides
    // both.
    play.hwnd = window->videoHwnd();
    play.wndIndex = m_selected;
    if (m_split > 4 && !window->isMaximized())
        play.stream = kSubStream;
    const GridWindowState::PlayDecision decision =
        window->windowState().requestPlay(GridWindowState::PlayPath::SelectedWindow);
    // The refusal comes before anything is stopped or stored, so the window goes on as it was.
    if (decision.refused)
        return;
    // Stops the old play, which stopWndStreams reads from the window; after setPlayData it would
    // stop the new channel instead.
    if (decision.closeFirst || window->isPlaying())
        stopWndStreams(m_selected);
    // The signal goes out only if the window took the stream into its bindings.
    if (m_bindMode && window->addStream(play))
        emit doublePlaySignal(play);
    window->setPlayData(play);
    // From here on m_selected may name the next window; the lines below rely on the window pointer
    // and on play.
    advanceSelection(window);
    postLiveOpen(window, play);
    if (!m_bindMode)
        emit presetPointMsg(channelKey(play.channelId), 0, 0);
}

void RealTimeScreen::playDataSlot(PLAYDATA play)
{
    SingleScreen *window = singleScreen(play.wndIndex);
    if (play.wndIndex < 1 || !window)
        return;
    // The window dropped on becomes the selected one even if the play is then refused.
    m_selected = play.wndIndex;
    if (m_split > 4 && !window->isMaximized())
        play.stream = kSubStream;
    const GridWindowState::PlayDecision decision = window->windowState().requestPlay(GridWindowState::PlayPath::Drop);
    if (decision.refused)
        return;
    if (decision.closeFirst || window->isPlaying())
        stopWndStreams(m_selected);
    play.hwnd = window->videoHwnd();
    play.wndIndex = m_selected;
    if (m_bindMode && window->addStream(play))
        emit dragPlaySignal(play);
    bool selectionMoved = false;
    if (m_selected < m_split && !window->isMaximized()) {
        setSelectedWnd(m_selected + 1);
        // The selection has left this window, so the preset list is emptied rather than filled
        // with the dropped channel's points.
        emit presetPointMsg(QString(), 0, 0);
        selectionMoved = true;
    }
    // stopVideo looks for this entry when it decides whether a recording may end. It is added
    // before the open is posted and stays if posting fails.
    m_openedList.append(play);
    window->setPlayData(play);
    const bool posted = postLiveOpen(window, play);
    if (!m_bindMode && !selectionMoved)
        emit presetPointMsg(posted ? channelKey(play.channelId) : QString(), 0, 0);
}

void RealTimeScreen::playGroupVideoSlot(int wndIndex, int groupId)
{
    if (wndIndex < 1 || wndIndex > m_split)
        return;
    m_selected = wndIndex;
    QList<CHANNEL> channels;
    CCommon::Instance()->getChannelsOfGroup(channels, groupId);

    QVector<GridGeometry::WindowUse> uses;
    // One entry per window, in grid order. A playing window counts as such whatever its state; of
    // the others, those idle or past a playback open are free, and the rest are still opening.
    for (SingleScreen *window : qAsConst(m_windows)) {
        const int state = window->openState();
        if (window->isPlaying())
            uses.append(GridGeometry::WindowUse::Playing);
        else if (state == GridWindowState::Idle || state == GridWindowState::PlaybackOpened)
            uses.append(GridGeometry::WindowUse::Free);
        else
            uses.append(GridGeometry::WindowUse::Opening);
    }
    const GridGeometry::GroupDrop drop = GridGeometry::groupDrop(m_split, wndIndex, channels.size(), uses);
    if (drop.droppedChannels > 0)
        qCInfo(lcVideoGrid) << "group" << groupId << "drops" << drop.droppedChannels << "channels beyond the last window";
    // The split changes before the signal and before the streams are chosen, since both use the
    // new m_split.
    if (drop.split != m_split)
        splitScreen(drop.split);
    emit realmonitorWndnumSignal(m_split);

    const int profile = playProfile();
    for (int i = 0; i < drop.windows.size(); ++i) {
        SingleScreen *window = singleScreen(drop.windows.at(i));
        // A refused window leaves its channel out. Channels are paired with windows by position
        // and do not move up to the next one.
        if (!window || window->windowState().requestPlay(GridWindowState::PlayPath::Group).refused)
            continue;
        const CHANNEL &channel = channels.at(i);
        PLAYDATA play;
        play.deviceId = QString::number(channel.myDevice);
        play.channelId = channel.channelId;
        play.waynum = channel.waynum;
        // A split of 4 plays the configured profile, a split of 9 the sub stream; a maximised
        // window gets the profile in either case.
        play.stream = m_split < 5 || window->isMaximized() ? profile : kSubStream;
        play.hwnd = window->videoHwnd();
        play.wndIndex = window->wndIndex();
        window->setPlayData(play);
        if (m_bindMode && window->addStream(play))
            emit dragPlaySignal(play);
        postLiveOpen(window, play);
    }
}

void RealTimeScreen::pvPlaySlot(PLAYDATA play, bool record)
{
    SingleScreen *window = selectedWindow();
    if (!window)
        return;
    play.hwnd = window->videoHwnd();
    play.wndIndex = m_selected;
    if (m_split > 4 && !window->isMaximized())
        play.stream = kSubStream;
    const GridWindowState::PlayDecision decision = window->windowState().requestPlay(GridWindowState::PlayPath::Push);
    if (decision.refused)
        return;
    if (decision.closeFirst || window->isPlaying())
        stopWndStreams(m_selected);
    window->setPlayData(play);

    int next = m_selected;
    // Pushed channels go round the grid: in a split of 4, window 2 leads to 3 and window 4 back to
    // 1. A maximised window keeps the selection unless it is the last, from which it wraps all the
    // same.
    if (m_selected >= m_split)
        next = 1;
    else if (!window->isMaximized())
        next = m_selected + 1 > GridGeometry::kMaximumWindows ? 1 : m_selected + 1;
    setSelectedWnd(next);

    // The channel was announced as wanted, so a failed post is reported as stopped, and no
    // recording is started.
    if (!postLiveOpen(window, play)) {
        emit signalChannelisStop(play.channelId);
        return;
    }
    if (record) {
        // The settings' video folder; the library makes it when missing.
        QString folder;
        GlobalDataCenter::instance()->getVideoFilePath(folder);
        int waynum = play.waynum;
        int stream = play.stream;
        int value = 0;
        // Asked for right after the open is posted, without waiting for the picture. The window's
        // recording mark comes later, with the library's reply.
        CCommon::Instance()->startRecord(&waynum, &stream, play.deviceId, folder, &value, 0);
    }
}

void RealTimeScreen::rightKeyPlaySlot(PLAYDATA play)
{
    QList<SingleScreen *> showing;
    for (SingleScreen *window : qAsConst(m_windows)) {
        const PLAYDATA shown = window->playData();
        if (window->isPlaying() && shown.deviceId == play.deviceId && shown.waynum == play.waynum)
            showing.append(window);
    }
    // A channel already on screen is not opened a second time: its windows change to the requested
    // stream in place, and those that already show it are left alone.
    if (!showing.isEmpty()) {
        // The list was completed beforehand, because this loop stops and reopens the very windows
        // it was chosen from.
        for (SingleScreen *window : qAsConst(showing)) {
            if (window->playData().stream == play.stream)
                continue;
            stopWndStreams(window->wndIndex());
            PLAYDATA reopened = play;
            reopened.hwnd = window->videoHwnd();
            reopened.wndIndex = window->wndIndex();
            window->setPlayData(reopened);
            postLiveOpen(window, reopened);
        }
        return;
    }
    SingleScreen *window = selectedWindow();
    if (!window)
        return;
    stopWndStreams(m_selected);
    play.hwnd = window->videoHwnd();
    play.wndIndex = m_selected;
    window->setPlayData(play);
    postLiveOpen(window, play);
}

// Changes the stream on the same surface, for maximising and restoring. Nothing happens if the
// window already holds that stream, which spares the picture an interruption.
void RealTimeScreen::switchLiveStream(SingleScreen *window, int stream)
{
    PLAYDATA play = window->playData();
    if (play.stream == stream)
        return;
    const bool wasRecording = window->isRecording();
    int handle = play.hwnd;
    int waynum = play.waynum;
    int oldStream = play.stream;
    // The recording is stopped under its old stream number and before the stream itself closes.
    if (wasRecording) {
        m_toolBar->setRecordOn(false);
        CCommon::Instance()->stopRecord(&waynum, &oldStream, play.deviceId, 1);
    }
    // The answer is not needed, as the stream is stopped in any case; the call lets the state
    // count this close before the next open is posted.
    window->windowState().requestClose();
    CCommon::Instance()->stopRealPlay(&handle, &oldStream, &waynum, play.deviceId);
    play.stream = stream;
    window->setPlayData(play);
    if (postLiveOpen(window, play))
        window->setLiveState(true);
    // The recording goes on in a new file of the new stream.
    if (wasRecording)
        m_media->startRecording(window);
}

void RealTimeScreen::applyMaximiseStream(SingleScreen *window)
{
    if (!window->isLive() || isPlaybackGrid() || m_tourRunning)
        return;
    // A maximised window has room for stream 0. While a tour runs, neither this nor the restoring
    // touches the stream.
    switchLiveStream(window, 0);
}

void RealTimeScreen::applyRestoreStream(SingleScreen *window)
{
    if (!window->isLive() || isPlaybackGrid() || m_tourRunning)
        return;
    // Follows the rule for new plays: the profile in splits up to 4, the sub stream above.
    switchLiveStream(window, m_split < 5 ? playProfile() : kSubStream);
}

void RealTimeScreen::switchStreamSlot()
{
    SingleScreen *window = barWindow();
    if (window && window->isPlaying()) {
        if (m_tourRunning)
            rejoinTour(window, false);
        stopWndStreams(window->wndIndex());
        PLAYDATA play = window->playData();
        // Swaps 0 and 1. Other stream numbers have no counterpart and are not reopened.
        if (play.stream == 0 || play.stream == 1) {
            play.stream = play.stream == 0 ? 1 : 0;
            window->setPlayData(play);
            postLiveOpen(window, play);
        }
        if (m_bindMode)
            window->setStreamType(play.stream);
        if (m_monitor == 6)
            CCommon::Instance()->setPlanViewEditStream(window->wndIndex(), play.stream);
    }
    if (m_monitor >= 1 && m_monitor <= 4) {
        SingleScreen *shown = barWindow();
        if (!shown)
            return;
        const PLAYDATA play = shown->playData();
        // The rate arrives in bytes per second and is shown in units of 1024 bits: 1000 bytes give
        // 7.8125. This part runs even if the bar window is not playing.
        int streamType = -1, bytesPerSecond = 0;
        CCommon::Instance()->getStreamInfo(shown->videoHwnd(), play.deviceId, play.waynum, &streamType,
                                           &bytesPerSecond);
        Q_UNUSED(streamType)
        // The stored stream names the label here, and the rate keeps its fraction.
        m_fluxLabel->setText(fluxText(shown, play.stream, QString::number(bytesPerSecond * 8.0 / 1024, 'g')));
    }
}

// A negative stream matches any stream. The window being closed counts itself while it plays, so
// callers test for 1 to learn that no other shows the channel.
int RealTimeScreen::playingWindowsShowing(const QString &deviceId, int waynum, int stream) const
{
    int count = 0;
    for (SingleScreen *window : m_windows) {
        const PLAYDATA play = window->playData();
        if (window->isPlaying() && play.deviceId == deviceId && play.waynum == waynum
            && (stream < 0 || play.stream == stream))
            ++count;
    }
    return count;
}

// The common way to close a window, whatever it shows. The library's state is read first, then
// playback, recording, talk and live are ended in that order, and the window's marks are cleared
// at the end.
void RealTimeScreen::stopWndStreams(int index)
{
    SingleScreen *window = singleScreen(index);
    if (index < 1 || !window)
        return;
    if (m_tourRunning)
        rejoinTour(window, false);
    const PLAYDATA play = window->playData();
    hideOverlays();

    CCommon *bridge = CCommon::Instance();
    const int otherStream = play.stream == 0 ? 1 : 0;
    // Both streams are asked about before anything is closed, as the stops below would change the
    // answers.
    int otherLive = 0, otherPlayback = 0, otherRecording = 0, otherTalking = 0;
    bridge->getChannelPlayState(play.deviceId, play.waynum, otherStream, &otherLive, &otherPlayback,
                                &otherRecording, &otherTalking);
    int live = 0, playback = 0, recording = 0, talking = 0;
    bridge->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback, &recording, &talking);

    const GridWindowState::CloseSteps steps = window->windowState().requestClose();
    int waynum = play.waynum;
    int stream = play.stream;
    int handle = play.hwnd;
    // The window's own playback mark is enough even when the state does not ask for the stop.
    if (steps.stopPlayback || window->isPlayback()) {
        window->stopPlaybackWatch();
        bridge->controlPlayback(play.deviceId, play.waynum, play.hwnd, 1, play.stream);
        bridge->stopPlayback(play.deviceId, &waynum, play.stream);
    }

    // A recording ends only with the last window that shows that channel and stream.
    const bool playing = window->isPlaying();
    if (recording == 1 || otherRecording == 1) {
        // In bind mode recordings are left running. Otherwise a count of 1 means this window is
        // the last on the channel and stream; with 2, the recording goes on for the other.
        if (recording == 1 && !m_bindMode && playing
            && playingWindowsShowing(play.deviceId, play.waynum, play.stream) == 1) {
            waynum = play.waynum;
            stream = play.stream;
            bridge->stopRecord(&waynum, &stream, play.deviceId, 1);
        }
        if (otherRecording == 1 && !m_bindMode && playing
            && playingWindowsShowing(play.deviceId, play.waynum, otherStream) == 1) {
            waynum = play.waynum;
            stream = otherStream;
            bridge->stopRecord(&waynum, &stream, play.deviceId, 1);
        }
    }
    // Talk belongs to the channel, not to a stream, hence the -1.
    if (talking == 1 && !m_bindMode && playingWindowsShowing(play.deviceId, play.waynum, -1) == 1) {
        waynum = play.waynum;
        bridge->stopTalk(play.deviceId, &waynum);
    }
    if (steps.stopLive) {
        waynum = play.waynum;
        stream = play.stream;
        bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
    }
    emit signalChannelisStop(play.channelId);

    // The live mark is not touched here; liveCloseReplied takes it off once the library confirms.
    window->setRecording(false);
    if (window->isMagnifying()) {
        window->setMagnifyMode(false);
        window->closeMagnifier();
    }
    window->setTalking(false);
    window->setPtzOn(false);
}

void RealTimeScreen::stopCurVideoSlot()
{
    SingleScreen *window = barWindow();
    if (!window)
        return;
    m_toolBar->resetButtons();
    const PLAYDATA play = window->playData();
    CCommon *bridge = CCommon::Instance();
    // The playback grid does not stop the stream itself: it empties the window and passes the
    // surface handle on with closeWndVideo.
    if (isPlaybackGrid()) {
        setSelectedWnd(window->wndIndex());
        int kind = 0, reserved = 0, on = 0, waynum = 0, handle = 0, reserved2 = 0;
        QString deviceId;
        // The library's sound is closed only if it comes from this window's surface; another
        // window's sound plays on.
        if (bridge->getSoundState(&kind, &reserved, &on, &deviceId, &waynum, &handle, &reserved2) == 0 && on == 1
            && handle == window->videoHwnd())
            bridge->closeSound();
        emit wasSelected(window->wndIndex());
        emit closeWndVideo(window->videoHwnd());
        window->setVideoState(false);
        window->repaintVideo();
        return;
    }
    // Sound goes off only if no other playing window shows the channel, and only when its volume
    // is above 0.
    if (playingWindowsShowing(play.deviceId, play.waynum, -1) == 1 && window->isSoundOn()) {
        int waynum = play.waynum;
        int handle = play.hwnd;
        int volume = 0;
        bridge->getVolume(play.deviceId, &waynum, &handle, &volume);
        if (volume > 0)
            bridge->closeSound();
    }
    m_closeButton->hide();
    stopWndStreams(window->wndIndex());
}

void RealTimeScreen::closeAllVideoSlot()
{
    m_toolBar->resetButtons();
    for (SingleScreen *window : qAsConst(m_windows)) {
        // Done for every window, playing or not; otherwise the device's next login would bring
        // back a play that was closed here.
        forgetLostPlay(window);
        // Only windows that show or await something are closed.
        if (window->windowState().requestStopAll() || window->isPlaying())
            stopWndStreams(window->wndIndex());
    }
    // Cleared after the loop, because stopWndStreams reads the flag to hand each window back to
    // the tour first.
    m_tourRunning = false;
}

void RealTimeScreen::setClosePending(int mark)
{
    for (SingleScreen *window : qAsConst(m_windows))
        window->windowState().setClosePending(mark);
}

void RealTimeScreen::stopVideo(int index)
{
    m_toolBar->resetButtons();
    SingleScreen *window = singleScreen(index);
    if (index < 1 || !window)
        return;
    forgetLostPlay(window);
    const PLAYDATA play = window->playData();
    CCommon *bridge = CCommon::Instance();
    // Counts the opened plays with the same device, channel and stream. Only a single one lets the
    // recording be stopped; with two, another window may still need it.
    int matches = 0;
    int match = -1;
    for (int i = 0; i < m_openedList.size(); ++i) {
        const PLAYDATA &opened = m_openedList.at(i);
        if (opened.stream == play.stream && opened.waynum == play.waynum && opened.deviceId == play.deviceId) {
            ++matches;
            match = i;
        }
    }
    if (matches == 1) {
        for (SingleScreen *other : qAsConst(m_windows))
            other->setRecording(false);
        m_toolBar->setRecordOn(false);
        int waynum = m_openedList.at(match).waynum;
        int stream = m_openedList.at(match).stream;
        bridge->stopRecord(&waynum, &stream, m_openedList.at(match).deviceId, 1);
    }
    if (window->isPtzOn()) {
        window->setPtzOn(false);
        m_toolBar->setPtzOn(false);
        m_arrows->hideArrows();
    }
    int state = 0, out2 = 0, out3 = 0, out4 = 0, talking = 0;
    bridge->getDeviceState(play.deviceId, &state, &out2, &out3, &out4, &talking);
    if (talking == 1) {
        window->setTalking(false);
        m_toolBar->setTalkOn(false);
    }
    if (window->isMagnifying()) {
        window->setMagnifyMode(false);
        window->closeMagnifier();
    }
    const GridWindowState::CloseSteps steps = window->windowState().requestClose();
    if (steps.stopLive) {
        int handle = play.hwnd;
        int stream = play.stream;
        int waynum = play.waynum;
        bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
    }
    // Handle and window index count here, so the entry of another window on the same channel
    // stays. One entry at most is removed.
    for (int i = 0; i < m_openedList.size(); ++i) {
        if (samePlay(m_openedList.at(i), play)) {
            m_openedList.removeAt(i);
            break;
        }
    }
    hideCloseAndMaxButtonSlot();
    m_toolBar->hide();
    // In bind mode the binding outlives the closed video.
    if (!m_bindMode)
        window->clearStreams();
}

// Only stores the data; nothing is opened. The channel serves as both channelId and waynum, and
// any stream above 0 becomes 1, so 3 gives 1 and -1 gives 0.
void RealTimeScreen::setWndPlayData(int index, const QString &deviceId, int channel, int stream)
{
    if (index < 0 || index > m_split)
        return;
    SingleScreen *window = singleScreen(index);
    if (!window)
        return;
    PLAYDATA play;
    play.hwnd = window->videoHwnd();
    play.channelId = channel;
    play.stream = stream > 0 ? 1 : 0;
    play.waynum = channel;
    play.deviceId = deviceId;
    play.wndIndex = window->wndIndex();
    window->setPlayData(play);
}

// Looks at live opens alone; a window waiting for instant playback does not hold this back.
bool RealTimeScreen::isOpenFinished() const
{
    for (SingleScreen *window : m_windows) {
        if (window->openState() == GridWindowState::LiveOpenRequested)
            return false;
    }
    return true;
}

bool RealTimeScreen::hasPlayingWnd() const
{
    // Bounded by the split and by the number of windows, so windows outside the current split do
    // not count.
    for (int position = 0; position < m_split && position < m_windows.size(); ++position) {
        if (m_windows.at(position)->isPlaying())
            return true;
    }
    return false;
}

void RealTimeScreen::getOpenedList(QList<PLAYDATA> &out) const
{
    // Adds to the caller's list without clearing it first.
    out.append(m_openedList);
}
