#include "planview/PushDecision.h"

namespace {

// More urgent: a smaller level.
bool moreUrgent(const PushAlarm &a, const PushAlarm &b)
{
    return a.level < b.level;
}

} // namespace

PushActions PushDecision::decide(const QVector<PushAlarm> &alarms, bool gridBusy)
{
    PushActions actions;

    // Per plan its newest alarm, plans in order of first arrival; the shown
    // plan's newest alarm only refreshes its labels.
    QVector<PushAlarm> newest;
    for (const PushAlarm &alarm : alarms) {
        if (!alarm.isValid())
            continue;
        if (m_shown.isValid() && alarm.planId == m_shown.planId) {
            actions.updateLabels = true;
            actions.labels = alarm;
            continue;
        }
        bool found = false;
        for (PushAlarm &kept : newest) {
            if (kept.planId == alarm.planId) {
                kept = alarm;
                found = true;
            }
        }
        if (!found)
            newest.append(alarm);
    }
    if (actions.updateLabels) {
        m_shown.time = actions.labels.time;
        m_shown.channel = actions.labels.channel;
        m_shown.type = actions.labels.type;
    }

    PushAlarm best;
    for (const PushAlarm &alarm : qAsConst(newest)) {
        if (!best.isValid() || moreUrgent(alarm, best))
            best = alarm;
    }
    if (m_waiting.isValid() && m_shown.isValid()
        && (m_waiting.planId == m_shown.planId || moreUrgent(m_shown, m_waiting)))
        m_waiting = PushAlarm();

    if (gridBusy) {
        // The grid is still opening the shown plan: nothing closes it now, and
        // a less urgent plan does not queue behind it.
        if (best.isValid() && m_shown.isValid() && moreUrgent(m_shown, best))
            best = PushAlarm();
        if (best.isValid()
            && (!m_waiting.isValid() || moreUrgent(best, m_waiting) || best.planId == m_waiting.planId))
            m_waiting = best;
        return actions;
    }

    // On an idle grid another plan takes the place of the one on show, whatever
    // their levels; a plan that waits is shown unless the alarm is more urgent.
    PushAlarm candidate = best;
    if (m_waiting.isValid() && (!candidate.isValid() || !moreUrgent(candidate, m_waiting)))
        candidate = m_waiting;
    m_waiting = PushAlarm();
    if (!candidate.isValid())
        return actions;
    actions.showPlan = true;
    actions.show = candidate;
    // The new plan's details replace the labels.
    actions.updateLabels = false;
    m_shown = candidate;
    return actions;
}

int pushSplitFor(int linkCount)
{
    for (int split : {4, 6, 8, 9, 16, 25, 36}) {
        if (linkCount <= split)
            return split;
    }
    return 64;
}
