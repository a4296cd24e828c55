/*
 * Converts one day's slots to and from schedule bytes and applies presses and drags to them. The
 * Editor makes each change first, counts the armed runs afterwards and puts the slot back if there
 * are too many. A drag needs a press before it, which fixes its mode and its starting slot.
 */
#include "plan/DaySlots.h"

#include "plan/WeekSchedule.h"

#include <QtGlobal>

namespace DaySlots {

int slotWidth(int backWidth)
{
    return qMax(1, backWidth / kSlots);
}

int slotAt(int x, int slotWidth)
{
    return qBound(0, x / qMax(1, slotWidth), kSlots - 1);
}

int periodCount(const States &states)
{
    int runs = 0;
    bool previous = false;
    for (bool armed : states) {
        if (armed && !previous)
            ++runs;
        previous = armed;
    }
    return runs;
}

States fromBytes(const QByteArray &day)
{
    States states{};
    for (int slot = 0; slot < kSlots && slot < day.size(); ++slot)
        states[slot] = uchar(day.at(slot)) == WeekSchedule::kArmed;
    return states;
}

QByteArray toBytes(const States &states)
{
    QByteArray day(kSlots, '\0');
    for (int slot = 0; slot < kSlots; ++slot) {
        if (states[slot])
            day[slot] = char(WeekSchedule::kArmed);
    }
    return day;
}

Editor::Editor(const States &states) : m_states(states) {}

States Editor::allArmed()
{
    States states;
    states.fill(true);
    return states;
}

Editor::Result Editor::press(int slot)
{
    slot = qBound(0, slot, kSlots - 1);
    m_pressed = true;
    m_pressedSlot = slot;
    m_lastColumn = slot;
    m_arming = !m_states[slot];
    m_states[slot] = m_arming;
    // Clearing can be refused too: a cleared slot in the middle of a run splits it in two.
    if (periodCount(m_states) > kMaxPeriods) {
        m_states[slot] = !m_arming;
        return Result::Refused;
    }
    return Result::Changed;
}

Editor::Result Editor::dragTo(int slot)
{
    if (!m_pressed)
        return Result::Unchanged;
    slot = qBound(0, slot, kSlots - 1);
    if (slot == m_lastColumn)
        return Result::Unchanged;
    m_lastColumn = slot;
    Result result = Result::Unchanged;
    // Walks from the pressed slot each time, so slots skipped by a fast pointer are still filled.
    // A pointer at or left of the pressed slot changes nothing.
    for (int i = m_pressedSlot + 1; i < slot; ++i) {
        if (m_states[i] == m_arming)
            continue;
        m_states[i] = m_arming;
        if (periodCount(m_states) > kMaxPeriods) {
            // Only this slot is put back; those changed earlier in the loop keep their new state.
            m_states[i] = !m_arming;
            // The message box ends the drag.
            m_pressed = false;
            return Result::Refused;
        }
        result = Result::Changed;
    }
    return result;
}

} // namespace DaySlots
