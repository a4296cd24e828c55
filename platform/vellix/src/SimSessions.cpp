/*
 * Lists the sessions of one device and, when device indexes change, moves each session to the new
 * index or drops it.
 */
#include "SimSessions.h"

QList<QByteArray> SimSessions::ofDevice(int device) const
{
    QList<QByteArray> ids;
    for (const SimSession &session : m_sessions) {
        if (session.device == device)
            ids.append(session.id);
    }
    return ids;
}

QList<QByteArray> SimSessions::remap(const QVector<int> &newIndexOfOld)
{
    QList<QByteArray> removed;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        const int old = it->device;
        // An index outside the table counts as gone: with {1, -1}, device 0 becomes 1, while
        // devices 1 and 2 lose their sessions.
        const int mapped = old >= 0 && old < newIndexOfOld.size() ? newIndexOfOld.at(old) : -1;
        if (mapped < 0) {
            removed.append(it.key());
            it = m_sessions.erase(it);
        } else {
            it->device = mapped;
            ++it;
        }
    }
    return removed;
}
