#pragma once
// The device-information requests (402) posted for each device, in order:
// which are this client's own questions asked after a door's off (their
// answers are the door's, shown to no page), which a page's. A device's
// replies come in the order of its requests, so a reply answers the oldest
// request of its device still unanswered.

#include <QHash>

#include <deque>

class DeviceQueries
{
public:
    void posted(int deviceId, bool afterOff);
    // The reply answers a question asked after an off (false for a page's,
    // or for a reply to nothing asked).
    bool answered(int deviceId);

private:
    // A reply that never came leaves its entry: the oldest go past this many.
    static constexpr size_t kUnansweredKept = 16;
    QHash<int, std::deque<bool>> m_unanswered;
};
