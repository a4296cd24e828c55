/*
 * Decides for each device whether a pass should post a login, from its status and, while a login
 * is pending, from the time kept in m_postedAt. Call loginPosted() after each post, or the wait is
 * measured from an older time.
 */
#include "core/DeviceLoginLoop.h"

#include "core/C_Device.h"

bool DeviceLoginLoop::isRetriedStatus(int32_t status)
{
    switch (status) {
    case C_Device::kStatusOnline:
    case C_Device::kStatusLoginPending:
    case kWrongPassword:
    case kLocked:
        return false;
    default:
        return true;
    }
}

bool DeviceLoginLoop::shouldLogin(int deviceId, int32_t status, int64_t nowMs)
{
    if (status != C_Device::kStatusLoginPending)
        return isRetriedStatus(status);
    const auto posted = m_postedAt.constFind(deviceId);
    if (posted == m_postedAt.cend()) {
        // Pending since before this loop saw it: count the wait from now.
        m_postedAt.insert(deviceId, nowMs);
        return false;
    }
    // A login posted at 1000 is due again from 31000 on.
    return nowMs - *posted >= kReplyTimeoutMs;
}

void DeviceLoginLoop::loginPosted(int deviceId, int64_t nowMs)
{
    m_postedAt.insert(deviceId, nowMs);
}
