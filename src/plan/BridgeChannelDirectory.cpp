/*
 * Forwards channel lookups to CCommon and returns false while it has no instance.
 */
#include "plan/BridgeChannelDirectory.h"

#include "core/CCommon.h"

bool BridgeChannelDirectory::getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const
{
    return CCommon::hasInstance() && CCommon::Instance()->getChannelByWaynum(out, deviceId, waynum);
}
