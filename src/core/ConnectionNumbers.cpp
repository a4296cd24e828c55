/*
 * Counts a device's connections: posting a login or logout raises its counter and queues the new
 * number, and each reply takes the oldest queued number of its kind to work out which connections
 * are over. Requests must be recorded in posting order and endedBy() called once per notice,
 * because replies are paired with requests purely by position.
 */
#include "core/ConnectionNumbers.h"

#include "Vellix.h"

#include <algorithm>

namespace {

constexpr int kDeviceOfflineAlarm = 233;
// Notice results count from 1: the library's 0 (success) reads 1.
constexpr int kSucceeded = 1;

} // namespace

bool ConnectionNumbers::endsConnection(int type, int result, int subType)
{
    switch (type) {
    case CMD_LOGIN:
        return result == kSucceeded;
    case CMD_LOGOUT:
        return true;
    case NTF_ALARM:
        return subType == kDeviceOfflineAlarm && result == kSucceeded;
    default:
        return false;
    }
}

int ConnectionNumbers::current(int deviceId) const
{
    return m_devices.value(deviceId).current;
}

void ConnectionNumbers::posted(Device &device, std::deque<int> &unanswered)
{
    // Raised before it is queued, so the first request gets 1, while a device without requests
    // reads 0.
    ++device.current;
    unanswered.push_back(device.current);
    if (unanswered.size() > kUnansweredKept)
        unanswered.pop_front();
}

void ConnectionNumbers::loginPosted(int deviceId)
{
    Device &device = m_devices[deviceId];
    posted(device, device.logins);
}

void ConnectionNumbers::logoutPosted(int deviceId)
{
    Device &device = m_devices[deviceId];
    posted(device, device.logouts);
}

int ConnectionNumbers::endedBy(int type, int result, int subType, int deviceId)
{
    if (type != CMD_LOGIN && type != CMD_LOGOUT && type != NTF_ALARM)
        return 0;
    Device &device = m_devices[deviceId];
    std::deque<int> *unanswered = type == CMD_LOGIN ? &device.logins : type == CMD_LOGOUT ? &device.logouts : nullptr;
    // The request this reply answers; a reply to none the client posted ends
    // everything so far.
    int answered = device.current + 1;
    if (unanswered && !unanswered->empty()) {
        answered = unanswered->front();
        unanswered->pop_front();
    }
    // Checked only after the pop, so a refused login still uses up its entry and later replies
    // stay paired.
    if (!endsConnection(type, result, subType))
        return 0;
    // With current at 3, an alarm gives 4 and ends 1 to 3; a successful reply to login 3 gives 3
    // and spares it.
    const int ends = type == NTF_ALARM ? device.current + 1 : answered;
    device.endedBelow = std::max(device.endedBelow, ends);
    return ends;
}

bool ConnectionNumbers::loginsOutlived(int deviceId) const
{
    const auto device = m_devices.constFind(deviceId);
    // Numbers only grow, so when the newest login is below the mark, the older ones are too.
    return device != m_devices.cend() && !device->logins.empty() && device->logins.back() < device->endedBelow;
}
