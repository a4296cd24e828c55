/*
 * Pure arithmetic on counts and indexes, without widgets.
 */
#include "shell/TitleBarLayout.h"

#include <algorithm>
#include <utility>

namespace TitleBarLayout {

Plan plan(int buttonCount, int available)
{
    Plan result;
    if (buttonCount * kButtonWidth <= available) {
        result.shown = buttonCount;
        return result;
    }
    const int room = available - kOverflowWidth;
    // Eight buttons in 800 pixels need 880, so room is 755 and six are shown.
    const int fit = room > 0 ? room / kButtonWidth : 0;
    result.shown = std::min(buttonCount, std::max(kPinnedCount, fit));
    result.overflow = result.shown < buttonCount;
    return result;
}

QList<int> moveIntoView(int buttonCount, int index, int visible)
{
    QList<int> order;
    for (int i = 0; i < buttonCount; ++i)
        order.append(i);
    if (index < kPinnedCount || index >= buttonCount)
        return order;
    // With six buttons, index 4 and four visible, the swaps give 0 1 4 3 2 5, then 0 1 4 2 3 5.
    for (int i = kPinnedCount; i < buttonCount && i < visible; ++i) {
        if (i < index)
            std::swap(order[i], order[index]);
    }
    return order;
}

} // namespace TitleBarLayout
