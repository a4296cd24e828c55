#pragma once
// Library-owned reply buffers (414 records, 501 descriptors, 1001 blocks, 804
// payloads) are read by the client's pump after the callback returned, so they
// stay here for a while after delivery.

#include <QByteArray>
#include <QVector>

#include <deque>

class SimReleasePool
{
public:
    // Keep buffers at least this long after their notice was delivered.
    static constexpr qint64 keepMs = 120000;
    // Past this total, buffers older than shortKeepMs go early.
    static constexpr qint64 limitBytes = 256ll * 1024 * 1024;
    static constexpr qint64 shortKeepMs = 10000;

    void add(const QVector<QByteArray> &buffers, qint64 monotonicMs);
    void prune(qint64 monotonicMs);
    void clear();
    qint64 bytes() const { return m_bytes; }

private:
    struct Held
    {
        qint64 deliveredMs;
        QByteArray bytes;
    };
    std::deque<Held> m_held;
    qint64 m_bytes = 0;
};
