/*
 * Keeps one queue per device: posted adds at the back, answered takes from the front, so each must
 * be called once per request or reply.
 */
#include "core/DeviceQueries.h"

#include <algorithm>

void DeviceQueries::posted(int deviceId, bool afterOff)
{
    std::deque<Asked> &unanswered = m_unanswered[deviceId];
    const bool behindPage = std::find(unanswered.begin(), unanswered.end(), Asked::ByPage) != unanswered.end();
    unanswered.push_back(!afterOff ? Asked::ByPage : behindPage ? Asked::AfterOffBehindPage : Asked::AfterOff);
    if (unanswered.size() > kUnansweredKept)
        unanswered.pop_front();
}

DeviceQueries::Reply DeviceQueries::answered(int deviceId)
{
    const auto device = m_unanswered.find(deviceId);
    if (device == m_unanswered.end() || device->empty())
        return {};
    const Asked asked = device->front();
    device->pop_front();
    if (device->empty())
        m_unanswered.erase(device);
    // An AfterOffBehindPage entry gives door true but proves false.
    return {asked != Asked::ByPage, asked == Asked::AfterOff};
}
