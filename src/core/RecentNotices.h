#pragma once
// Every notice the pump built, in creation order, each holding the pump's one
// reference until it is more than ten seconds old. Age is taken from a monotonic
// clock, so setting the system clock back holds nothing up.

#include <QList>
#include <QMutex>

#include <cstdint>
#include <functional>

class DEVICENOTICE;

class RecentNotices
{
public:
    static constexpr int64_t kKeepMs = 10000;

    RecentNotices() = default;
    RecentNotices(const RecentNotices &) = delete;
    RecentNotices &operator=(const RecentNotices &) = delete;
    ~RecentNotices() { clear(); }

    // Takes over the caller's reference.
    void append(DEVICENOTICE *notice, int64_t createdMs);
    // Releases every notice older than kKeepMs at nowMs; returns how many.
    int releaseExpired(int64_t nowMs);
    // The same, oldest first, a few at a time while mayGoOn() holds: what is
    // left waits for the next call. Ten thousand notices of a burst fall due
    // together, and releasing them all at once blocks for milliseconds.
    int releaseExpired(int64_t nowMs, const std::function<bool()> &mayGoOn);
    int size() const;
    void clear();

private:
    // Notices released between two looks at mayGoOn.
    static constexpr int kReleaseBatch = 64;

    struct Entry
    {
        DEVICENOTICE *notice;
        int64_t createdMs;
    };
    mutable QMutex m_lock;
    QList<Entry> m_entries;
};
