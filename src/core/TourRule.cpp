/*
 * Decides on each call whether a window moves on to the first step of its list, and carries out
 * the move through the caller's callbacks. The list works as a ring: its head is the next step,
 * after a switch its tail is the one on screen, and both Kept and Switched rotate it by one. Idle
 * leaves list, switch time and window untouched.
 */
#include "core/TourRule.h"

#include "core/PlanViewWindow.h"

namespace TourRule {

Outcome tick(QList<CHANNELBIND> &steps, std::optional<int64_t> &lastSwitchMs, int64_t nowMs,
             PlanViewWindow &window, bool matchHandle, const Actions &actions)
{
    if (steps.isEmpty())
        return Outcome::Idle;
    const CHANNELBIND step = steps.first();
    if (step.suspended == 1)
        return Outcome::Idle;
    // The step on screen is the one switched to last, which went to the end of
    // the list: it stays for its own dwell.
    if (lastSwitchMs && nowMs - *lastSwitchMs < int64_t(steps.last().playTime) * 1000)
        return Outcome::Idle;

    // Past the dwell: with playTime 10 and a switch at 5000 ms, this is first reached at 15000.
    const PLAYDATA current = window.playData();
    const QString deviceId = QString::number(step.deviceId);
    const bool sameRequest = current.deviceId == deviceId && current.waynum == step.waynum
                             && current.stream == step.frameType
                             && (!matchHandle || current.hwnd == window.videoHwnd());
    if (sameRequest && actions.channelPlaying && actions.channelPlaying(deviceId, step.waynum, step.frameType)
        && window.isPlaying()) {
        steps.append(steps.takeFirst());
        return Outcome::Kept;
    }

    // close runs while the window still holds the old request, open once it holds the new one.
    if (actions.close)
        actions.close(current);
    PLAYDATA next;
    next.hwnd = window.videoHwnd();
    next.deviceId = deviceId;
    next.channelId = step.channelId;
    next.stream = step.frameType;
    next.waynum = step.waynum;
    next.wndIndex = step.wndIndex;
    window.setPlayData(next);
    if (actions.open)
        actions.open(next);
    lastSwitchMs = nowMs;
    steps.append(steps.takeFirst());
    return Outcome::Switched;
}

} // namespace TourRule
