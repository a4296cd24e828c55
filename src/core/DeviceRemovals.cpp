#include "core/DeviceRemovals.h"

DeviceRemovals *DeviceRemovals::instance()
{
    // Lives as long as the process: listeners come and go with their pages.
    static DeviceRemovals *removals = new DeviceRemovals;
    return removals;
}
