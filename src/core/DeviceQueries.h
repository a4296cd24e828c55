#pragma once
// The device-information requests (402) posted for each device, in order:
// which are this client's own questions asked after a door's off (their
// answers are the door's, shown to no page), which a page's. A device's
// replies come in the order of its requests, so a reply answers the oldest
// request of its device still unanswered.
// Late replies may still come out of that order. A question asked while a
// page's request was unanswered may then take that earlier request's reply,
// which says nothing of the off posted between them: such an answer is the
// door's but proves nothing. A page's request posted after the question is
// harmless: whichever reply comes, the device heard something sent after the off.

#include <QHash>

#include <deque>

class DeviceQueries
{
public:
    void posted(int deviceId, bool afterOff);

    struct Reply
    {
        bool door = false;   // the answer to a question asked after an off
        bool proves = false; // a success of it proves the off heard
    };
    Reply answered(int deviceId);

private:
    enum class Asked { ByPage, AfterOff, AfterOffBehindPage };
    // A reply that never came leaves its entry: the oldest go past this many.
    static constexpr size_t kUnansweredKept = 16;
    QHash<int, std::deque<Asked>> m_unanswered;
};
