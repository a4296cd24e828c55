// The library's replies and device events as they concern the grid's windows:
// stream replies by the native handle of a surface, device events by device id.

#include "videogrid/RealTimeScreen.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/ReplyNumbers.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/PtzArrowPad.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Receives the library's notices, sorts them by type and brings the windows' marks, the tool bar
// and each window's GridWindowState in line with what really happened. A request elsewhere only
// posts an open or close; the state machine in the window waits until the reply arrives here and
// answers whether a further step, such as a close or a reopening, is due. Opens that get no reply
// are ended by a timed check. Live plays lost with their device are kept in m_lostPlays and opened
// again when that device logs in.
enum NoticeCode {
    LiveOpen = 201,
    LiveClose = 203,
    RecordStart = 206,
    RecordStop = 207,
    CaptureReply = 208,
    DeviceLogin = 401,
    DeviceInformation = 402,
    DeviceLogout = 403,
    PlaybackOpen = 503,
    PlaybackControl = 505,
    TalkStart = 701,
    TalkStop = 702,
    Alarm = 801,
};

// Compared with the subType of an Alarm notice; alarms of other subtypes are ignored.
constexpr int kDeviceOffline = 233;
// SingleScreen's notice "The device is offline!".
constexpr int kDeviceOfflineNotice = 8;

// Keeps the notice alive for the length of a scope, so that each early return in the handlers
// still releases it. It cannot be copied, since a copy would release twice for one AddRef.
class NoticeReference
{
public:
    explicit NoticeReference(DEVICENOTICE *notice) : m_notice(notice) { m_notice->AddRef(); }
    ~NoticeReference() { m_notice->Release(); }
    NoticeReference(const NoticeReference &) = delete;
    NoticeReference &operator=(const NoticeReference &) = delete;

private:
    DEVICENOTICE *m_notice;
};

void showVideo(SingleScreen *window)
{
    window->centerVideo();
    window->videoWidget()->show();
}

} // namespace

// The pointer comes untyped and is cast without a check, so a sender must pass a DEVICENOTICE or
// null. Null is ignored.
void RealTimeScreen::reciveDeviceNoticeSlot(void *notice)
{
    if (!notice)
        return;
    auto *deviceNotice = static_cast<DEVICENOTICE *>(notice);
    const NoticeReference reference(deviceNotice);
    handleNotice(*deviceNotice);
}

void RealTimeScreen::handleNotice(const DEVICENOTICE &notice)
{
    // Some types are passed on only when the result is 1; the others go to their handler either
    // way, because a refusal needs work there too. Types not listed are dropped.
    switch (notice.type) {
    case LiveOpen: liveOpenReplied(notice); break;
    case LiveClose: liveCloseReplied(notice); break;
    case RecordStart:
    case RecordStop:
        if (notice.result != 1) {
            // The tool bar turned its indicator on with the press: a refused
            // start must not leave it claiming a recording.
            if (notice.type == RecordStart) {
                // The indicator is left alone when the window carries its own recording mark, as
                // an earlier recording then still runs. A refused stop changes nothing.
                for (SingleScreen *window : windowsOfChannel(notice)) {
                    if (isBarWindow(window) && !window->isRecording())
                        m_toolBar->setRecordOn(false);
                }
            }
            break;
        }
        // One reply marks all playing windows of the channel, because the reply does not say which
        // of them asked. A window closed meanwhile is not found and gets no mark.
        for (SingleScreen *window : windowsOfChannel(notice)) {
            const bool on = notice.type == RecordStart;
            window->setRecording(on);
            if (isBarWindow(window))
                m_toolBar->setRecordOn(on);
            if (!on)
                rejoinTour(window);
        }
        break;
    case CaptureReply: captureReplied(notice); break;
    case DeviceLogin:
        if (notice.result == 1)
            reopenLostPlays(notice.deviceId.toInt());
        break;
    // Handled whatever the result, unlike a logout, which counts only when it succeeded.
    case DeviceInformation: deviceReset(notice, false); break;
    case DeviceLogout:
        if (notice.result == 1)
            deviceReset(notice, true);
        break;
    case PlaybackOpen: playbackOpenReplied(notice); break;
    case PlaybackControl:
        if (notice.result == 1)
            playbackControlReplied(notice);
        break;
    case TalkStart: talkReplied(notice, true); break;
    case TalkStop:
        if (notice.result == 1)
            talkReplied(notice, false);
        break;
    case Alarm:
        if (notice.subType == kDeviceOffline)
            deviceWentOffline(notice);
        break;
    default: break;
    }
}

// Compares each window's recording mark with what the library says, and takes the mark off when
// the library has stopped on its own. m_recordingLost counts the misses per window between calls:
// the first raises the count from 0 to 1 and is let pass, the second makes it 2 and is acted on.
void RealTimeScreen::checkRecordings()
{
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (!window->isRecording() || !window->isPlaying()) {
            // The count is dropped with the recording, so that a later one in this window starts
            // from 0 again.
            m_recordingLost.remove(window);
            continue;
        }
        const PLAYDATA play = window->playData();
        int live = 0, playback = 0, recording = 0, talking = 0;
        CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback, &recording,
                                                 &talking);
        // Twice in a row: a stop the operator asked for ends the recording in
        // the library a moment before its reply takes the mark off.
        if (recording > 0 || ++m_recordingLost[window] < 2) {
            // A single miss followed by a running recording starts the count anew; only misses in
            // a row add up.
            if (recording > 0)
                m_recordingLost.remove(window);
            continue;
        }
        m_recordingLost.remove(window);
        qCWarning(lcVideoGrid) << "the library ended the recording of device" << play.deviceId << "channel"
                               << play.waynum << "by itself; its file could not be written";
        // No stop is sent, since the library has already ended the recording; only the marks are
        // corrected.
        window->setRecording(false);
        if (isBarWindow(window))
            m_toolBar->setRecordOn(false);
        window->showRecordingFailure();
        rejoinTour(window);
    }
}

void RealTimeScreen::captureReplied(const DEVICENOTICE &notice)
{
    // The reply names the channel (counted from 0), not the window: it goes
    // to the window of that channel that awaits one.
    const int deviceId = notice.deviceId.toInt();
    for (SingleScreen *window : m_windows) {
        const PLAYDATA play = window->playData();
        if (window->capturesAwaited() > 0 && play.deviceId.toInt() == deviceId && play.waynum == ReplyNumbers::channelNumber(notice.channel)) {
            // One reply settles one window. If two windows of the channel are waiting, the first
            // in grid order takes this reply and, once it no longer waits, the other takes the
            // next.
            window->captureReplied(notice.result == 1);
            return;
        }
    }
}

// Handle 0 means no surface and is refused at once; otherwise a reply without a handle could be
// matched to a window that has no surface yet.
SingleScreen *RealTimeScreen::windowOfHandle(int handle) const
{
    if (handle == 0)
        return nullptr;
    for (SingleScreen *window : m_windows) {
        if (window->videoHwnd() == handle)
            return window;
    }
    return nullptr;
}

QList<SingleScreen *> RealTimeScreen::windowsOfChannel(const DEVICENOTICE &notice) const
{
    QList<SingleScreen *> found;
    // Device ids are compared as numbers, so "05" and "5" are the same device.
    const int deviceId = notice.deviceId.toInt();
    for (SingleScreen *window : m_windows) {
        const PLAYDATA play = window->playData();
        // The channel is compared as it stands in the notice, without the conversion by
        // ReplyNumbers that captures and playback control need.
        if (window->isPlaying() && play.deviceId.toInt() == deviceId && play.waynum == notice.channel)
            found.append(window);
    }
    return found;
}

QList<SingleScreen *> RealTimeScreen::windowsOfDevice(const DEVICENOTICE &notice) const
{
    QList<SingleScreen *> found;
    const int deviceId = notice.deviceId.toInt();
    for (SingleScreen *window : m_windows) {
        if (window->isPlaying() && window->playData().deviceId.toInt() == deviceId)
            found.append(window);
    }
    return found;
}

void RealTimeScreen::liveOpenReplied(const DEVICENOTICE &notice)
{
    SingleScreen *window = windowOfHandle(notice.value1);
    if (!window)
        return;
    const bool ok = notice.result == 1;
    // The state must hear of a refusal as well, or the window would go on waiting for its open;
    // hence this comes before the result is tested.
    const bool closeAgain = window->windowState().openReplied(ok);
    if (!ok)
        return;
    window->setLiveState(true);
    // The video's own proportions are known now.
    if (m_aspect == 1 && !isPlaybackGrid() && !m_bindMode)
        window->setImageScal(0, 0);
    showVideo(window);
    window->repaintVideo();
    // When the state asks for another close, it comes last, so that stopWndStreams sees the window
    // with its live mark set.
    if (closeAgain)
        stopWndStreams(window->wndIndex());
}

void RealTimeScreen::liveCloseReplied(const DEVICENOTICE &notice)
{
    SingleScreen *window = windowOfHandle(notice.value1);
    if (!window)
        return;
    // A refused close leaves the picture and the live mark as they are; only the state learns that
    // the attempt is over.
    if (notice.result != 1) {
        window->windowState().closeReplied(false);
        return;
    }
    // During plan polling the picture is left in place, whatever the setting says.
    if (m_pollingPlanViewId <= 0 && m_hideClosedVideo)
        window->hidePlaybackVideo();
    if (isBarWindow(window))
        m_toolBar->resetButtons();
    window->setLiveState(false);
    if (window->wndIndex() == m_barWindow) {
        m_fluxLabel->hide();
        hideCloseAndMaxButtonSlot();
    }
    window->windowState().closeReplied(true);
    window->repaintVideo();
    // Preset points follow the selected window, so closing any other window sends nothing.
    if (window->wndIndex() == m_selected && !m_bindMode && !isPlaybackGrid())
        emit presetPointMsg(QStringLiteral("000000000000"), 0, 0);
}

// Serves both a logout and new device information. The windows lose the same marks in both cases,
// but a logout clears the flux label, while new information hides the playback video.
void RealTimeScreen::deviceReset(const DEVICENOTICE &notice, bool loggedOut)
{
    m_toolBar->resetButtons();
    hideCloseAndMaxButtonSlot();
    // The list is built before the loop clears any mark, so windows that stop counting as playing
    // on the way are still handled.
    for (SingleScreen *window : windowsOfDevice(notice)) {
        if (loggedOut)
            window->windowState().deviceLoggedOut();
        else
            window->windowState().deviceReset();
        window->setVideoState(false);
        window->setPtzOn(false);
        window->setPlaybackState(false);
        window->setTalking(false);
        if (window->isMagnifying()) {
            window->setMagnifyMode(false);
            window->closeMagnifier();
        }
        window->setRecording(false);
        if (loggedOut) {
            m_fluxLabel->hide();
            m_fluxLabel->clear();
        } else {
            window->hidePlaybackVideo();
        }
        window->repaintVideo();
    }
}

void RealTimeScreen::playbackOpenReplied(const DEVICENOTICE &notice)
{
    if (notice.result == 1) {
        SingleScreen *window = windowOfHandle(notice.value1);
        if (!window)
            return;
        // The surface now shows recorded video, so whatever belongs to live video is switched off:
        // live mark, recording, PTZ and magnifier.
        window->windowState().playbackOpenReplied(true);
        window->setPlaybackState(true);
        window->setLiveState(false);
        window->setRecording(false);
        window->setPtzOn(false);
        if (window->isMagnifying()) {
            window->setMagnifyMode(false);
            window->closeMagnifier();
        }
        showVideo(window);
        // A window in playback is taken out of the tour; playbackControlReplied brings it back
        // when playback ends.
        leaveTour(window);
        window->repaintVideo();
        m_toolBar->setPlaybackOn(true);
        m_toolBar->setPtzOn(false);
        m_toolBar->setRecordOn(false);
        m_toolBar->setRectZoomOn(false);
        m_toolBar->setSoundOn(false);
        m_toolBar->setSoundToggled(false);
        const PLAYDATA play = window->playData();
        int live = 0, playback = 0, recording = 0, talking = 0;
        CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback,
                                                 &recording, &talking);
        // Talk is not tied to live video and may still be running, so the library is asked and the
        // button set to match.
        if (talking == 1 && isBarWindow(window))
            m_toolBar->setTalkOn(true);
        return;
    }
    if (isPlaybackGrid())
        return;
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window->videoHwnd() == notice.value1)
            playbackOpenFailed(window);
    }
}

// Used for a refused open and for one that was never answered. The state says whether live video
// is to come back, in which case the stored play is posted again.
void RealTimeScreen::playbackOpenFailed(SingleScreen *window)
{
    const bool reopen = window->windowState().playbackOpenReplied(false);
    window->setPlaybackState(false);
    m_toolBar->setPlaybackOn(false);
    window->hidePlaybackVideo();
    window->repaintVideo();
    if (reopen) {
        const PLAYDATA play = window->playData();
        window->setPlayData(play);
        postLiveOpen(window, play);
    }
}

void RealTimeScreen::setOpenReplyTimeoutMs(int ms)
{
    m_openReplyTimeoutMs = ms;
    // The check runs four times per timeout, but at least every second and never faster than once
    // a millisecond: 2000 ms gives 500, 8000 gives 1000 instead of 2000, and 2 gives 1 instead of
    // 0.
    m_openWatch->setInterval(qBound(1, ms / 4, 1000));
}

void RealTimeScreen::expireOverdueOpens()
{
    if (isPlaybackGrid())
        return;
    // A monotonic clock, so that changing the system time neither expires an open nor prolongs it.
    // One reading serves all windows.
    const int64_t now = GridWindowState::monotonicMs();
    CCommon *bridge = CCommon::Instance();
    for (SingleScreen *window : qAsConst(m_windows)) {
        GridWindowState &state = window->windowState();
        if (!state.openOverdue(now, m_openReplyTimeoutMs))
            continue;
        const PLAYDATA play = window->playData();
        int handle = window->videoHwnd();
        int stream = play.stream;
        int waynum = play.waynum;
        qCWarning(lcVideoGrid) << "window" << window->wndIndex() << "had no reply to its open of device" << play.deviceId
                          << "channel" << play.waynum << "in" << m_openReplyTimeoutMs << "ms; it is given up";
        if (state.awaitedOpen() == GridWindowState::OpenKind::InstantPlayback) {
            // Should the device open it late, it is closed at once.
            bridge->controlPlayback(play.deviceId, play.waynum, handle, 1, play.stream);
            bridge->stopPlayback(play.deviceId, &waynum, play.stream);
            // The watch ends before playbackOpenFailed, which may already post a new live open for
            // the window.
            window->stopPlaybackWatch();
            playbackOpenFailed(window);
        } else if (state.liveOpenTimedOut()) {
            // liveOpenTimedOut decides whether the window really gives up. The stop is then sent
            // all the same, as the device may have opened the stream without a reply reaching the
            // grid.
            bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
            window->repaintVideo();
        }
    }
}

void RealTimeScreen::playbackControlReplied(const DEVICENOTICE &notice)
{
    m_toolBar->setPlaybackOn(false);
    if (isPlaybackGrid()) {
        // The playback grid has no live video to return to, so the window is only emptied.
        for (SingleScreen *window : qAsConst(m_windows)) {
            if (window->videoHwnd() != notice.value1)
                continue;
            window->setVideoState(false);
            window->videoWidget()->hide();
            window->windowState().playbackControlReplied();
            window->repaintVideo();
        }
        return;
    }
    const int deviceId = notice.deviceId.toInt();
    for (SingleScreen *window : qAsConst(m_windows)) {
        const PLAYDATA play = window->playData();
        // Handle, channel and device must all agree. A surface can have been given another channel
        // since the request, and a late reply must not end that play.
        if (window->videoHwnd() != notice.value1 || play.waynum != ReplyNumbers::channelNumber(notice.channel)
            || play.deviceId.toInt() != deviceId)
            continue;
        rejoinTour(window, false);
        window->hidePlaybackVideo();
        window->repaintVideo();
        // Live video returns unless a new play was asked for meanwhile.
        const bool reopen = window->windowState().playbackControlReplied();
        if (reopen) {
            window->setPlayData(play);
            int handle = play.hwnd;
            int stream = play.stream;
            int waynum = play.waynum;
            // Only a failure is reported here, as the state has already noted the reopening in its
            // answer above; postLiveOpen would report success as well.
            if (CCommon::Instance()->startRealPlay(&handle, &stream, &waynum, play.deviceId) == -1)
                window->windowState().openPosted(false);
        }
        window->setPlaybackState(false);
        break;
    }
}

// Ends the talk on every path but a successful open: a refused open and a successful stop lead to
// the same state. A refused stop never gets here.
void RealTimeScreen::talkReplied(const DEVICENOTICE &notice, bool open)
{
    if (open && notice.result == 1) {
        m_talkActive = true;
        m_toolBar->setTalkOn(true);
        for (SingleScreen *window : windowsOfChannel(notice)) {
            window->setTalking(true);
            // The sound mark goes off for the channel's windows while talk runs.
            window->setSoundOn(false);
        }
        return;
    }
    m_talkActive = false;
    // A refused open leaves no talk either: the button must not stay on, or
    // its next press would stop the talk that never started.
    m_toolBar->setTalkOn(false);
    const QList<SingleScreen *> sameChannel = windowsOfChannel(notice);
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (!window->isPlaying())
            continue;
        if (sameChannel.contains(window))
            window->setTalking(false);
        // m_talkActive is one flag for the whole grid, so its end can let any playing window back
        // into the tour, not just those of the channel that talked.
        rejoinTour(window);
    }
}

void RealTimeScreen::deviceWentOffline(const DEVICENOTICE &notice)
{
    m_toolBar->resetButtons();
    m_toolBar->hide();
    hideCloseAndMaxButtonSlot();
    CCommon *bridge = CCommon::Instance();
    for (SingleScreen *window : windowsOfDevice(notice)) {
        // Must come first: it keeps a play only while the window is still live, and the steps
        // below end that.
        keepLostPlay(window);
        const GridWindowState::CloseSteps steps = window->windowState().deviceOffline();
        window->setPtzOn(false);
        window->setTalking(false);
        if (window->isMagnifying()) {
            window->setMagnifyMode(false);
            window->closeMagnifier();
        }
        window->setRecording(false);
        window->hidePlaybackVideo();
        window->repaintVideo();
        const PLAYDATA play = window->playData();
        int handle = play.hwnd;
        int stream = play.stream;
        int waynum = play.waynum;
        // Either the state or the window's own mark is enough, so a stream is closed even if the
        // two disagree.
        if (steps.stopLive || window->isLive())
            bridge->stopRealPlay(&handle, &stream, &waynum, play.deviceId);
        if (steps.stopPlayback || window->isPlayback()) {
            window->stopPlaybackWatch();
            bridge->controlPlayback(play.deviceId, play.waynum, play.hwnd, 1, play.stream);
            bridge->stopPlayback(play.deviceId, &waynum, play.stream);
        }
        // Comes after the live and playback tests above, which read the marks that this changes.
        window->setVideoState(false);
    }
}

// Stops every window that holds data of the device, playing or not. Those that were live are
// remembered before the stop takes that away.
void RealTimeScreen::deviceDownSlot(int deviceId)
{
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window->playData().deviceId.toInt() != deviceId)
            continue;
        keepLostPlay(window);
        stopWndStreams(window->wndIndex());
    }
}

void RealTimeScreen::keepLostPlay(SingleScreen *window)
{
    // Live windows only: a bound view plan and the playback grid reopen their own.
    if (isPlaybackGrid() || m_bindMode || !window->isLive())
        return;
    // There is one entry per window, and a newer loss replaces the older. The notice shown with it
    // also serves reopenLostPlays as a sign that nothing has happened in the window since.
    m_lostPlays.insert(window, window->playData());
    window->showNoticeText(kDeviceOfflineNotice, true);
}

void RealTimeScreen::forgetLostPlay(SingleScreen *window)
{
    // The notice is taken down only if a lost play was there, so other notices stay.
    if (m_lostPlays.remove(window) > 0)
        window->showNoticeText(kDeviceOfflineNotice, false);
}

void RealTimeScreen::reopenLostPlays(int deviceId)
{
    for (auto lost = m_lostPlays.begin(); lost != m_lostPlays.end();) {
        SingleScreen *window = lost.key();
        const PLAYDATA play = lost.value();
        if (play.deviceId.toInt() != deviceId) {
            ++lost;
            continue;
        }
        // Erased before the checks, so each lost play gets one attempt whatever comes of it. play
        // is a copy and outlives the entry, and erase returns the next one to look at.
        lost = m_lostPlays.erase(lost);
        const PLAYDATA now = window->playData();
        // Played into, closed or reused meanwhile: the operator's choice stands.
        if (!m_windows.contains(window) || window->isPlaying() || now.hwnd != play.hwnd || now.waynum != play.waynum
            || now.deviceId != play.deviceId || window->noticeKind() != kDeviceOfflineNotice
            || !window->noticeLabel()->isVisibleTo(window))
            continue;
        window->showNoticeText(kDeviceOfflineNotice, false);
        // A refusal is final: the entry is already gone, and the next login will not try it again.
        const GridWindowState::PlayDecision decision = window->windowState().requestPlay(GridWindowState::PlayPath::Drop);
        if (decision.refused)
            continue;
        postLiveOpen(window, play);
    }
}
