/*
 * Works out, from the bar's state and the button pressed, the next state and the request for the
 * owner. Nothing is remembered here: the caller has to keep the returned state and hand it in with
 * the next press. Two fixed tables translate rates and aspect texts for the bar.
 */
#include "videogrid/PlaybackBarRules.h"

#include <QStringList>

namespace PlaybackBarRules {

// The state is a copy that the cases change and the end stores in the result. A case that sets no
// request, such as SpeedUp while nothing plays, returns None.
Press press(State state, Button button)
{
    Press result;
    switch (button) {
    case Button::Stop:
        result.request = Request::StopPlayback;
        state = State();
        result.resetRate = true;
        break;
    case Button::Play:
        // A second press after pause resumes, one after fast forward returns to normal speed.
        if (state.stepping)
            result.request = Request::PlaybackNormal;
        else if (state.paused)
            result.request = Request::PausePlayback;
        else
            result.request = Request::StartPlayback;
        // Once the owner has reported a play state, that report stands; otherwise the press itself
        // counts as the start.
        if (!state.known)
            state.playing = true;
        state.stepping = false;
        state.paused = false;
        break;
    case Button::Pause:
        state.stepping = false;
        state.paused = true;
        state.playing = false;
        state.known = false;
        result.request = Request::PausePlayback;
        break;
    case Button::FastForward:
        // With playing cleared, the speed buttons ask nothing until it is set again, and the next
        // Play asks for normal speed.
        state.playing = false;
        state.stepping = true;
        state.paused = false;
        state.known = false;
        result.request = Request::PrevPlayback;
        result.resetRate = true;
        break;
    case Button::SynchroPlay:
        state.playing = true;
        result.request = Request::SynchroPlayback;
        break;
    case Button::SpeedUp:
    case Button::SpeedDown:
        if (state.playing) {
            state.stepping = false;
            result.request = button == Button::SpeedUp ? Request::SpeedAdd : Request::SpeedSub;
        }
        break;
    case Button::StopAll:
        result.request = Request::StopAllPlayback;
        break;
    }
    result.state = state;
    return result;
}

int rateLabelValue(int rate)
{
    // Rates must match exactly: 12 gives -1, but 13 gives 0.
    switch (rate) {
    case 1: return -4;
    case 3: return -3;
    case 6: return -2;
    case 12: return -1;
    case 50: return 1;
    case 75: return 2;
    case 100: return 3;
    case 125: return 4;
    default: return 0;
    }
}

namespace {
const QStringList &aspectTexts()
{
    static const QStringList texts{QStringLiteral("01:01"), QStringLiteral("00:00"), QStringLiteral("16:09"),
                                   QStringLiteral("04:03")};
    return texts;
}
}  // namespace

// An index out of range, such as the -1 of aspectIndex, gives an empty string.
QString aspectText(int index) { return aspectTexts().value(index); }

int aspectIndex(const QString &text) { return aspectTexts().indexOf(text); }

}  // namespace PlaybackBarRules
