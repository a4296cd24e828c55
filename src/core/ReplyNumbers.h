#pragma once
// Numbers a device's reply carries, checked before any arithmetic: a damaged
// or hostile reply may carry any 32-bit value, and one past the largest int
// has no successor.

#include <cstdint>

namespace ReplyNumbers {

// The 1-based channel number of the 0-based channel a reply names; 0, which
// names no channel, for a negative value or one without a successor.
int channelNumber(int32_t zeroBasedChannel);

} // namespace ReplyNumbers
