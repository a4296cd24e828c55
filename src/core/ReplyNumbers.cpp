/*
 * Shifts a 0-based channel up by one: 0 gives 1, while -1 and 2147483647 both give 0.
 */
#include "core/ReplyNumbers.h"

#include <limits>

namespace ReplyNumbers {

int channelNumber(int32_t zeroBasedChannel)
{
    if (zeroBasedChannel < 0 || zeroBasedChannel >= std::numeric_limits<int32_t>::max())
        return 0;
    return zeroBasedChannel + 1;
}

} // namespace ReplyNumbers
