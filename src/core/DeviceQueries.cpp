#include "core/DeviceQueries.h"

void DeviceQueries::posted(int deviceId, bool afterOff)
{
    std::deque<bool> &unanswered = m_unanswered[deviceId];
    unanswered.push_back(afterOff);
    if (unanswered.size() > kUnansweredKept)
        unanswered.pop_front();
}

bool DeviceQueries::answered(int deviceId)
{
    const auto device = m_unanswered.find(deviceId);
    if (device == m_unanswered.end() || device->empty())
        return false;
    const bool afterOff = device->front();
    device->pop_front();
    if (device->empty())
        m_unanswered.erase(device);
    return afterOff;
}
