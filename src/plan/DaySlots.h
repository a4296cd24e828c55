#pragma once
// One day of a plan's arm schedule as the schedule editor edits it: 96
// quarter-hour slots, armed or not, and the mouse rules that change them. A
// day keeps at most six separate armed periods; an edit that would make a
// seventh is refused and put back.

#include <QByteArray>

#include <array>

namespace DaySlots {

constexpr int kSlots = 96;
constexpr int kMaxPeriods = 6;
// A bar needs one pixel per slot; narrower layouts still get that much.
constexpr int kMinimumBackWidth = kSlots;

using States = std::array<bool, kSlots>;

// Whole pixels per slot of a bar this wide, never below one.
int slotWidth(int backWidth);
// The slot under column x; pixels beyond the last slot (and left of the first) stay on the bar.
int slotAt(int x, int slotWidth);
// Runs of consecutive armed slots.
int periodCount(const States &states);

// 0xAF arms a slot; any other byte reads as not armed. Short input leaves the rest unarmed.
States fromBytes(const QByteArray &day);
QByteArray toBytes(const States &states);

// Press and drag on one day bar. Pressing toggles the slot under the pointer and
// chooses the mode (arming on a clear slot, clearing on an armed one); dragging
// to the right gives every slot between the pressed one and the pointer's slot
// (the pointer's own excluded) that mode.
class Editor
{
public:
    enum class Result { Unchanged, Changed, Refused };

    explicit Editor(const States &states = allArmed());
    static States allArmed();

    const States &states() const { return m_states; }
    void setStates(const States &states) { m_states = states; }
    bool isPressed() const { return m_pressed; }

    Result press(int slot);
    Result dragTo(int slot);
    // The pointer left the bar: the drag ends until the next press.
    void leave() { m_pressed = false; }
    void release() { m_pressed = false; }

private:
    States m_states;
    bool m_pressed = false;
    bool m_arming = true;
    int m_pressedSlot = 0;
    int m_lastColumn = -1;
};

} // namespace DaySlots
