/*
 * Keeps the open talks as pairs of session id and channel. A request changes the list and is
 * answered with result, channel and id; the end of a session drops its talks, and the queries only
 * read the list.
 */
#include "SimTalkService.h"

#include "SimCore.h"

void SimTalkService::handle(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int channel0 = request.param2;
    const QPair<QByteArray, int> talk(id, channel0);
    int result = -1;
    if (request.code == CMD_START_TALK) {
        const int device = core().onlineDevice(id);
        // Tested first, so a repeated start succeeds without a second entry even when the limit is
        // reached.
        if (m_talks.contains(talk))
            result = 0;
        else if (device >= 0 && core().validChannel(device, channel0) && m_talks.size() < core().site().maxTalks) {
            m_talks.append(talk);
            result = 0;
        }
    } else {
        // Stopping a talk that is not open answers -1.
        result = m_talks.removeAll(talk) > 0 ? 0 : -1;
    }
    SimNotice reply(request.code);
    reply.block.param1 = result;
    reply.block.param2 = channel0;
    reply.setText(1, id);
    core().send(reply, QString::fromUtf8(id), core().latency(request.code, core().sessions().deviceOf(id), 20));
}

void SimTalkService::sessionEnded(const QByteArray &id)
{
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = m_talks.size() - 1; i >= 0; --i) {
        if (m_talks.at(i).first == id)
            m_talks.removeAt(i);
    }
}

bool SimTalkService::talking(const QByteArray &id, int channel0) const
{
    return m_talks.contains(qMakePair(id, channel0));
}

bool SimTalkService::deviceTalking(int device) const
{
    for (const auto &talk : m_talks) {
        if (core().sessions().deviceOf(talk.first) == device)
            return true;
    }
    return false;
}
