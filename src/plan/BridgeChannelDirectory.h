#pragma once
// Channel names of pushed alarms from the bridge's device model.

#include "plan/PlanChannelDirectory.h"

class BridgeChannelDirectory : public PlanChannelDirectory
{
public:
    // Asks the bridge only when it exists; never creates it.
    bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const override;
};
