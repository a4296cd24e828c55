/*
 * Translates between window counts and split codes. The two directions are not exact inverses,
 * because several codes share one window count.
 */
#include "core/DecoderSplit.h"

#include <iterator>

namespace DecoderSplit {

int codeForWindows(int windowCount)
{
    struct Layout
    {
        int windows;
        int code;
    };
    static constexpr Layout layouts[] = {{1, 1}, {4, 2}, {6, 3}, {8, 5}, {9, 6}, {16, 10}, {25, 12}, {36, 13}};
    // The table rises by window count, so the first fit is the smallest: 5 windows pass 1 and 4
    // and take 6, code 3.
    for (const Layout &layout : layouts) {
        if (windowCount <= layout.windows)
            return layout.code;
    }
    return layouts[std::size(layouts) - 1].code;
}

int windowsForCode(int code)
{
    switch (code) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 3:
        return 6;
    case 4:
    case 5:
        return 8;
    case 6:
        return 9;
    case 7:
    case 8:
    case 9:
    case 10:
        return 16;
    case 11:
    case 12:
        return 25;
    case 13:
        return 36;
    default:
        return 0;
    }
}

} // namespace DecoderSplit
