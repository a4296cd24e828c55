#pragma once
// One tick of a view-plan tour for one window: the window shows the first step
// of its list, the step goes to the end of the list and stays on screen for its
// own dwell time. A step already playing on the right stream is not reopened. Shared by
// the live windows and the view-plan editor's preview.

#include "records/PlanViewRecords.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class PlanViewWindow;

namespace TourRule {

struct Actions
{
    // The bridge's channel play state: deviceId as decimal text, 1-based channel, stream.
    std::function<bool(const QString &deviceId, int waynum, int stream)> channelPlaying;
    std::function<void(const PLAYDATA &current)> close;
    std::function<void(const PLAYDATA &next)> open;
};

enum class Outcome { Idle, Kept, Switched };

// nowMs and lastSwitchMs come from a monotonic clock; no last switch means never switched.
// matchHandle: the current request counts as the step only when it is for the
// window's own video handle (the preview's windows).
Outcome tick(QList<CHANNELBIND> &steps, std::optional<int64_t> &lastSwitchMs, int64_t nowMs,
             PlanViewWindow &window, bool matchHandle, const Actions &actions);

} // namespace TourRule
