#pragma once
// Logged-in sessions, keyed by the id the client sends. One device may carry
// several sessions (the device dialog logs in under a second id).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVector>

struct SimSession
{
    QByteArray id;
    int device = -1;
    qint64 loginMs = 0;
};

class SimSessions
{
public:
    void add(const SimSession &session) { m_sessions.insert(session.id, session); }
    void remove(const QByteArray &id) { m_sessions.remove(id); }
    bool contains(const QByteArray &id) const { return m_sessions.contains(id); }
    // Device index of a session, -1 when it is not logged in.
    int deviceOf(const QByteArray &id) const { return m_sessions.value(id).device; }
    // Session ids of a device, in id order.
    QList<QByteArray> ofDevice(int device) const;
    QList<QByteArray> ids() const { return m_sessions.keys(); }
    // A new site: old device index -> new one; sessions of devices mapped to -1 are removed.
    QList<QByteArray> remap(const QVector<int> &newIndexOfOld);
    void clear() { m_sessions.clear(); }

private:
    QMap<QByteArray, SimSession> m_sessions;
};
