#include "playback/RecorderSearchSession.h"

#include <algorithm>
#include <limits>
#include <vector>

void RecorderSearchSession::Posts::append(const Posts &later)
{
    for (int channel : later.releases) {
        if (!releases.contains(channel))
            releases.append(channel);
    }
    searches.append(later.searches);
    markers.append(later.markers);
    givenUp.append(later.givenUp);
    givenUpEndTaken.append(later.givenUpEndTaken);
}

RecorderSearchSession::RecorderSearchSession(qint64 giveUpMs) : m_giveUpMs(giveUpMs) {}

RecorderSearchSession::QueryId RecorderSearchSession::ask(int channel, const SearchSpan &span, qint64 nowMs,
                                                          Posts *posts, int kind)
{
    Posts due;
    giveUpOverdue(nowMs, &due);
    Query query;
    query.id = m_nextId++;
    query.channel = channel;
    query.span = span;
    query.kind = kind;
    // Goes out in the step below unless it must wait.
    m_held.push_back(query);
    finishStep(nowMs, &due);
    if (posts)
        posts->append(due);
    return query.id;
}

RecorderSearchSession::Answer RecorderSearchSession::answer(int channel, const RecordAttribute *records, int count,
                                                            qint64 nowMs)
{
    const bool end = count <= 0;
    // Whichever answer lists a record owed, the one that owes it may end now.
    for (Query &query : m_sent) {
        if (query.channel != channel || query.owed.empty() || !records)
            continue;
        for (int i = 0; i < count; ++i)
            query.owed.erase(std::remove(query.owed.begin(), query.owed.end(), hashOf(records[i])), query.owed.end());
    }
    Answer result;
    if (!end && records) {
        // The first batch with a record only a marker can list is its
        // answer: the recorder is past every query ahead of it.
        Query *reached = nullptr;
        for (Query *marker = pendingMarker(channel); marker; marker = pendingMarker(channel, marker->order)) {
            if (std::any_of(records, records + count,
                            [this, marker](const RecordAttribute &record) { return provesMarker(*marker, record); }))
                reached = marker;
        }
        if (reached)
            markerReached(*reached, &result.posts);
    }
    if (!end) {
        // A late answer of an ended connection comes in no order with this
        // one's: a batch that may be its proves nothing of this order.
        const std::vector<int> endedKinds = endedKindsFor(channel, records, count, nowMs);
        if (!endedKinds.empty())
            return batchOfEndedOrNot(channel, records, count, endedKinds, nowMs, result.posts);
    }
    if (!end && records)
        passBefore(channel, records, count, &result.posts);
    const auto owner = std::find_if(m_sent.begin(), m_sent.end(),
                                    [channel](const Query &query) { return query.channel == channel && !query.over; });
    if (owner == m_sent.end()) {
        if (end) {
            // No query of this connection is left to end: the end is an ended
            // one's. Which one's can't be told, so an answer of another
            // still unfinished may still be under way.
            endOldestEnded(channel);
        }
        finishStep(nowMs, &result.posts);
        return result;
    }
    // Beside an ended connection's unfinished query, an end may be its.
    const bool endMaybeEnded = end && hasUnfinishedEnded(channel);
    const bool wholeEither = endMaybeEnded && wholeWhoeverEnded(*owner);
    // Those of its channel sent after it wait their turn: none is given up
    // while the recorder is busy with one ahead of it. Nothing is promised
    // between channels: another channel's answer says nothing of this one.
    for (Query &query : m_sent) {
        if (query.channel == channel && !query.over && query.order >= owner->order) {
            query.waitingSinceMs = nowMs;
            query.timedOut = false;
        }
    }
    // A given-up query's late answer is still shown.
    if (owner->interest == Interest::Wanted || owner->interest == Interest::GivenUp) {
        result.query = owner->id;
        result.ended = end;
    }
    // The batch may be that of any query of the channel from its owner on.
    if (!end) {
        owner->answerBegun = true;
        for (Query &query : m_sent) {
            if (query.channel == channel && !query.over && query.order >= owner->order)
                query.answered = true;
        }
    }
    if (!end && !records) {
        // Records that could not be kept: the window of whichever query they
        // belong to lacks them.
        for (Query &query : m_sent) {
            if (query.channel == channel && !query.over && query.order >= owner->order) {
                query.untold = true;
                query.endSinceUntold = false;
            }
        }
    }
    if (!end && records) {
        if (std::any_of(records, records + count,
                        [&owner](const RecordAttribute &record) { return owner->span.meets(record); })) {
            // The end taken before was the older query's: what came before it was the older one's too.
            owner->endMaybeTaken = false;
            settleUntold(*owner);
        }
        // The recorder may be past this query already (it honoured a
        // release, or its end was lost): the batch may be that of any query
        // of the channel from here on whose span all its records meet (behind
        // a marker still to answer too, should its answer never come), but
        // none behind that marker keeps it.
        const quint64 limit = candidateLimit(*owner);
        std::vector<int> kinds;
        for (const Query &query : m_sent) {
            if (query.channel == channel && !query.over && query.order >= owner->order
                && mayBeOf(query.span, records, count))
                kinds.push_back(query.kind);
        }
        result.mayBeLater = std::any_of(m_sent.begin(), m_sent.end(), [channel, &owner, limit, records, count](const Query &later) {
            return later.channel == channel && !later.over && later.order > owner->order && later.order < limit
                   && mayBeOf(later.span, records, count);
        });
        const bool ofOwnersKind =
            std::all_of(kinds.begin(), kinds.end(), [&owner](int kind) { return kind == owner->kind; });
        for (int i = 0; ofOwnersKind && i < count && owner->taken.size() < kTakenKept; ++i) {
            const qint64 last = records[i].endTime() > records[i].startTime() ? records[i].endTime() - 1
                                                                               : records[i].startTime();
            owner->taken.push_back({hashOf(records[i]), SearchSpan{records[i].startTime(), last}});
            remember(channel, {owner->taken.back().hash, owner->taken.back().covers, owner->kind});
        }
        // A later shown query keeps the records that meet its span when
        // whichever query the batch is of asks its types: they are its own.
        for (Query &later : m_sent) {
            if (later.channel != channel || later.over || later.order <= owner->order
                || (later.interest != Interest::Wanted && later.interest != Interest::GivenUp)
                || !std::any_of(records, records + count,
                                [&later](const RecordAttribute &record) { return later.span.meets(record); }))
                continue;
            if (later.order >= limit) {
                // Behind a marker still to answer the batch is kept by none;
                // should the marker never answer, it may have been this one's.
                if (mayBeOf(later.span, records, count)) {
                    later.untold = true;
                    later.endSinceUntold = false;
                }
                // Records of its span it did not keep: should the marker be
                // passed unanswered, no earlier end tells it whole.
                later.behindAnAnswer = true;
                continue;
            }
            keepOrMiss(later, records, count, kinds, &result);
        }
    }
    if (end) {
        // An end after one taken for an older query's: that one was the older's.
        settleUntold(*owner);
        result.untold = result.query != 0 && (owner->untold || (endMaybeEnded && !wholeEither));
        // It may have been a later one's: the recorder may have dropped this
        // one (a release it honoured) or lost its end. None behind a marker
        // is told whole by it: the marker's answer comes first.
        const quint64 limit = candidateLimit(*owner);
        for (Query &later : m_sent) {
            if (later.channel != channel || later.over || later.order <= owner->order)
                continue;
            if (later.order < limit && !later.toldWhole && endHoldsFor(*owner, later) && endedHold(later)) {
                later.toldWhole = true;
                result.wholeAlso.append(later.id);
            }
            // Its own answer lists the records it owes before its end: this
            // end is not its own.
            if (later.owed.empty())
                later.endMaybeTaken = true;
            later.endSinceUntold = later.untold;
        }
        // Whoever's end it was, the answer after it begins with the next
        // batch. Not so an ended connection's: its answers come in no order
        // with this one's, so one it had begun may still be under way.
        const bool ownerAnswered = owner->answered;
        for (Query &query : m_sent) {
            if (query.channel == channel)
                query.answered = false;
        }
        for (Query &ended : m_ended) {
            if (ended.channel == channel)
                ended.waitingSinceMs = nowMs;
        }
        // A marker that ends unseen (nothing recorded there) is told like
        // any query: an end after it is the next one's, else it waits.
        owner->over = true;
        if (endMaybeEnded) {
            // The end may have been the ended query's: the owner's own rest
            // may still come, told from later answers as an ended query's is.
            // One end is owed between the two: an end taken for either
            // finishes both.
            Query rest = *owner;
            rest.over = false;
            const auto oldest = std::find_if(m_ended.begin(), m_ended.end(), [channel](const Query &ended) {
                return ended.channel == channel && !ended.over;
            });
            rest.endGroup = oldest != m_ended.end() ? oldest->endGroup : m_nextEndGroup++;
            rest.interest = Interest::Abandoned;
            // Were the end the ended query's, the owner's begun answer goes on.
            rest.answered = ownerAnswered;
            rest.waitingSinceMs = nowMs;
            m_ended.push_back(rest);
        }
    }
    finishStep(nowMs, &result.posts);
    return result;
}

bool RecorderSearchSession::endHoldsFor(const Query &owner, const Query &later) const
{
    if (later.interest != Interest::Wanted || later.untold || later.behindAnAnswer || !later.owed.empty())
        return false;
    // Whichever of the queries from the owner up to it the end was, that
    // one's whole answer came after it went out and held all of its records.
    return std::all_of(m_sent.begin(), m_sent.end(), [&owner, &later](const Query &query) {
        return query.channel != owner.channel || query.over || query.order < owner.order
               || query.order >= later.order
               || (query.kind == later.kind && query.span.from <= later.span.from && query.span.to >= later.span.to);
    });
}

void RecorderSearchSession::settleUntold(Query &query)
{
    // The recorder went on after that end: it was the older query's, and so
    // were the records before it.
    if (query.endSinceUntold)
        query.untold = false;
    query.endSinceUntold = false;
}

void RecorderSearchSession::passBefore(int channel, const RecordAttribute *records, int count, Posts *posts)
{
    quint64 reached = 0;
    for (int i = 0; i < count; ++i) {
        for (const Query &query : m_sent) {
            if (query.channel == channel && !query.over && query.span.meets(records[i])) {
                reached = std::max(reached, query.order);
                break;
            }
        }
    }
    // A recorder lists each record once in one answer: a record that a query
    // whose end may never come took already is of an answer after it. Only
    // where its end is unsure: there a lost end would be told no other way.
    quint64 repeated = 0;
    for (const Query &query : m_sent) {
        if (query.channel != channel || query.over || query.taken.empty() || !(endUnsure(query) || query.timedOut))
            continue;
        for (int i = 0; i < count; ++i) {
            const quint64 hash = hashOf(records[i]);
            if (std::any_of(query.taken.begin(), query.taken.end(),
                            [hash](const Taken &taken) { return taken.hash == hash; })) {
                repeated = std::max(repeated, query.order);
                break;
            }
        }
    }
    for (Query &query : m_sent) {
        if (query.channel == channel && !query.over && (query.order < reached || query.order <= repeated))
            finish(query, posts);
    }
}

bool RecorderSearchSession::mayBeOf(const SearchSpan &span, const RecordAttribute *records, int count)
{
    return std::all_of(records, records + count, [&span](const RecordAttribute &record) { return span.meets(record); });
}

quint64 RecorderSearchSession::hashOf(const RecordAttribute &record)
{
    return (quint64(qHashBits(record.bytes, sizeof(record.bytes), 0x9e3779b9u)) << 32)
           | qHashBits(record.bytes, sizeof(record.bytes), 0x85ebca6bu);
}

bool RecorderSearchSession::endedHold(const Query &later) const
{
    return std::all_of(m_ended.begin(), m_ended.end(), [&later](const Query &ended) {
        return ended.channel != later.channel || ended.over
               || (ended.kind == later.kind && ended.span.from <= later.span.from && ended.span.to >= later.span.to);
    });
}

void RecorderSearchSession::endOldestEnded(int channel)
{
    std::vector<quint64> groups;
    for (const Query &ended : m_ended) {
        if (ended.channel == channel && !ended.over
            && std::find(groups.begin(), groups.end(), ended.endGroup) == groups.end())
            groups.push_back(ended.endGroup);
    }
    if (groups.empty())
        return;
    int owed = 0;
    for (quint64 group : groups) {
        const int groupOwes = m_endsOwedByGroup.take(group);
        owed += groupOwes > 0 ? groupOwes : 1;
    }
    // Several groups: the end may have been any one's, so none is taken as
    // over; together they owe one end fewer.
    const quint64 merged = groups.size() == 1 ? groups.front() : m_nextEndGroup++;
    if (--owed > 0) {
        m_endsOwedByGroup.insert(merged, owed);
        for (Query &ended : m_ended) {
            if (std::find(groups.begin(), groups.end(), ended.endGroup) != groups.end())
                ended.endGroup = merged;
        }
        return;
    }
    for (Query &ended : m_ended) {
        if (std::find(groups.begin(), groups.end(), ended.endGroup) != groups.end())
            ended.over = true;
    }
}

bool RecorderSearchSession::hasUnfinishedEnded(int channel) const
{
    return std::any_of(m_ended.begin(), m_ended.end(),
                       [channel](const Query &ended) { return ended.channel == channel && !ended.over; });
}

std::vector<int> RecorderSearchSession::endedKindsFor(int channel, const RecordAttribute *records, int count,
                                                      qint64 nowMs)
{
    std::vector<int> kinds;
    for (Query &ended : m_ended) {
        // Records that could not be kept may be anyone's.
        if (ended.channel != channel || ended.over || (records && !mayBeOf(ended.span, records, count)))
            continue;
        // Nor is a batch its answer that lists again a record it took.
        if (records && !ended.taken.empty()
            && std::any_of(records, records + count, [&ended](const RecordAttribute &record) {
                   const quint64 hash = hashOf(record);
                   return std::any_of(ended.taken.begin(), ended.taken.end(),
                                      [hash](const Taken &taken) { return taken.hash == hash; });
               }))
            continue;
        kinds.push_back(ended.kind);
        ended.answered = true;
        ended.waitingSinceMs = nowMs;
    }
    return kinds;
}

RecorderSearchSession::Answer RecorderSearchSession::batchOfEndedOrNot(int channel, const RecordAttribute *records,
                                                                       int count, const std::vector<int> &endedKinds,
                                                                       qint64 nowMs, const Posts &earlier)
{
    Answer result;
    result.posts = earlier;
    std::vector<int> kinds = endedKinds;
    const auto owner = std::find_if(m_sent.begin(), m_sent.end(),
                                    [channel](const Query &query) { return query.channel == channel && !query.over; });
    if (owner != m_sent.end()) {
        const quint64 limit = candidateLimit(*owner);
        for (Query &query : m_sent) {
            if (query.channel != channel || query.over || query.order < owner->order)
                continue;
            // It may be this one's answer: none is given up while the recorder is busy.
            query.waitingSinceMs = nowMs;
            query.timedOut = false;
            // Nothing is a later query's before the marker ahead of it
            // answered; should it never answer, it may have been.
            if (query.order >= limit && query.order > owner->order) {
                if ((!records || mayBeOf(query.span, records, count))
                    && (query.interest == Interest::Wanted || query.interest == Interest::GivenUp)) {
                    query.untold = true;
                    query.endSinceUntold = false;
                }
                if (!records || std::any_of(records, records + count,
                                            [&query](const RecordAttribute &record) { return query.span.meets(record); }))
                    query.behindAnAnswer = true;
                continue;
            }
            query.answered = true;
            if (records && mayBeOf(query.span, records, count))
                kinds.push_back(query.kind);
        }
        // Kept only where whoever's they are, they are its own: by their
        // kind and span. Else its answer can't be told whole.
        for (Query &query : m_sent) {
            if (query.channel != channel || query.over || query.order < owner->order
                || (query.order >= limit && query.order > owner->order)
                || (query.interest != Interest::Wanted && query.interest != Interest::GivenUp))
                continue;
            if (!records) {
                query.untold = true;
                query.endSinceUntold = false;
                continue;
            }
            if (!std::any_of(records, records + count,
                             [&query](const RecordAttribute &record) { return query.span.meets(record); }))
                continue;
            keepOrMiss(query, records, count, kinds, &result);
        }
    }
    finishStep(nowMs, &result.posts);
    return result;
}

void RecorderSearchSession::keepOrMiss(Query &later, const RecordAttribute *records, int count,
                                      const std::vector<int> &kinds, Answer *answer)
{
    // Whichever query the batch is of asks its types: the records are its own.
    if (!kinds.empty() && std::all_of(kinds.begin(), kinds.end(), [&later](int kind) { return kind == later.kind; })) {
        answer->alsoFor.append(later.id);
        return;
    }
    // A batch with a record outside its span is not its answer.
    if (mayBeOf(later.span, records, count)) {
        later.untold = true;
        later.endSinceUntold = false;
    }
    // Records of its span it did not keep: no earlier end tells it whole.
    later.behindAnAnswer = true;
}

bool RecorderSearchSession::wholeWhoeverEnded(const Query &owner) const
{
    // Whether the end was the ended query's or the owner's, the answer since
    // the channel's last end was a whole one of the owner's records, where
    // every unfinished ended query asks its kind over a span that holds its
    // own, and none had sent a part of that answer before the owner went
    // out.
    return owner.interest == Interest::Wanted && !owner.untold && !owner.behindAnAnswer && owner.owed.empty()
           && endedHold(owner);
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

RecorderSearchSession::Posts RecorderSearchSession::advance(qint64 nowMs)
{
    Posts posts;
    giveUpOverdue(nowMs, &posts);
    finishStep(nowMs, &posts);
    return posts;
}

void RecorderSearchSession::giveUpOverdue(qint64 nowMs, Posts *posts)
{
    // An ended connection's query may answer at any delay: only an end
    // taken for it finishes it.
    m_ended.erase(std::remove_if(m_ended.begin(), m_ended.end(), [](const Query &ended) { return ended.over; }),
                  m_ended.end());
    for (Query &query : m_sent) {
        if (query.over || query.timedOut || nowMs - query.waitingSinceMs < m_giveUpMs)
            continue;
        // Nothing proves it over: a late answer still goes to it.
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

bool RecorderSearchSession::knows(QueryId query) const
{
    return isHeld(query) || findSent(query);
}

bool RecorderSearchSession::isHeld(QueryId query) const
{
    return std::any_of(m_held.begin(), m_held.end(), [query](const Query &held) { return held.id == query; });
}

bool RecorderSearchSession::isAnswering(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent && sent->interest == Interest::Wanted && !sent->over && !sent->toldWhole;
}

bool RecorderSearchSession::isToldWhole(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent && sent->interest == Interest::Wanted && !sent->over && sent->toldWhole;
}

bool RecorderSearchSession::endUncertain(QueryId query) const
{
    const Query *sent = findSent(query);
    if (!sent || sent->interest != Interest::Wanted || sent->over || sent->toldWhole)
        return false;
    return sent->endMaybeTaken || hasUnfinishedEnded(sent->channel)
           || std::any_of(m_sent.begin(), m_sent.end(), [sent](const Query &older) {
                  return older.channel == sent->channel && older.order < sent->order && endUnsure(older) && !older.over;
              });
}

bool RecorderSearchSession::isUntold(QueryId query) const
{
    const Query *sent = findSent(query);
    return sent && sent->untold;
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
    const auto answering = [&query](const Query &older) {
        return older.channel == query.channel && !older.over && older.answered && older.span.meets(query.span);
    };
    query.behindAnAnswer = std::any_of(m_sent.begin(), m_sent.end(), answering)
                           || std::any_of(m_ended.begin(), m_ended.end(), answering);
    // Records of its kind and span that an older query of the channel took
    // are its own too: its answer lists them before its end.
    for (const Query &older : m_sent) {
        if (older.channel != query.channel || older.over || older.kind != query.kind)
            continue;
        for (const Taken &taken : older.taken) {
            if (query.span.meets(taken.covers) && query.owed.size() < kTakenKept)
                query.owed.push_back(taken.hash);
        }
    }
    query.waitingSinceMs = nowMs;
    query.order = m_nextOrder++;
    m_sent.push_back(query);
}

bool RecorderSearchSession::mustWait(int channel, const SearchSpan &span, int kind, bool *onlyGivenUp) const
{
    // Behind a query whose end is unsure, an end may be anyone's: from there
    // on, records that meet the span could be taken for another's.
    bool uncertain = false;
    bool waits = false;
    *onlyGivenUp = true;
    // The answers ahead of a marker not over are told from the later ones
    // by the marker's answer.
    quint64 markerOrder = 0;
    for (const Query &query : m_sent) {
        if (query.channel == channel && query.marker && !query.over)
            markerOrder = query.order;
    }
    for (const Query &query : m_sent) {
        if (query.channel != channel || query.over || query.order < markerOrder)
            continue;
        uncertain = uncertain || endUnsure(query);
        // One of its kind over a span that holds its own answers its records
        // too: they are told by what it took before and by the end.
        const bool sameRecords = query.kind == kind && query.span.from <= span.from && query.span.to >= span.to;
        if (uncertain && query.span.meets(span) && !sameRecords) {
            waits = true;
            *onlyGivenUp = *onlyGivenUp && query.timedOut;
        }
    }
    return waits;
}

bool RecorderSearchSession::endUnsure(const Query &query)
{
    return query.released || query.endMaybeTaken;
}

bool RecorderSearchSession::toBeAnsweredWhole(const Query &query) const
{
    return !query.timedOut && (query.interest == Interest::Wanted || query.interest == Interest::Replaced);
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
        // A window already told whole waits for nothing: only its late answer is still kept.
        if (query.toldWhole)
            return;
        posts->givenUp.append(query.id);
        if (query.endMaybeTaken || query.untold)
            posts->givenUpEndTaken.append(query.id);
    }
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
    QList<int> channels;
    for (const Query &query : m_sent) {
        if (!query.released && !channels.contains(query.channel))
            channels.append(query.channel);
    }
    for (int channel : channels)
        releaseIfDue(channel, posts);
    for (auto held = m_held.begin(); held != m_held.end();) {
        // Those that had their time stay unended: a late answer of theirs is
        // told from the new query's by its records and its end, as behind any
        // query whose end is unsure.
        bool onlyGivenUp = false;
        if (mustWait(held->channel, held->span, held->kind, &onlyGivenUp) && !onlyGivenUp
            && (!sendMarker(*held, nowMs, posts) || (mustWait(held->channel, held->span, held->kind, &onlyGivenUp) && !onlyGivenUp))) {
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

RecorderSearchSession::Posts RecorderSearchSession::dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs)
{
    // A reply may come after its connection ended: its unfinished queries,
    // begun or not, may still be answered, in no order with the next
    // connection's. Shown no more, and no release is due on it.
    for (const Query &query : m_sent) {
        if (!sentOnIt.contains(query.id) || query.over)
            continue;
        Query ended = query;
        ended.endGroup = m_nextEndGroup++;
        ended.interest = Interest::Abandoned;
        ended.waitingSinceMs = nowMs;
        m_ended.push_back(ended);
    }
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(),
                                [&sentOnIt](const Query &query) { return sentOnIt.contains(query.id); }),
                 m_sent.end());
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

void RecorderSearchSession::remember(int channel, const Known &known)
{
    std::deque<Known> &records = m_known[channel];
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&known](const Known &record) { return record.hash == known.hash; }),
                  records.end());
    records.push_back(known);
    if (records.size() > kTakenKept)
        records.pop_front();
}

bool RecorderSearchSession::meetsAnyDue(int channel, const SearchSpan &span) const
{
    const auto meets = [channel, &span](const Query &query) {
        return query.channel == channel && !query.over && query.span.meets(span);
    };
    return std::any_of(m_sent.begin(), m_sent.end(), meets) || std::any_of(m_ended.begin(), m_ended.end(), meets);
}

bool RecorderSearchSession::sendMarker(const Query &held, qint64 nowMs, Posts *posts)
{
    const int channel = held.channel;
    const Query *last = nullptr;
    for (const Query &query : m_sent) {
        if (query.channel == channel && !query.over)
            last = &query;
    }
    // One marker after the last query still due tells them all.
    if (!last || last->marker)
        return false;
    // Two seconds from its start (a recorder may take the end as open),
    // clear of every span still due and of the held one's: a record there
    // that meets none of them can only be the marker's, however the recorder
    // cuts records to the asked span.
    const auto clear = [this, channel, &held](qint64 from) {
        const SearchSpan span{from, from + 1};
        return !held.span.meets(span) && !meetsAnyDue(channel, span);
    };
    Query marker;
    marker.marker = true;
    marker.channel = channel;
    bool found = false;
    const auto known = m_known.find(channel);
    if (known != m_known.end()) {
        for (auto record = known->second.rbegin(); record != known->second.rend() && !found; ++record) {
            if (record->covers.from < std::numeric_limits<qint64>::max() - 1 && clear(record->covers.from)) {
                marker.span = SearchSpan{record->covers.from, record->covers.from + 1};
                marker.kind = record->kind;
                found = true;
            }
        }
    }
    if (!found) {
        // No record known there: a moment before every span still due, where
        // the channel most likely recorded too. Should it hold nothing, the
        // marker tells nothing and the doubt stays.
        qint64 first = held.span.from;
        int kind = held.kind;
        for (const Query &query : m_sent) {
            if (query.channel == channel && !query.over && query.span.from <= first) {
                first = query.span.from;
                kind = query.kind;
            }
        }
        for (const Query &ended : m_ended) {
            if (ended.channel == channel && !ended.over)
                first = std::min(first, ended.span.from);
        }
        if (first < std::numeric_limits<qint64>::min() + kFallbackMarkerLeadS || !clear(first - kFallbackMarkerLeadS))
            return false;
        marker.span = SearchSpan{first - kFallbackMarkerLeadS, first - kFallbackMarkerLeadS + 1};
        marker.kind = kind;
    }
    marker.id = m_nextId++;
    // Answered to its end into nothing, released then.
    marker.interest = Interest::Replaced;
    send(marker, nowMs);
    Query &sent = m_sent.back();
    sent.owed.clear();
    sent.behindAnAnswer = false;
    posts->searches.append(sent.id);
    posts->markers.append({sent.id, held.id, sent.span, sent.kind});
    return true;
}

RecorderSearchSession::Query *RecorderSearchSession::pendingMarker(int channel, quint64 after)
{
    for (Query &query : m_sent) {
        if (query.channel == channel && query.marker && !query.over && !query.markerSeen && query.order > after)
            return &query;
    }
    return nullptr;
}

bool RecorderSearchSession::provesMarker(const Query &marker, const RecordAttribute &record) const
{
    if (!marker.span.meets(record))
        return false;
    const auto apart = [&marker, &record](const Query &query) {
        return query.channel != marker.channel || query.over || query.id == marker.id || !query.span.meets(record);
    };
    return std::all_of(m_sent.begin(), m_sent.end(), apart) && std::all_of(m_ended.begin(), m_ended.end(), apart);
}

void RecorderSearchSession::markerReached(Query &marker, Posts *posts)
{
    marker.markerSeen = true;
    marker.endMaybeTaken = false;
    const bool endedUnfinished = hasUnfinishedEnded(marker.channel);
    for (Query &query : m_sent) {
        if (query.channel != marker.channel || query.over)
            continue;
        if (query.order < marker.order) {
            finish(query, posts);
            continue;
        }
        if (query.order == marker.order)
            continue;
        // What came before was of the queries ahead: their ends and records
        // were none of these.
        query.endMaybeTaken = false;
        query.behindAnAnswer = false;
        query.answered = false;
        if (!endedUnfinished) {
            query.untold = false;
            query.endSinceUntold = false;
        }
    }
}

quint64 RecorderSearchSession::candidateLimit(const Query &owner)
{
    if (owner.marker && owner.markerSeen)
        return owner.order;
    const Query *marker = pendingMarker(owner.channel, owner.order);
    return marker ? marker->order : std::numeric_limits<quint64>::max();
}
