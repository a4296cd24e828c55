#include "visitor/LinkDoubt.h"

#include "core/DeviceRequests.h"

// The desk doubts an opening as long as the offs of the door are repeated:
// both wait out one bound of a dead link nobody has noticed yet.
static_assert(LinkDoubt::kUnnoticedLossMs == DeviceRequests::kUnnoticedDeadLinkMs, "one bound of an unnoticed dead link");

int LinkDoubt::opened(const Opening &opening)
{
    m_openings.append(Followed{++m_lastNumber, opening});
    while (m_openings.size() > kFollowedAtMost)
        m_openings.removeFirst();
    return m_lastNumber;
}

QList<LinkDoubt::Opening> LinkDoubt::linksEnded(const QString &deviceId, int endsBelow)
{
    QList<Opening> inDoubt;
    for (int i = 0; i < m_openings.size();) {
        if (m_openings[i].opening.device == deviceId && m_openings[i].opening.connection < endsBelow)
            inDoubt << m_openings.takeAt(i).opening;
        else
            ++i;
    }
    return inDoubt;
}

int LinkDoubt::boundReached(int number, const std::function<int(const QString &deviceId)> &currentConnection,
                            qint64 now)
{
    for (int i = 0; i < m_openings.size(); ++i) {
        const Opening &opening = m_openings[i].opening;
        if (m_openings[i].number != number)
            continue;
        const qint64 left = opening.switchedOnAt + kUnnoticedLossMs - now;
        if (left > 0)
            return int(left);
        // No loss was told, nor was the connection let go, all the bound
        // long: the switch-on went out on a live link.
        if (opening.connection == currentConnection(opening.device))
            m_openings.removeAt(i);
        return 0;
    }
    return 0;
}
