#pragma once
// How many navigation buttons the title bar shows and which ones go into its
// overflow menu. The first two buttons of the open-area list (Home and Emap) are
// always shown, however narrow the bar.

#include <QList>

namespace TitleBarLayout {

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 80;
constexpr int kPinnedCount = 2; // Home and Emap
// The add button and the spacer before it, at the end of an overflowing row.
constexpr int kOverflowWidth = 45;

struct Plan
{
    int shown = 0;        // the first `shown` buttons of the list are in the row
    bool overflow = false; // the rest are menu entries behind the add button
};

// available: the width between Home's left edge and the system buttons. When
// not every button fits, the add button (with its spacer) takes its room from
// the row as well: counting whole buttons alone would put it over the
// change-skin button whenever less than its width is left over.
Plan plan(int buttonCount, int available);

// The visible places after an overflow menu choice brings the button at `index`
// to the first place after the pinned ones; the others visible before it move
// one place to the right and the one pushed out takes its old place. Returns
// the new order as indexes into the old list.
QList<int> moveIntoView(int buttonCount, int index, int visible);

} // namespace TitleBarLayout
