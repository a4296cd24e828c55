// The grid window's open state and marks, driven as the grid drives them: each
// row is a script of requests and replies, checked by what was posted and
// where the window ends.

#include "videogrid/GridWindowState.h"

#include <QtTest>

namespace {

// The steps a script is made of. The Play, Close, StopAll and AreaClose entries are requests made
// by the grid; the Ok and Failed entries are replies, and the Device entries are notices. Nothing
// ties a reply to its request, so a script can deliver replies late, in another order or after a
// newer request, which is where the window state is hardest to get right.
enum class Event {
    PlaySelected,
    PlayDrop,
    PlayPush,
    PlayGroup,
    PlayDeviceOffline, // the library refuses to post the open
    Close,
    StopAll,
    AreaClose,
    OpenOk,
    OpenFailed,
    CloseOk,
    CloseFailed,
    PlaybackOpen,
    PlaybackOpenOk,
    PlaybackOpenFailed,
    PlaybackControlOk,
    DeviceInformation,
    DeviceLogout,
    DeviceOffline,
};

// Plays the grid's part: posts what the window state asks for and counts it.
struct GridDriver
{
    // Built without an argument, so the scripts run as in a live grid; the playback grid has its
    // own test further down, which passes the constructor flag.
    GridWindowState window;
    int livePlaysPosted = 0;
    int liveClosesPosted = 0;
    int playbackStopsPosted = 0;
    int refusedPlays = 0;

    // Shared by a close the user asks for, the close ahead of a new play and the close a late open
    // reply asks for. The window decides which streams are to be stopped; the driver just counts
    // the steps it is given, and nothing changes on the window until a reply event is applied.
    void close()
    {
        const GridWindowState::CloseSteps steps = window.requestClose();
        playbackStopsPosted += steps.stopPlayback;
        liveClosesPosted += steps.stopLive;
    }

    // Follows the order the window state expects: ask, close what is there if told to, then report
    // the open. A refused play returns before openPosted(), so it leaves a pending open as it was
    // and shows up in refusedPlays alone.
    void play(GridWindowState::PlayPath path, bool libraryPosts = true)
    {
        const GridWindowState::PlayDecision decision = window.requestPlay(path);
        if (decision.refused) {
            ++refusedPlays;
            return;
        }
        // Has to come before openPosted(): the close belongs to the old stream, and a close
        // requested after the new open was recorded would be taken for a close of that new one.
        if (decision.closeFirst)
            close();
        // Called even when the library refuses, because the window must learn that no reply will
        // come. With false it goes back to idle instead of waiting and refusing later plays.
        window.openPosted(libraryPosts);
        livePlaysPosted += libraryPosts;
    }

    void apply(Event event)
    {
        using Path = GridWindowState::PlayPath;
        switch (event) {
        case Event::PlaySelected: play(Path::SelectedWindow); break;
        case Event::PlayDrop: play(Path::Drop); break;
        case Event::PlayPush: play(Path::Push); break;
        case Event::PlayGroup: play(Path::Group); break;
        case Event::PlayDeviceOffline: play(Path::SelectedWindow, false); break;
        case Event::Close: close(); break;
        case Event::StopAll:
            // The window answers whether there is anything to stop; a dark window without a
            // pending open says no, so no close is counted for it.
            if (window.requestStopAll())
                close();
            break;
        case Event::AreaClose:
            // As the work area closes its grid: both marks, then every window closed.
            window.setLiveRequest(1);
            window.setClosePending(1);
            if (window.requestStopAll())
                close();
            break;
        case Event::OpenOk:
            // True means that the open was overtaken by a close mark while on its way, so the
            // stream that just arrived has to be closed again.
            if (window.openReplied(true))
                close();
            break;
        // A failed open leaves no stream to close, so the answer must be false. A failing QVERIFY
        // returns from apply() alone; the script's loop goes on and the row is still reported as
        // failed.
        case Event::OpenFailed: QVERIFY(!window.openReplied(false)); break;
        case Event::CloseOk: window.closeReplied(true); break;
        case Event::CloseFailed: window.closeReplied(false); break;
        case Event::PlaybackOpen:
            // The playback replaces the live stream, so that one is closed first. The open is then
            // recorded through the same openPosted() as a live one, which is why a window awaiting
            // its playback refuses plays too. It is not added to livePlaysPosted.
            if (window.liveOn())
                close();
            window.openPosted(true);
            break;
        case Event::PlaybackOpenOk: QVERIFY(!window.playbackOpenReplied(true)); break;
        case Event::PlaybackOpenFailed:
            // True means the window wants its live video back, which the grid would post, so it
            // counts as a live play.
            if (window.playbackOpenReplied(false))
                ++livePlaysPosted;
            break;
        case Event::PlaybackControlOk:
            // This reply ends a playback. The window puts itself back into the awaiting state when
            // it answers true, so no openPosted() call is needed here.
            if (window.playbackControlReplied())
                ++livePlaysPosted;
            break;
        case Event::DeviceInformation: window.deviceReset(); break;
        case Event::DeviceLogout: window.deviceLoggedOut(); break;
        case Event::DeviceOffline: {
            // The steps come straight from the notice rather than from requestClose(), so they are
            // counted here and not through close().
            const GridWindowState::CloseSteps steps = window.deviceOffline();
            liveClosesPosted += steps.stopLive;
            playbackStopsPosted += steps.stopPlayback;
            break;
        }
        }
    }
};

// Filled by position in the rows, so the order of the fields matters: state, live-request mark,
// close mark, playing, then the counts of live plays, live closes and refusals. {Idle, 0, 0, true,
// 2, 1, 0} reads as an idle window showing video after two opens and one close.
struct Expected
{
    GridWindowState::OpenState openState;
    int liveRequest;
    int closeAfterOpen;
    // Follows the replies, not the requests: a window whose close is posted but unanswered still
    // counts as playing.
    bool playing;
    int livePlaysPosted;
    // Closing a playback window adds to this count as well, as the rows on instant playback show.
    int liveClosesPosted;
    int refusedPlays;
};

using Script = QVector<Event>;

} // namespace

// Needed before these types can be test columns. The macros have to stand outside the unnamed
// namespace; Script needs none of its own, as Qt handles a QVector of a declared type.
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(GridWindowState::PlayPath)

class tst_GridWindowState : public QObject
{
    Q_OBJECT

private slots:
    void script_data();
    void script();
    void playRefusal_data();
    void playRefusal();
    void playbackEndReopensLiveUnlessRequested_data();
    void playbackEndReopensLiveUnlessRequested();
    void openReplyKeepsLiveRequestInPlaybackGrid_data();
    void openReplyKeepsLiveRequestInPlaybackGrid();
    void closePendingMark_data();
    void closePendingMark();
};

// Each row is replayed on a fresh window, so a row has to contain everything that leads up to its
// situation. The expected values describe the end of the script, not the steps in between.
void tst_GridWindowState::script_data()
{
    using E = Event;
    using S = GridWindowState::OpenState;
    QTest::addColumn<Script>("events");
    QTest::addColumn<Expected>("expected");

    // Opening.
    QTest::newRow("play into an idle window posts only the open")
        << Script{E::PlaySelected} << Expected{S::LiveOpenRequested, 1, 0, false, 1, 0, 0};
    QTest::newRow("open reply shows the video and clears the live-request mark")
        << Script{E::PlaySelected, E::OpenOk} << Expected{S::Idle, 0, 0, true, 1, 0, 0};
    QTest::newRow("failed open leaves the window dark and idle")
        << Script{E::PlayDrop, E::OpenFailed} << Expected{S::Idle, 0, 0, false, 1, 0, 0};
    // The mark is 1 although nothing was posted: requestPlay() sets it before the library is
    // asked, and the refusal takes back the open state but not the mark.
    QTest::newRow("device not online: open not posted, window idle again")
        << Script{E::PlayDeviceOffline} << Expected{S::Idle, 1, 0, false, 0, 0, 0};
    // The first play is the one posted; the drop and the push both meet the pending open, giving 1
    // play, 2 refusals and no close.
    QTest::newRow("second play while the open is pending is refused")
        << Script{E::PlaySelected, E::PlayDrop, E::PlayPush}
        << Expected{S::LiveOpenRequested, 1, 0, false, 1, 0, 2};
    // The second play closes the first stream and then opens, hence 2 plays and 1 close. Playing
    // stays true because the reply to that close has not arrived yet.
    QTest::newRow("play into a playing window closes it first")
        << Script{E::PlaySelected, E::OpenOk, E::PlayDrop}
        << Expected{S::LiveOpenRequested, 1, 0, true, 2, 1, 0};
    // Unlike a drop, a group play does not replace a running picture: it is refused, so no close
    // is posted and the video stays.
    QTest::newRow("group play skips a playing window")
        << Script{E::PlaySelected, E::OpenOk, E::PlayGroup} << Expected{S::Idle, 0, 0, true, 1, 0, 1};
    QTest::newRow("group play into an idle window keeps the live-request mark clear")
        << Script{E::PlayGroup} << Expected{S::LiveOpenRequested, 0, 0, false, 1, 0, 0};

    // A newer open outlives the reply of the close posted before it.
    QTest::newRow("close reply keeps the newer open pending")
        << Script{E::PlaySelected, E::OpenOk, E::PlaySelected, E::CloseOk, E::PlayDrop}
        << Expected{S::LiveOpenRequested, 1, 0, false, 2, 1, 1};
    QTest::newRow("failed close reply keeps the newer open pending too")
        << Script{E::PlaySelected, E::OpenOk, E::PlaySelected, E::CloseFailed}
        << Expected{S::LiveOpenRequested, 1, 0, true, 2, 1, 0};
    // The replies come in the order of their requests: the close reply darkens the window but
    // leaves the newer open waiting, and the open reply then shows the new picture.
    QTest::newRow("after close and open replies the window plays the new stream")
        << Script{E::PlaySelected, E::OpenOk, E::PlaySelected, E::CloseOk, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 1, 0};
    // Here the close is newer than the open, so its reply does end the wait, the opposite of the
    // rows above. No open reply came, so the live-request mark keeps its 1.
    QTest::newRow("close of a pending open: its close reply ends the wait")
        << Script{E::PlaySelected, E::Close, E::CloseOk} << Expected{S::Idle, 1, 0, false, 1, 1, 0};

    // Closing.
    QTest::newRow("close reply ends the live video")
        << Script{E::PlaySelected, E::OpenOk, E::Close, E::CloseOk} << Expected{S::Idle, 0, 0, false, 1, 1, 0};
    QTest::newRow("stop all leaves an idle window alone")
        << Script{E::StopAll} << Expected{S::Idle, 0, 0, false, 0, 0, 0};
    QTest::newRow("stop all leaves a closed window alone")
        << Script{E::PlaySelected, E::OpenOk, E::Close, E::CloseOk, E::StopAll}
        << Expected{S::Idle, 0, 0, false, 1, 1, 0};
    QTest::newRow("stop all closes a playing window")
        << Script{E::PlaySelected, E::OpenOk, E::StopAll} << Expected{S::Idle, 0, 0, true, 1, 1, 0};
    // Posting the close does not end the wait for the open; the state stays LiveOpenRequested
    // until a reply comes.
    QTest::newRow("stop all closes a window awaiting its open")
        << Script{E::PlaySelected, E::StopAll} << Expected{S::LiveOpenRequested, 1, 0, false, 1, 1, 0};
    QTest::newRow("area close leaves an idle window alone")
        << Script{E::AreaClose} << Expected{S::Idle, 1, 0, false, 0, 0, 0};
    QTest::newRow("area close closes a playing window without a mark")
        << Script{E::PlaySelected, E::OpenOk, E::AreaClose} << Expected{S::Idle, 1, 0, true, 1, 1, 0};
    QTest::newRow("after an area close the next open plays")
        << Script{E::PlaySelected, E::OpenOk, E::AreaClose, E::CloseOk, E::PlaySelected, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 1, 0};
    // The area close marks the pending open and its failed reply uses the mark up. Were the mark
    // to survive, the second open's reply would ask for another close and the count would be 2
    // instead of 1.
    QTest::newRow("a failed open reply clears the mark it met")
        << Script{E::PlaySelected, E::AreaClose, E::CloseOk, E::OpenFailed, E::PlaySelected, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 1, 0};
    // The three closes are the one ahead of the second play, the area's own, and the one asked for
    // when the late open reply meets the mark. The last is unanswered at the end, so the window
    // still plays.
    QTest::newRow("open reply after the area's closes closes it again")
        << Script{E::PlaySelected, E::OpenOk, E::PlaySelected, E::AreaClose, E::CloseOk, E::CloseOk, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 3, 0};
    // The device answers the area's close but not (yet) the open before it:
    // the mark waits for that open's reply, but not past the next open.
    QTest::newRow("the area's close reply leaves the mark for a late open reply")
        << Script{E::PlaySelected, E::AreaClose, E::CloseOk} << Expected{S::Idle, 1, 1, false, 1, 1, 0};
    // The new open drops the mark left by the area close, so its reply keeps the picture and the
    // close count stays at 1.
    QTest::newRow("reopened after the area's close reply, the first picture stays")
        << Script{E::PlaySelected, E::AreaClose, E::CloseOk, E::PlaySelected, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 1, 0};
    QTest::newRow("a push after the area's close reply keeps its picture")
        << Script{E::PlaySelected, E::AreaClose, E::CloseOk, E::PlayPush, E::OpenOk}
        << Expected{S::Idle, 0, 0, true, 2, 1, 0};
    // The area's close is still on its way when the open is answered, and it will end that stream.
    // A second close would be one too many, so the count stays at 1.
    QTest::newRow("open reply ahead of the area's close is left to that close")
        << Script{E::PlaySelected, E::AreaClose, E::OpenOk, E::CloseOk} << Expected{S::Idle, 0, 0, false, 1, 1, 0};

    // Instant playback.
    QTest::newRow("playback open reply: playback opened, live off")
        << Script{E::PlaySelected, E::OpenOk, E::PlaybackOpen, E::CloseOk, E::PlaybackOpenOk}
        << Expected{S::PlaybackOpened, 0, 0, true, 1, 1, 0};
    // The live close is answered but the playback open is not, so the play is refused: 1 live open
    // from the start, 1 close, 1 refusal.
    QTest::newRow("live close reply keeps the newer playback open pending")
        << Script{E::PlaySelected, E::OpenOk, E::PlaybackOpen, E::CloseOk, E::PlaySelected}
        << Expected{S::LiveOpenRequested, 1, 0, false, 1, 1, 1};
    QTest::newRow("play into a playback window stops the playback first")
        << Script{E::PlaybackOpen, E::PlaybackOpenOk, E::PlaySelected}
        << Expected{S::LiveOpenRequested, 1, 0, true, 1, 1, 0};
    // This row and the next differ in the path alone. A play into the selected window is turned
    // away while the playback closes; a push is let through and closes once more, which makes its
    // close count 2.
    QTest::newRow("play while the playback closes is refused on a double click")
        << Script{E::PlaybackOpen, E::PlaybackOpenOk, E::Close, E::PlaySelected}
        << Expected{S::PlaybackClosing, 1, 0, true, 0, 1, 1};
    QTest::newRow("push play into a closing playback is accepted")
        << Script{E::PlaybackOpen, E::PlaybackOpenOk, E::Close, E::PlayPush}
        << Expected{S::LiveOpenRequested, 1, 0, true, 1, 2, 0};
    // The mark set by the stop decides what the control reply does: with it the window goes idle
    // and no live play is counted, without it the live stream would be reopened.
    QTest::newRow("stop all marks a playback window so live video stays off")
        << Script{E::PlaybackOpen, E::PlaybackOpenOk, E::StopAll, E::PlaybackControlOk}
        << Expected{S::Idle, 1, 0, false, 0, 1, 0};

    // Device notices.
    QTest::newRow("device information resets the window")
        << Script{E::PlaySelected, E::OpenOk, E::DeviceInformation} << Expected{S::Idle, 0, 0, false, 1, 0, 0};
    // The reset frees the window without any reply, so the drop is neither refused nor preceded by
    // a close: 2 plays, 0 closes.
    QTest::newRow("device information ends a pending open")
        << Script{E::PlaySelected, E::DeviceInformation, E::PlayDrop}
        << Expected{S::LiveOpenRequested, 1, 0, false, 2, 0, 0};
    QTest::newRow("device logout clears the live-request mark")
        << Script{E::PlaySelected, E::DeviceLogout} << Expected{S::Idle, 0, 0, false, 1, 0, 0};
    // The window goes dark with the notice itself, without waiting for a close reply, though the
    // close is still posted.
    QTest::newRow("device offline closes the live stream and sets the mark")
        << Script{E::PlaySelected, E::OpenOk, E::DeviceOffline} << Expected{S::Idle, 1, 0, false, 1, 1, 0};
    QTest::newRow("device offline on a dark window posts nothing")
        << Script{E::DeviceOffline} << Expected{S::Idle, 1, 0, false, 0, 0, 0};
}

void tst_GridWindowState::script()
{
    QFETCH(Script, events);
    QFETCH(Expected, expected);

    GridDriver grid;
    for (Event event : events)
        grid.apply(event);

    // QCOMPARE returns at the first mismatch, so a wrong state hides the values after it; the
    // state comes first as the others follow from it.
    QCOMPARE(grid.window.openState(), expected.openState);
    QCOMPARE(grid.window.liveRequest(), expected.liveRequest);
    QCOMPARE(grid.window.closeAfterOpen(), expected.closeAfterOpen);
    QCOMPARE(grid.window.isPlaying(), expected.playing);
    QCOMPARE(grid.livePlaysPosted, expected.livePlaysPosted);
    QCOMPARE(grid.liveClosesPosted, expected.liveClosesPosted);
    QCOMPARE(grid.refusedPlays, expected.refusedPlays);
}

// Which states refuse which play path, straight from each state.
void tst_GridWindowState::playRefusal_data()
{
    using E = Event;
    using P = GridWindowState::PlayPath;
    QTest::addColumn<Script>("setup");
    QTest::addColumn<GridWindowState::PlayPath>("path");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("closeFirst");

    // An empty script leaves the window as constructed.
    const Script idle;
    const Script requested{E::PlaySelected};
    const Script playbackOpened{E::PlaybackOpen, E::PlaybackOpenOk};
    const Script playbackClosing{E::PlaybackOpen, E::PlaybackOpenOk, E::Close};
    // Stops before the close reply, so the window is idle by state but still playing; that is why
    // a drop into it has to close first.
    const Script awaitingClose{E::PlaySelected, E::OpenOk, E::Close};

    QTest::newRow("idle, selected") << idle << P::SelectedWindow << false << false;
    QTest::newRow("idle, push") << idle << P::Push << false << false;
    QTest::newRow("requested, selected") << requested << P::SelectedWindow << true << false;
    QTest::newRow("requested, drop") << requested << P::Drop << true << false;
    QTest::newRow("requested, push") << requested << P::Push << true << false;
    QTest::newRow("requested, group") << requested << P::Group << true << false;
    QTest::newRow("playback opened, drop") << playbackOpened << P::Drop << false << true;
    // Group plays fill free windows, so an occupied one refuses where a drop would close the
    // playback and take its place.
    QTest::newRow("playback opened, group") << playbackOpened << P::Group << true << false;
    QTest::newRow("playback closing, selected") << playbackClosing << P::SelectedWindow << true << false;
    QTest::newRow("playback closing, drop") << playbackClosing << P::Drop << true << false;
    QTest::newRow("playback closing, push") << playbackClosing << P::Push << false << true;
    QTest::newRow("awaiting close reply, drop") << awaitingClose << P::Drop << false << true;
}

void tst_GridWindowState::playRefusal()
{
    QFETCH(Script, setup);
    QFETCH(GridWindowState::PlayPath, path);
    QFETCH(bool, refused);
    QFETCH(bool, closeFirst);

    GridDriver grid;
    for (Event event : setup)
        grid.apply(event);
    // Asked directly instead of through play(), so that the bare decision is checked before any
    // close or open acts on it.
    const GridWindowState::PlayDecision decision = grid.window.requestPlay(path);
    QCOMPARE(decision.refused, refused);
    QCOMPARE(decision.closeFirst, closeFirst);
}

void tst_GridWindowState::playbackEndReopensLiveUnlessRequested_data()
{
    QTest::addColumn<bool>("liveRequested");
    QTest::addColumn<bool>("controlReply"); // else a failed playback open
    QTest::addColumn<bool>("reopens");

    QTest::newRow("control reply, no mark") << false << true << true;
    QTest::newRow("control reply, marked") << true << true << false;
    QTest::newRow("failed open, no mark") << false << false << true;
    QTest::newRow("failed open, marked") << true << false << false;
}

void tst_GridWindowState::playbackEndReopensLiveUnlessRequested()
{
    QFETCH(bool, liveRequested);
    QFETCH(bool, controlReply);
    QFETCH(bool, reopens);

    GridWindowState window;
    window.openPosted(true);
    // The two ways a playback ends: it was opened, then closed, and the control reply arrives; or
    // its open fails. The first needs the good open reply and the close request to get there.
    if (controlReply) {
        QVERIFY(!window.playbackOpenReplied(true));
        window.playbackCloseRequested();
    }
    // Set last, right before the reply that reads it, so the setup above cannot change it.
    window.setLiveRequest(liveRequested ? 1 : 0);
    // Both calls answer whether live video should come back. They differ in the state left behind:
    // after a control reply the window already awaits the reopened stream, after a failed open it
    // is idle.
    const bool reopened = controlReply ? window.playbackControlReplied() : window.playbackOpenReplied(false);
    QCOMPARE(reopened, reopens);
    QVERIFY(!window.playbackOn());
    // A reopened live stream is awaited like any other open.
    QCOMPARE(window.openState(), controlReply && reopens ? GridWindowState::LiveOpenRequested
                                                         : GridWindowState::Idle);
}

void tst_GridWindowState::openReplyKeepsLiveRequestInPlaybackGrid_data()
{
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("liveRequest");

    QTest::newRow("live grid, ok") << false << true << 0;
    QTest::newRow("live grid, failed") << false << false << 0;
    QTest::newRow("playback grid, ok") << true << true << 1;
    QTest::newRow("playback grid, failed") << true << false << 1;
}

void tst_GridWindowState::openReplyKeepsLiveRequestInPlaybackGrid()
{
    QFETCH(bool, playbackGrid);
    QFETCH(bool, ok);
    QFETCH(int, liveRequest);

    GridWindowState window(playbackGrid);
    // The request sets the live-request mark to 1, so a 0 at the end can only come from the reply.
    // In a playback grid the reply, good or bad, must leave the 1 in place.
    QVERIFY(!window.requestPlay(GridWindowState::PlayPath::SelectedWindow).refused);
    window.openPosted(true);
    window.openReplied(ok);
    QCOMPARE(window.liveRequest(), liveRequest);
    QCOMPARE(window.openState(), GridWindowState::Idle);
    QCOMPARE(window.liveOn(), ok);
}

void tst_GridWindowState::closePendingMark_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("expected");

    // Mark 1 only reaches windows whose open is still on its way; any other
    // value reaches every window.
    QTest::newRow("1 on a window awaiting its open") << false << 1 << 1;
    QTest::newRow("1 on a playing window") << true << 1 << 0;
    QTest::newRow("0 on a playing window") << true << 0 << 0;
    QTest::newRow("2 on a playing window") << true << 2 << 2;
}

void tst_GridWindowState::closePendingMark()
{
    QFETCH(bool, playing);
    QFETCH(int, mark);
    QFETCH(int, expected);

    GridWindowState window;
    // From here the window awaits its open; the reply below turns it into a playing one before the
    // mark is tried.
    window.openPosted(true);
    if (playing)
        window.openReplied(true);
    window.setClosePending(mark);
    QCOMPARE(window.closeAfterOpen(), expected);
}

// No application object is created: the window state is driven by direct calls and needs no event
// loop.
QTEST_APPLESS_MAIN(tst_GridWindowState)
#include "tst_grid_window_state.moc"
