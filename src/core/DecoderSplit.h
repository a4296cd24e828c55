#pragma once
// The decoder's split codes: how many windows a decoder output shows.

namespace DecoderSplit {

// The code a split request sends for a window count. The library knows the layouts
// of 1, 4, 6, 8, 9, 16, 25 and 36 windows; any other count gets the smallest of
// them that still shows every window (36 for more than 36, one for less than one).
int codeForWindows(int windowCount);

// The window count of a code the library reports; 0 for a code it does not define.
int windowsForCode(int code);

} // namespace DecoderSplit
