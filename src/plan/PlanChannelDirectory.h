#pragma once
// What the plan engine needs to know of the device model: the channel behind a
// (device, channel number from 1) pair, for the name shown with a pushed alarm.

#include "records/SharedRecords.h"

class PlanChannelDirectory
{
public:
    virtual ~PlanChannelDirectory() = default;
    // Copies the first channel of that device with that number; false when none.
    virtual bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const = 0;
};
