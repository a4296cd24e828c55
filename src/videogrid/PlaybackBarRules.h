#pragma once
// The playback buttons of the grid's control bar as a state machine, and the
// bar's fixed tables (rate label, aspect texts), without widgets.

#include <QString>

namespace PlaybackBarRules {

struct State
{
    bool playing = false;
    bool paused = false;
    bool stepping = false;
    // The owner has reported a play state since the last press that resets it.
    bool known = false;

    bool operator==(const State &other) const
    {
        return playing == other.playing && paused == other.paused && stepping == other.stepping &&
               known == other.known;
    }
};

enum class Button { Stop, Play, Pause, FastForward, SynchroPlay, SpeedUp, SpeedDown, StopAll };

// What the bar asks of its owner after a press; None when the press asks nothing.
enum class Request {
    None,
    StopPlayback,
    StartPlayback,
    PausePlayback,
    PlaybackNormal,
    PrevPlayback,
    SynchroPlayback,
    SpeedAdd,
    SpeedSub,
    StopAllPlayback
};

struct Press
{
    State state;
    Request request = Request::None;
    // The rate label goes back to "0".
    bool resetRate = false;
};

Press press(State state, Button button);

// The rate label's value for the library's rate: 1..125 map to -4..4, others to 0.
int rateLabelValue(int rate);

// The aspect combo box's entries and the ratio texts the windows take.
QString aspectText(int index);
// -1 for a text no entry has.
int aspectIndex(const QString &text);

}  // namespace PlaybackBarRules
