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
        send(query, nowMs);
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
    // The recorder answers in the order of sending: nothing more comes for
    // the queries sent before this one.
    m_passedBefore = std::max(m_passedBefore, owner->order);
    owner->heard = true;
    if (owner->interest == Interest::Wanted || owner->interest == Interest::GivenUp) {
        result.query = owner->id;
        result.ended = end;
    }
    if (end)
        owner->over = true;
    finishStep(nowMs, &result.posts);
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
    for (QueryId id : queries) {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [id](const Query &query) { return query.id == id; }),
                     m_held.end());
        Query *query = findSent(id);
        if (!query || query->interest != Interest::Wanted)
            continue;
        query->interest = interest;
        // Given up, it had its time to answer, and so had older ones.
        query->timedOut = query->timedOut || interest == Interest::GivenUp;
        // Its release covers the channel's older queries: replaced ones still
        // answering go with it.
        for (Query &older : m_sent) {
            if (older.order < query->order && older.channel == query->channel
                && older.interest == Interest::Replaced) {
                older.interest = Interest::Abandoned;
                older.timedOut = older.timedOut || interest == Interest::GivenUp;
            }
        }
    }
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

RecorderSearchSession::Posts RecorderSearchSession::replaceAll(qint64 nowMs)
{
    m_held.clear();
    for (Query &query : m_sent) {
        if (query.interest == Interest::Wanted)
            query.interest = Interest::Replaced;
        else if (query.interest == Interest::GivenUp)
            query.interest = Interest::Abandoned;
    }
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

void RecorderSearchSession::dropSession(qint64 nowMs)
{
    m_held.clear();
    for (Query &query : m_sent) {
        query.released = true;
        query.interest = Interest::Abandoned;
        // Only what was on its way still comes: a quiet second tells it is through.
        query.dropped = true;
    }
    m_lastHeardMs = std::max(m_lastHeardMs, nowMs);
    forgetFinished();
}

RecorderSearchSession::Posts RecorderSearchSession::advance(qint64 nowMs)
{
    Posts posts;
    if (nowMs - m_lastHeardMs >= kQuietMs) {
        // Quiet: the released queries at the head of the order were silenced.
        for (Query &query : m_sent) {
            if (query.over)
                continue;
            if (!query.released)
                break;
            // One the recorder had not begun to answer may still be searching:
            // a recorder that ignores the release sends it whole, however
            // late it starts, within its answer time.
            if (!query.heard && !query.dropped && !query.timedOut && !m_honoursRelease
                && nowMs - query.sentAtMs < m_replacedGiveUpMs)
                break;
            // One that was being answered fell silent: the recorder honours releases.
            if (query.heard && !query.dropped)
                m_honoursRelease = true;
            query.over = true;
        }
    }
    for (Query &query : m_sent) {
        if (query.interest == Interest::Replaced && !query.over && nowMs - query.sentAtMs >= m_replacedGiveUpMs)
            query.interest = Interest::Abandoned;
    }
    finishStep(nowMs, &posts);
    return posts;
}

bool RecorderSearchSession::releaseFromElsewhere(int channel, qint64 nowMs)
{
    const bool searched = std::any_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
        return query.channel == channel && query.interest == Interest::Wanted && !query.over;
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

bool RecorderSearchSession::isAnswering(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent && sent->interest == Interest::Wanted && !sent->over;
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

void RecorderSearchSession::send(Query query, qint64 nowMs)
{
    query.sentAtMs = nowMs;
    query.order = m_nextOrder++;
    m_sent.push_back(query);
}

bool RecorderSearchSession::channelHeld(int channel) const
{
    // Behind a released query of its channel that may still answer, or may
    // have been silenced: its answers could not be told from the new one's.
    return std::any_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
        return query.channel == channel && query.released && !query.over;
    });
}

void RecorderSearchSession::releaseIfDue(int channel, qint64 nowMs, Posts *posts)
{
    bool unreleased = false;
    bool allOver = true;
    for (const Query &query : m_sent) {
        if (query.channel != channel)
            continue;
        allOver = allOver && query.over;
        if (query.released)
            continue;
        // A wanted or replaced query's end comes, and its release then: a
        // release now would end a wanted answer on a recorder that honours it.
        if (!query.over && (query.interest == Interest::Wanted || query.interest == Interest::Replaced))
            return;
        unreleased = true;
    }
    if (!unreleased)
        return;
    // A held query of the channel goes out now: its own release covers these.
    const bool heldGoesOut = allOver && std::any_of(m_held.begin(), m_held.end(), [channel](const Query &query) {
                                 return query.channel == channel;
                             });
    if (heldGoesOut)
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

void RecorderSearchSession::finishStep(qint64 nowMs, Posts *posts)
{
    // Nothing more comes for what the recorder answered past; a wanted query
    // stays, for its caller to give up.
    for (Query &query : m_sent) {
        if (query.order < m_passedBefore && query.interest != Interest::Wanted) {
            // Answered past without the rest of its answer: the recorder
            // honoured its release (one it never began may have been lost).
            if (query.released && query.heard && !query.over && !query.dropped)
                m_honoursRelease = true;
            query.over = true;
        }
    }
    QList<int> channels;
    for (const Query &query : m_sent) {
        if (!query.released && !channels.contains(query.channel))
            channels.append(query.channel);
    }
    for (int channel : channels)
        releaseIfDue(channel, nowMs, posts);
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (channelHeld(held->channel)) {
            ++held;
            continue;
        }
        send(*held, nowMs);
        posts->searches.append(held->id);
        held = m_held.erase(held);
    }
    forgetFinished();
}

void RecorderSearchSession::forgetFinished()
{
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(),
                                [](const Query &query) { return query.over && query.released; }),
                 m_sent.end());
}
