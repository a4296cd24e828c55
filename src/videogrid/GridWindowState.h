#pragma once
// The open state and the two marks of one grid window, without widgets: every
// play, close and notice path asks it what to post and tells it what came
// back, so the rules live in one place. The caller posts the requests.

#include <cstdint>

class GridWindowState
{
public:
    enum OpenState {
        Idle = 0,
        LiveOpenRequested = 1,
        PlaybackOpened = 2,
        PlaybackClosing = 3,
    };

    // The ways a live play reaches a window; they differ in which states
    // refuse the play and in whether the live-request mark is set.
    enum class PlayPath {
        SelectedWindow, // double click, play signal
        Drop,           // a channel dropped on the window
        Push,           // alarm push window
        Group,          // one window of a group drop
    };

    struct PlayDecision
    {
        bool refused = true;
        bool closeFirst = false; // close what the window shows or awaits before opening
    };

    struct CloseSteps
    {
        bool stopPlayback = false; // control and stop the instant playback first
        bool stopLive = false;
    };

    // What an awaited open asked the device for.
    enum class OpenKind { Live, InstantPlayback };

    explicit GridWindowState(bool playbackGrid = false) : m_playbackGrid(playbackGrid) {}

    OpenState openState() const { return m_openState; }
    int liveRequest() const { return m_liveRequest; }
    int closeAfterOpen() const { return m_closeAfterOpen; }
    bool liveOn() const { return m_liveOn; }
    bool playbackOn() const { return m_playbackOn; }
    bool isPlaying() const { return m_liveOn || m_playbackOn; }
    // Shows something or awaits a reply: only such a window needs a close.
    bool playsOrWaits() const;

    void setLiveRequest(int mark) { m_liveRequest = mark; }
    // The view-plan editor drops its bindings: the window awaits nothing more.
    void clearOpenState() { m_openState = Idle; }

    // A play into this window. When accepted, the caller closes first if told
    // to (through requestClose) and then posts the open (openPosted).
    PlayDecision requestPlay(PlayPath path);
    // A live or instant playback open was posted; false when the library
    // refused to post it. Both are awaited in LiveOpenRequested, from nowMs on
    // (a monotonic clock; the default reads the steady clock).
    void openPosted(bool posted, OpenKind kind = OpenKind::Live, int64_t nowMs = -1);
    OpenKind awaitedOpen() const { return m_openKind; }
    // The awaited open has had no reply for limitMs or more.
    bool openOverdue(int64_t nowMs, int64_t limitMs) const;
    // Gives up a live open that was never answered, as if it had been
    // refused: the window takes plays again. True when the caller is to post
    // the live close (the device may still open the stream late). An instant
    // playback open is given up through playbackOpenReplied(false).
    bool liveOpenTimedOut();
    static int64_t monotonicMs();

    // The common close of the window's streams.
    CloseSteps requestClose();
    // Stop All: true when the window is to be closed; a window in instant
    // playback gets the live-request mark so that live video does not return.
    bool requestStopAll();
    // The work area closes: mark 1 goes to a window whose live open is still
    // out, so that its reply closes it again; any other value is set as it is.
    void setClosePending(int mark);

    // Live open reply; true when the window must now be closed again.
    bool openReplied(bool ok);
    // Live close reply.
    void closeReplied(bool ok);
    // Instant playback open reply; true when live video is to be reopened.
    bool playbackOpenReplied(bool ok);
    // Playback control reply for this window; true when live video is to be
    // reopened (the window is then awaiting that open).
    bool playbackControlReplied();
    // The playback is being ended to return to live video (or to reopen it).
    void playbackCloseRequested();
    // The instant playback ran out (its watchdog): idle, playback off.
    void playbackEnded();

    // Device information (402) and device logout (403).
    void deviceReset();
    void deviceLoggedOut();
    // The device went offline: what the window still has to stop.
    CloseSteps deviceOffline();

private:
    void leaveOpenRequested(OpenState next);

    bool m_playbackGrid;
    OpenState m_openState = Idle;
    OpenKind m_openKind = OpenKind::Live;
    int64_t m_openPostedAtMs = 0;
    int m_liveRequest = 0;
    int m_closeAfterOpen = 0;
    bool m_liveOn = false;
    bool m_playbackOn = false;
    // Live closes posted and not answered yet; those posted before the
    // pending open must not end it when their replies come.
    int m_closesPending = 0;
    int m_closesAheadOfOpen = 0;
};
