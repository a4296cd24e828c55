#include "videogrid/GridWindowState.h"

#include <chrono>

int64_t GridWindowState::monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool GridWindowState::playsOrWaits() const
{
    return isPlaying() || m_openState != Idle || m_closesPending > 0;
}

GridWindowState::PlayDecision GridWindowState::requestPlay(PlayPath path)
{
    PlayDecision decision;
    bool acceptable = false;
    switch (path) {
    case PlayPath::SelectedWindow:
    case PlayPath::Drop:
        m_liveRequest = 1;
        acceptable = m_openState == Idle || m_openState == PlaybackOpened;
        break;
    case PlayPath::Push:
        m_liveRequest = 1;
        acceptable = m_openState != LiveOpenRequested;
        break;
    case PlayPath::Group:
        // A group drop never closes what a window shows.
        acceptable = !isPlaying() && (m_openState == Idle || m_openState == PlaybackOpened);
        break;
    }
    if (!acceptable)
        return decision;
    decision.refused = false;
    decision.closeFirst = path != PlayPath::Group && playsOrWaits();
    return decision;
}

void GridWindowState::openPosted(bool posted, OpenKind kind, int64_t nowMs)
{
    if (!posted) {
        leaveOpenRequested(Idle);
        return;
    }
    // A close-after-open mark was for an earlier open, which a close reply may
    // have left unanswered on an idle window: it must not close this one.
    if (m_closeAfterOpen == 1)
        m_closeAfterOpen = 0;
    m_openState = LiveOpenRequested;
    m_openKind = kind;
    m_openPostedAtMs = nowMs < 0 ? monotonicMs() : nowMs;
    m_closesAheadOfOpen = m_closesPending;
}

bool GridWindowState::openOverdue(int64_t nowMs, int64_t limitMs) const
{
    return m_openState == LiveOpenRequested && nowMs - m_openPostedAtMs >= limitMs;
}

bool GridWindowState::liveOpenTimedOut()
{
    if (m_openState != LiveOpenRequested || m_openKind != OpenKind::Live)
        return false;
    // As a refused open, and the close that follows counts like any other.
    openReplied(false);
    ++m_closesPending;
    return true;
}

GridWindowState::CloseSteps GridWindowState::requestClose()
{
    CloseSteps steps;
    if (m_playbackOn) {
        steps.stopPlayback = true;
        m_openState = PlaybackClosing;
    }
    // The live close is always posted; its reply ends the live video.
    steps.stopLive = true;
    ++m_closesPending;
    return steps;
}

bool GridWindowState::requestStopAll()
{
    if (m_playbackOn)
        m_liveRequest = 1;
    return playsOrWaits();
}

void GridWindowState::setClosePending(int mark)
{
    // Mark 1 is for an open still on its way: what already plays is closed by
    // the area itself, and a mark left on it would close the next open after a
    // reopen.
    if (mark != 1)
        m_closeAfterOpen = mark;
    else if (m_openState == LiveOpenRequested)
        m_closeAfterOpen = 1;
}

bool GridWindowState::openReplied(bool ok)
{
    leaveOpenRequested(Idle);
    if (!m_playbackGrid)
        m_liveRequest = 0;
    // The mark was for this reply: it goes whatever the reply says. A close
    // still out ends this stream anyway; only without one is it closed again.
    const bool closeAgain = ok && m_closeAfterOpen == 1 && m_closesPending == 0;
    if (m_closeAfterOpen == 1)
        m_closeAfterOpen = 0;
    if (ok)
        m_liveOn = true;
    return closeAgain;
}

void GridWindowState::closeReplied(bool ok)
{
    if (m_closesPending > 0)
        --m_closesPending;
    if (ok)
        m_liveOn = false;
    // The reply of a close posted before the pending open leaves that open pending.
    if (m_openState == LiveOpenRequested && m_closesAheadOfOpen > 0) {
        --m_closesAheadOfOpen;
        return;
    }
    leaveOpenRequested(Idle);
}

bool GridWindowState::playbackOpenReplied(bool ok)
{
    if (m_closeAfterOpen == 1)
        m_closeAfterOpen = 0;
    if (ok) {
        m_liveRequest = 0;
        leaveOpenRequested(PlaybackOpened);
        m_playbackOn = true;
        m_liveOn = false;
        return false;
    }
    if (m_playbackGrid)
        return false;
    leaveOpenRequested(Idle);
    m_playbackOn = false;
    return m_liveRequest == 0;
}

bool GridWindowState::playbackControlReplied()
{
    leaveOpenRequested(Idle);
    if (m_playbackGrid) {
        m_liveOn = false;
        m_playbackOn = false;
        return false;
    }
    const bool reopen = m_liveRequest == 0 && m_playbackOn;
    m_playbackOn = false;
    if (reopen)
        openPosted(true, OpenKind::Live);
    return reopen;
}

void GridWindowState::playbackCloseRequested()
{
    m_openState = PlaybackClosing;
}

void GridWindowState::playbackEnded()
{
    leaveOpenRequested(Idle);
    m_playbackOn = false;
}

void GridWindowState::deviceReset()
{
    leaveOpenRequested(Idle);
    m_liveOn = false;
    m_playbackOn = false;
}

void GridWindowState::deviceLoggedOut()
{
    deviceReset();
    m_liveRequest = 0;
}

GridWindowState::CloseSteps GridWindowState::deviceOffline()
{
    CloseSteps steps;
    steps.stopLive = m_liveOn;
    steps.stopPlayback = m_playbackOn;
    if (steps.stopLive)
        ++m_closesPending;
    leaveOpenRequested(Idle);
    m_liveRequest = 1;
    m_liveOn = false;
    m_playbackOn = false;
    return steps;
}

void GridWindowState::leaveOpenRequested(OpenState next)
{
    m_openState = next;
    m_closesAheadOfOpen = 0;
}
