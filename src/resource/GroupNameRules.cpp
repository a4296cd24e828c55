/*
 * Forms a group name from a prefix and the next free-running number.
 */
#include "resource/GroupNameRules.h"

// A largest id of 7 gives "008" after the prefix; a negative one counts as 0 and gives "001".
QString proposedGroupName(const QString &prefix, int largestGroupId)
{
    return prefix + QString::asprintf("%03d", qMax(0, largestGroupId) + 1);
}
