#include "playback/RecorderSearchSession.h"

#include <algorithm>

void RecorderSearchSession::Posts::append(const Posts &later)
{
    for (int channel : later.releases) {
        if (!releases.contains(channel))
            releases.append(channel);
    }
    searches.append(later.searches);
}

RecorderSearchSession::RecorderSearchSession(qint64 replacedGiveUpMs) : m_replacedGiveUpMs(replacedGiveUpMs) {}

RecorderSearchSession::QueryId RecorderSearchSession::ask(int channel, qint64 nowMs, Posts *posts)
{
    Posts due = advance(nowMs);
    Query query;
    query.id = m_nextId++;
    query.channel = channel;
    if (channelHeld(channel)) {
        m_held.push_back(query);
    } else {
        query.sentAtMs = nowMs;
        m_sent.push_back(query);
        due.searches.append(query.id);
    }
    if (posts)
        posts->append(due);
    return query.id;
}

RecorderSearchSession::Answer RecorderSearchSession::answer(int channel, bool end, qint64 nowMs)
{
    Answer result;
    m_lastHeardMs = nowMs;
    const auto owner = std::find_if(m_sent.begin(), m_sent.end(),
                                    [channel](const Query &query) { return query.channel == channel && !query.over; });
    if (owner == m_sent.end())
        return result;
    // The recorder answers in the order of sending: a released query ahead of
    // this one sends nothing more.
    for (auto ahead = m_sent.begin(); ahead != owner; ++ahead) {
        if (ahead->released)
            ahead->over = true;
    }
    if (owner->interest == Interest::Wanted || owner->interest == Interest::GivenUp) {
        result.query = owner->id;
        result.ended = end;
    }
    if (end) {
        owner->over = true;
        releaseIfDue(channel, nowMs, &result.posts);
    }
    sendHeld(nowMs, &result.posts);
    forgetFinished();
    return result;
}

RecorderSearchSession::Posts RecorderSearchSession::cancel(const QList<QueryId> &queries, qint64 nowMs)
{
    return stopWaiting(queries, Interest::Abandoned, nowMs);
}

RecorderSearchSession::Posts RecorderSearchSession::giveUp(const QList<QueryId> &queries, qint64 nowMs)
{
    return stopWaiting(queries, Interest::GivenUp, nowMs);
}

RecorderSearchSession::Posts RecorderSearchSession::stopWaiting(const QList<QueryId> &queries, Interest interest,
                                                                qint64 nowMs)
{
    Posts posts;
    QList<int> channels;
    for (QueryId id : queries) {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [id](const Query &query) { return query.id == id; }),
                     m_held.end());
        const auto query =
            std::find_if(m_sent.begin(), m_sent.end(), [id](const Query &sent) { return sent.id == id; });
        if (query == m_sent.end() || query->over || query->interest != Interest::Wanted)
            continue;
        query->interest = interest;
        // Its release covers the channel's older queries: replaced ones still
        // answering are given up with it.
        for (auto older = m_sent.begin(); older != query; ++older) {
            if (older->channel == query->channel && older->interest == Interest::Replaced && !older->over)
                older->interest = Interest::Abandoned;
        }
        if (!channels.contains(query->channel))
            channels.append(query->channel);
    }
    for (int channel : channels)
        releaseIfDue(channel, nowMs, &posts);
    sendHeld(nowMs, &posts);
    forgetFinished();
    return posts;
}

void RecorderSearchSession::replaceAll()
{
    m_held.clear();
    for (Query &query : m_sent) {
        if (query.interest == Interest::Wanted)
            query.interest = Interest::Replaced;
        else if (query.interest == Interest::GivenUp)
            query.interest = Interest::Abandoned;
    }
}

void RecorderSearchSession::dropSession(qint64 nowMs)
{
    m_held.clear();
    for (Query &query : m_sent) {
        query.released = true;
        query.interest = Interest::Abandoned;
    }
    m_lastHeardMs = std::max(m_lastHeardMs, nowMs);
    forgetFinished();
}

RecorderSearchSession::Posts RecorderSearchSession::advance(qint64 nowMs)
{
    Posts posts;
    settleQuiet(nowMs);
    QList<int> overdue;
    for (Query &query : m_sent) {
        if (query.interest == Interest::Replaced && !query.over && !query.released
            && nowMs - query.sentAtMs >= m_replacedGiveUpMs) {
            query.interest = Interest::Abandoned;
            if (!overdue.contains(query.channel))
                overdue.append(query.channel);
        }
    }
    for (int channel : overdue)
        releaseIfDue(channel, nowMs, &posts);
    sendHeld(nowMs, &posts);
    forgetFinished();
    return posts;
}

bool RecorderSearchSession::releaseFromElsewhere(int channel, qint64 nowMs)
{
    const bool searched = std::any_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
        return query.channel == channel && query.interest == Interest::Wanted && !query.over && !query.released;
    });
    if (searched)
        return false;
    release(channel, nowMs);
    forgetFinished();
    return true;
}

bool RecorderSearchSession::isHeld(QueryId query) const
{
    return std::any_of(m_held.begin(), m_held.end(), [query](const Query &held) { return held.id == query; });
}

bool RecorderSearchSession::isSent(QueryId query) const
{
    return findSent(query) != nullptr;
}

bool RecorderSearchSession::isAnswering(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent && sent->interest == Interest::Wanted && !sent->over;
}

qint64 RecorderSearchSession::sentAtMs(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent ? sent->sentAtMs : -1;
}

bool RecorderSearchSession::hasHeldQueries() const
{
    return !m_held.empty();
}

bool RecorderSearchSession::isIdle() const
{
    return m_held.empty() && m_sent.empty();
}

RecorderSearchSession::Query *RecorderSearchSession::findSent(QueryId query)
{
    const auto found = std::find_if(m_sent.begin(), m_sent.end(), [query](const Query &sent) { return sent.id == query; });
    return found == m_sent.end() ? nullptr : &*found;
}

const RecorderSearchSession::Query *RecorderSearchSession::findSent(QueryId query) const
{
    const auto found = std::find_if(m_sent.begin(), m_sent.end(), [query](const Query &sent) { return sent.id == query; });
    return found == m_sent.end() ? nullptr : &*found;
}

bool RecorderSearchSession::channelHeld(int channel) const
{
    return std::any_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
        return query.channel == channel && query.released && !query.over;
    });
}

void RecorderSearchSession::releaseIfDue(int channel, qint64 nowMs, Posts *posts)
{
    bool unreleased = false;
    for (const Query &query : m_sent) {
        if (query.channel != channel || query.released)
            continue;
        // Wanted, or replaced and still answering: its end comes, and releases then.
        if (!query.over && (query.interest == Interest::Wanted || query.interest == Interest::Replaced))
            return;
        unreleased = true;
    }
    if (!unreleased)
        return;
    release(channel, nowMs);
    if (!posts->releases.contains(channel))
        posts->releases.append(channel);
}

void RecorderSearchSession::release(int channel, qint64 nowMs)
{
    for (Query &query : m_sent) {
        if (query.channel == channel)
            query.released = true;
    }
    // A recorder that honours the release falls silent from here.
    m_lastHeardMs = std::max(m_lastHeardMs, nowMs);
}

void RecorderSearchSession::settleQuiet(qint64 nowMs)
{
    if (nowMs - m_lastHeardMs < kQuietMs)
        return;
    for (Query &query : m_sent) {
        if (query.over)
            continue;
        if (!query.released)
            break;
        query.over = true;
    }
}

void RecorderSearchSession::sendHeld(qint64 nowMs, Posts *posts)
{
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (channelHeld(held->channel)) {
            ++held;
            continue;
        }
        Query query = *held;
        query.sentAtMs = nowMs;
        m_sent.push_back(query);
        posts->searches.append(query.id);
        held = m_held.erase(held);
    }
}

void RecorderSearchSession::forgetFinished()
{
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(),
                                [](const Query &query) { return query.over && query.released; }),
                 m_sent.end());
}
