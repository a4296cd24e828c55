#include "playback/RecorderSearchSession.h"

#include <algorithm>

void RecorderSearchSession::Posts::append(const Posts &later)
{
    for (int channel : later.releases) {
        if (!releases.contains(channel))
            releases.append(channel);
    }
    searches.append(later.searches);
    fences.insert(later.fences);
    givenUp.append(later.givenUp);
}

RecorderSearchSession::RecorderSearchSession(qint64 giveUpMs) : m_giveUpMs(giveUpMs) {}

RecorderSearchSession::QueryId RecorderSearchSession::ask(int channel, qint64 nowMs, Posts *posts)
{
    Posts due;
    giveUpOverdue(nowMs, &due);
    Query query;
    query.id = m_nextId++;
    query.channel = channel;
    // Goes out in the step below unless its channel is held.
    m_held.push_back(query);
    finishStep(nowMs, &due);
    if (posts)
        posts->append(due);
    return query.id;
}

RecorderSearchSession::Answer RecorderSearchSession::answer(int channel, bool end, qint64 nowMs)
{
    Answer result;
    const quint64 heard = m_answersHeard++;
    const auto owner = std::find_if(m_sent.begin(), m_sent.end(),
                                    [channel](const Query &query) { return query.channel == channel && !query.over; });
    if (owner == m_sent.end())
        return result;
    learnOrder(*owner, end, heard, nowMs);
    // On a recorder known to answer in the order of sending, nothing more
    // comes for the queries sent before this one.
    if (m_order == Order::Kept)
        m_passedBefore = std::max(m_passedBefore, owner->order);
    // Those sent after it wait their turn, on any recorder: none is given up
    // while the recorder is busy with one ahead of it.
    for (Query &query : m_sent) {
        if (!query.over && query.order >= owner->order) {
            query.waitingSinceMs = nowMs;
            query.timedOut = false;
        }
    }
    // A given-up query's late answer is still shown.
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
    for (QueryId id : queries) {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [id](const Query &query) { return query.id == id; }),
                     m_held.end());
        Query *query = findSent(id);
        if (!query || query->interest != Interest::Wanted)
            continue;
        query->interest = Interest::Abandoned;
        // Its release covers the channel's older queries: replaced ones still
        // answering go with it.
        for (Query &older : m_sent) {
            if (older.order < query->order && older.channel == query->channel
                && older.interest == Interest::Replaced)
                older.interest = Interest::Abandoned;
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

void RecorderSearchSession::dropSession()
{
    // Its answers came before the news of its loss: nothing more comes. The
    // next connection shows its order anew.
    m_held.clear();
    m_sent.clear();
    m_order = Order::Unknown;
    m_orderProofs = 0;
    m_answeredUpTo.clear();
    m_passedBefore = 0;
}

RecorderSearchSession::Posts RecorderSearchSession::advance(qint64 nowMs)
{
    Posts posts;
    giveUpOverdue(nowMs, &posts);
    finishStep(nowMs, &posts);
    return posts;
}

void RecorderSearchSession::learnOrder(Query &owner, bool end, quint64 heard, qint64 nowMs)
{
    // An answer of a query sent before one of another channel that was
    // answered already: the recorder mixes its channels' answers.
    for (auto answered = m_answeredUpTo.cbegin(); answered != m_answeredUpTo.cend(); ++answered) {
        if (answered.key() != owner.channel && answered.value() > owner.order)
            m_order = Order::Mixed;
    }
    quint64 &answeredUpTo = m_answeredUpTo[owner.channel];
    answeredUpTo = std::max(answeredUpTo, owner.order);
    const bool first = owner.answers == 0;
    if (first) {
        owner.firstHeard = heard;
        owner.firstAnswerMs = nowMs;
    }
    ++owner.answers;
    if (first && owner.waitedThroughAnother && m_order == Order::Unknown && ++m_orderProofs >= kOrderProofs)
        m_order = Order::Kept;
    // The next query of another channel asked with this one (nothing heard
    // in between, and no later than this answer took) and still unanswered
    // waited through every batch of this one. Its first answer, when it
    // comes, shows the recorder kept the order. Asked later, or beside a
    // short answer, it may only have been slower to begin. One whole answer
    // proves one wait: the queries behind the next one prove nothing until
    // the next one's own whole answer, or several slow starts would count
    // as several proofs.
    if (!end || owner.answers < kOrderProofBatches + 1)
        return;
    const qint64 answerTookMs = nowMs - owner.firstAnswerMs;
    for (Query &later : m_sent) {
        const qint64 askedAfterMs = later.sentAtMs - owner.sentAtMs;
        if (later.channel != owner.channel && later.order > owner.order && later.answers == 0
            && later.sentAfterHeard == owner.sentAfterHeard && (askedAfterMs == 0 || askedAfterMs < answerTookMs)) {
            later.waitedThroughAnother = true;
            return;
        }
    }
}

void RecorderSearchSession::giveUpOverdue(qint64 nowMs, Posts *posts)
{
    for (Query &query : m_sent) {
        if (query.over || query.timedOut || nowMs - query.waitingSinceMs < m_giveUpMs)
            continue;
        // Nothing proves it over: a late answer still goes to it, and the
        // next query of its channel goes behind a fence where one can go.
        query.timedOut = true;
        stopWaitingFor(query, posts);
    }
}

bool RecorderSearchSession::mayReleaseFromElsewhere(int channel) const
{
    // A replaced query is answered to its end too: a release now would cut it off with no end.
    return std::none_of(m_sent.begin(), m_sent.end(), [this, channel](const Query &query) {
        return query.channel == channel && !query.over && toBeAnsweredWhole(query);
    });
}

void RecorderSearchSession::releasedFromElsewhere(int channel)
{
    release(channel);
    forgetFinished();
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
    // A query that went unanswered its give-up time waits for nothing more.
    return m_held.empty() && std::all_of(m_sent.begin(), m_sent.end(), [](const Query &query) {
               return query.released && query.timedOut;
           });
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
    query.waitingSinceMs = nowMs;
    query.sentAtMs = nowMs;
    query.sentAfterHeard = m_answersHeard;
    query.order = m_nextOrder++;
    m_sent.push_back(query);
}

bool RecorderSearchSession::channelHeld(int channel) const
{
    // A fence that went unanswered its give-up time tells nothing.
    quint64 lastFence = 0;
    for (const Query &query : m_sent) {
        if (query.interest == Interest::Fence && !query.over && !query.timedOut)
            lastFence = std::max(lastFence, query.order);
    }
    return std::any_of(m_sent.begin(), m_sent.end(), [channel, lastFence](const Query &query) {
        return query.channel == channel && query.released && !query.over && query.order > lastFence;
    });
}

int RecorderSearchSession::fenceChannel(int heldChannel) const
{
    // A fence proves something only where the recorder keeps the order of its channels.
    if (m_order != Order::Kept)
        return 0;
    // Rather a channel with nothing under way: nothing ahead delays the fence's end.
    int inUse = 0;
    for (auto channel = m_channels.crbegin(); channel != m_channels.crend(); ++channel) {
        if (*channel == heldChannel || channelHeld(*channel))
            continue;
        const bool idle = std::none_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
            return query.channel == *channel && !query.over;
        });
        if (idle)
            return *channel;
        if (inUse == 0)
            inUse = *channel;
    }
    return inUse;
}

bool RecorderSearchSession::toBeAnsweredWhole(const Query &query) const
{
    return !query.timedOut
           && (query.interest == Interest::Wanted || query.interest == Interest::Replaced
               || query.interest == Interest::Fence);
}

void RecorderSearchSession::finish(Query &query, Posts *posts)
{
    query.over = true;
    stopWaitingFor(query, posts);
}

void RecorderSearchSession::stopWaitingFor(Query &query, Posts *posts)
{
    if (query.interest == Interest::Replaced) {
        query.interest = Interest::Abandoned;
    } else if (query.interest == Interest::Wanted) {
        query.interest = Interest::GivenUp;
        posts->givenUp.append(query.id);
    }
}

bool RecorderSearchSession::heldOnlyByTimedOut(int channel) const
{
    return std::all_of(m_sent.begin(), m_sent.end(), [channel](const Query &query) {
        return query.channel != channel || !query.released || query.over || query.timedOut;
    });
}

void RecorderSearchSession::releaseIfDue(int channel, Posts *posts)
{
    bool unreleased = false;
    bool allOver = true;
    for (const Query &query : m_sent) {
        if (query.channel != channel)
            continue;
        allOver = allOver && query.over;
        if (query.released)
            continue;
        // Its end comes, and its release then: a release now would cut it
        // short on a recorder that honours it.
        if (!query.over && toBeAnsweredWhole(query))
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
    release(channel);
    if (!posts->releases.contains(channel))
        posts->releases.append(channel);
}

void RecorderSearchSession::release(int channel)
{
    for (Query &query : m_sent) {
        if (query.channel == channel)
            query.released = true;
    }
}

void RecorderSearchSession::finishStep(qint64 nowMs, Posts *posts)
{
    // A wanted query is over only by its own end or its give-up.
    for (Query &query : m_sent) {
        if (!query.over && query.order < m_passedBefore && query.interest != Interest::Wanted)
            finish(query, posts);
    }
    QList<int> channels;
    for (const Query &query : m_sent) {
        if (!query.released && !channels.contains(query.channel))
            channels.append(query.channel);
    }
    for (int channel : channels)
        releaseIfDue(channel, posts);
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (channelHeld(held->channel)) {
            const int fence = fenceChannel(held->channel);
            if (fence == 0 && !heldOnlyByTimedOut(held->channel)) {
                ++held;
                continue;
            }
            if (fence == 0) {
                // No channel to fence on: those that had their time are taken as dropped.
                for (Query &query : m_sent) {
                    if (query.channel == held->channel && query.released)
                        query.over = true;
                }
                send(*held, nowMs);
                posts->searches.append(held->id);
                held = m_held.erase(held);
                continue;
            }
            Query query;
            query.id = m_nextId++;
            query.channel = fence;
            query.interest = Interest::Fence;
            send(query, nowMs);
            posts->searches.append(query.id);
            posts->fences.insert(query.id, fence);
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

RecorderSearchSession::Posts RecorderSearchSession::dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs)
{
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(),
                                [&sentOnIt](const Query &query) { return sentOnIt.contains(query.id); }),
                 m_sent.end());
    // What the recorder showed of its order, it showed on the old connection.
    m_order = Order::Unknown;
    m_orderProofs = 0;
    m_answeredUpTo.clear();
    m_passedBefore = 0;
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}
