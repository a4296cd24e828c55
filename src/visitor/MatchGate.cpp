/*
 * Remembers the start time and block pointer of the outstanding match. Only the same pointer lets
 * finish() end it, and isMatching() itself drops a match past its time-out, so even asking can
 * change the state.
 */
#include "visitor/MatchGate.h"

#include <QElapsedTimer>

#include <memory>

MatchGate::MatchGate()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
}

bool MatchGate::isMatching()
{
    if (m_matching && m_clock() - m_startedMs >= kReplyTimeoutMs) {
        // The reply is lost; its block stays with the library.
        m_matching = false;
        m_block = nullptr;
    }
    return m_matching;
}

bool MatchGate::mayStart()
{
    if (isMatching())
        return false;
    // Before the first start m_lastStartMs is -1 and this passes at once; after a start at 1000 ms
    // it passes again from 1050.
    return m_lastStartMs < 0 || m_clock() - m_lastStartMs >= kMinIntervalMs;
}

void MatchGate::started(const void *block)
{
    m_matching = true;
    m_block = block;
    m_startedMs = m_clock();
    m_lastStartMs = m_startedMs;
}

bool MatchGate::finish(const void *block)
{
    if (!m_matching || block != m_block)
        return false;
    m_matching = false;
    m_block = nullptr;
    return true;
}
