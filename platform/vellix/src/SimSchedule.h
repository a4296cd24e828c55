#pragma once
// Everything the library will do later: notices to send and internal steps,
// ordered by due time, then by sequence. Entries that share an order key (a
// session or decoder id) never overtake each other, and wait only for entries
// of their key that are still queued: what is withdrawn gives up its place.

#include "SimNotice.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <queue>
#include <vector>

struct SimEntry
{
    qint64 dueMs = 0;
    quint64 sequence = 0;
    QString key;                         // order key of a notice (may be empty)
    qint64 earliestMs = 0;               // its due time had nothing been queued before it
    std::shared_ptr<SimNotice> notice;   // set for a notice
    std::function<void()> action;        // set for an internal step
    // Set for slow work (drawing and writing a picture): the worker runs it
    // without the lock, as a device works apart from the client, then the
    // action under the lock.
    std::function<void()> work;
};

class SimSchedule
{
public:
    // Queues a notice due after latency, but never before the last entry of
    // the same key nor before the key's hold: the time it is due.
    qint64 send(SimNotice notice, qint64 nowMs, qint64 latencyMs, const QString &key);
    // What is queued under key from now on comes no sooner than this (0: any time).
    qint64 busyUntil(const QString &key) const { return qMax(m_lastDue.value(key, 0), m_holds.value(key, 0)); }
    // What is queued under key from now on, or moves up in a withdrawal,
    // comes no sooner than dueMs: an answer kept apart from the key's order
    // still holds those asked after it. 0 lifts the hold.
    void holdUntil(const QString &key, qint64 dueMs);
    void at(qint64 dueMs, std::function<void()> action);
    // work runs on the worker outside the lock, then done under it.
    void atOffLock(qint64 dueMs, std::function<void()> work, std::function<void()> done);
    // Drops the queued notices of key that match; those behind them move up,
    // in their order, to no sooner than nowMs and their own latency.
    void withdraw(const QString &key, qint64 nowMs, const std::function<bool(const SimNotice &)> &matches);
    bool hasDue(qint64 limitMs) const { return !m_heap.empty() && m_heap.top().dueMs <= limitMs; }
    bool isEmpty() const { return m_heap.empty(); }
    qint64 nextDue() const { return m_heap.empty() ? -1 : m_heap.top().dueMs; }
    // Moves every pending entry and every key's last due time by deltaMs:
    // each keeps the wait it had left.
    void shift(qint64 deltaMs);
    SimEntry take();
    void clear();
    int size() const { return int(m_heap.size()); }

private:
    struct Later
    {
        bool operator()(const SimEntry &a, const SimEntry &b) const
        {
            return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.sequence > b.sequence;
        }
    };
    std::priority_queue<SimEntry, std::vector<SimEntry>, Later> m_heap;
    QHash<QString, qint64> m_lastDue;
    QHash<QString, qint64> m_holds;
    quint64 m_sequence = 0;
};
