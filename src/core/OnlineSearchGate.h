#pragma once
// One online device search at a time: a new search waits for the reply of the
// last one, but no longer than 30 s, so a lost reply cannot block searching.

#include <cstdint>

class OnlineSearchGate
{
public:
    static constexpr int64_t kReplyTimeoutMs = 30000;

    bool isPending(int64_t nowMs) const { return m_pending && nowMs - m_startedMs < kReplyTimeoutMs; }
    void started(int64_t nowMs)
    {
        m_pending = true;
        m_startedMs = nowMs;
    }
    void finished() { m_pending = false; }

private:
    bool m_pending = false;
    int64_t m_startedMs = 0;
};
