#pragma once
// One face match outstanding at a time. The request's feature block comes back
// with its reply, which tells the reply of the outstanding match from a late
// one. A reply that never comes ends the match after a time-out, so matching
// resumes; extractions are spaced so a storm of captures cannot hold the GUI.

#include <QtGlobal>

#include <functional>

class MatchGate
{
public:
    static constexpr qint64 kReplyTimeoutMs = 5000;
    static constexpr qint64 kMinIntervalMs = 50;

    using Clock = std::function<qint64()>;

    MatchGate();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Whether a capture arriving now may be extracted and matched.
    bool mayStart();
    // The match whose request carries this block is outstanding.
    void started(const void *block);
    // True when the reply carrying this block answers the outstanding match
    // (which then ends); false for a late or unknown reply.
    bool finish(const void *block);
    bool isMatching();

private:
    Clock m_clock;
    bool m_matching = false;
    const void *m_block = nullptr;
    qint64 m_startedMs = 0;
    qint64 m_lastStartMs = -1;
};
