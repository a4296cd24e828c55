/*
 * Keeps the set of histories that could explain what a channel's client has sent and received so
 * far. Each event rewrites the set: histories are changed or branched, pass through add(), which
 * drops duplicates, and are sorted by ordered(). received() is where they branch or die out, and
 * bound() then limits their number. In a history, cursor is an index into m_live and owes runs
 * parallel to m_strays, so queues and histories must change together. verdict() and certain()
 * compare what the remaining histories say of one query.
 */
#include "search_histories_fixture.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace SearchSequences {

namespace {

// Beyond this many histories of a channel, those that differ only in records are merged.
constexpr size_t kHistoriesKept = 48;

// Both ends count: 10 to 20 meets 20 to 30, while 10 to 19 does not.
bool spansMeet(const Span &one, const Span &other)
{
    return one.from <= other.to && other.from <= one.to;
}

// As the recorder lists a record for a span: it covers one of its seconds (its end second not recorded).
bool recordMeets(const RecordKey &record, const Span &span)
{
    // A record 10 to 20 covers seconds 10 to 19, so it meets a span from 19 but not one from 20.
    // One of no length, 10 to 10, still covers second 10.
    const qint64 last = record.second > record.first ? record.second - 1 : record.first;
    return record.first <= span.to && last >= span.from;
}

// Within the span as a recorder that cuts records lists it: from its first second to its last.
bool recordWithin(const RecordKey &record, const Span &span)
{
    return span.from <= record.first && record.second <= span.to;
}

// The target must be sorted already and stays so; the batch may come in any order. A record in
// both is kept once, so a batch carried again adds nothing.
void addAll(std::vector<RecordKey> &to, const std::vector<RecordKey> &records)
{
    if (records.empty())
        return;
    std::vector<RecordKey> sorted = records;
    std::sort(sorted.begin(), sorted.end());
    std::vector<RecordKey> merged;
    merged.reserve(to.size() + sorted.size());
    std::set_union(to.begin(), to.end(), sorted.begin(), sorted.end(), std::back_inserter(merged));
    to.swap(merged);
}

} // namespace

// Starts with both ways of listing records open; a batch that cannot come from a cutting recorder
// drops that history in received().
ChannelHistories::ChannelHistories()
{
    History cutting;
    cutting.cuts = true;
    m_histories = {History(), cutting};
}

bool ChannelHistories::View::doubtful() const
{
    // The binary search relies on given being sorted, which addAll() and the intersections in
    // bound() preserve.
    return std::any_of(maybe.begin(), maybe.end(), [this](const RecordKey &record) {
        return !std::binary_search(given.begin(), given.end(), record);
    });
}

ChannelHistories::View *ChannelHistories::History::view(QueryId id)
{
    for (auto &entry : views) {
        if (entry.first == id)
            return &entry.second;
    }
    return nullptr;
}

const ChannelHistories::View *ChannelHistories::History::view(QueryId id) const
{
    for (const auto &entry : views) {
        if (entry.first == id)
            return &entry.second;
    }
    return nullptr;
}

std::vector<ChannelHistories::History> ChannelHistories::ordered(Gathered &&gathered)
{
    std::vector<History> histories = std::move(gathered.histories);
    std::sort(histories.begin(), histories.end());
    return histories;
}

void ChannelHistories::add(Gathered &into, History history)
{
    size_t digest = qHash(history.cuts) ^ (qHash(quint64(history.cursor)) << 1);
    const auto mix = [&digest](quint64 value) { digest = digest * 1000003u ^ qHash(value); };
    for (bool owes : history.owes)
        mix(owes ? 1 : 2);
    for (const auto &entry : history.views) {
        mix(entry.first);
        mix(quint64(entry.second.passed) | quint64(entry.second.unsure) << 1);
        for (const auto *records : {&entry.second.given, &entry.second.maybe}) {
            mix(records->size());
            for (const RecordKey &record : *records)
                mix(quint64(record.first) * 31u + quint64(record.second));
        }
    }
    // Set before the comparison below, as operator== compares digests too.
    history.digest = digest;
    // Index 0 sorts first among equal digests, so the loop sees each history with this digest; a
    // mere collision fails the full comparison. With (5,0), (7,1), (7,3), (9,2) and digest 7, it
    // starts at (7,1), stops at (9,2) and inserts (7,4) there, which keeps the order.
    auto alike = std::lower_bound(into.byDigest.begin(), into.byDigest.end(), std::make_pair(digest, size_t(0)));
    for (; alike != into.byDigest.end() && alike->first == digest; ++alike) {
        if (into.histories[alike->second] == history)
            return;
    }
    into.byDigest.insert(alike, {digest, into.histories.size()});
    into.histories.push_back(std::move(history));
}

void ChannelHistories::sent(QueryId id, const Span &span, int kind, bool watched, bool marker)
{
    // leastCursor() is taken before the push: when every history is past the whole queue, it is
    // the index this query is about to get.
    m_live.push_back({id, span, kind, marker, false, leastCursor()});
    if (!watched)
        return;
    // A copy, so it outlives m_live when the connection ends. A later release marks the entry in
    // m_live, not this one.
    m_watched.push_back(m_live.back());
    Gathered next;
    for (History &history : m_histories) {
        // Appended in every history alike, so the views have the same ids at the same places;
        // bound() pairs them by index.
        history.views.emplace_back(id, View());
        add(next, std::move(history));
    }
    m_histories = ordered(std::move(next));
}

void ChannelHistories::unwatch(QueryId id)
{
    if (!watches(id))
        return;
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [id](const Query &query) { return query.id == id; }),
                    m_watched.end());
    // Histories that differed just in this view become equal here, so the set can shrink.
    Gathered next;
    for (History &history : m_histories) {
        history.views.erase(std::remove_if(history.views.begin(), history.views.end(),
                                           [id](const auto &entry) { return entry.first == id; }),
                            history.views.end());
        add(next, std::move(history));
    }
    m_histories = ordered(std::move(next));
}

void ChannelHistories::released()
{
    // Strays are left alone, and queries sent later start unreleased.
    for (Query &query : m_live)
        query.released = true;
}

void ChannelHistories::connectionEnded()
{
    Gathered next;
    for (History &history : m_histories) {
        // What lies before the cursor was passed and owes nothing: three live queries with the
        // cursor at 1 add false, true, true. m_live joins m_strays below in the same order, so the
        // indexes match.
        for (size_t at = 0; at < m_live.size(); ++at)
            history.owes.push_back(at >= history.cursor);
        // The live queue is empty from here on, so every history stands at its start.
        history.cursor = 0;
        add(next, std::move(history));
    }
    m_histories = ordered(std::move(next));
    m_strays.insert(m_strays.end(), m_live.begin(), m_live.end());
    m_live.clear();
}

// Each history is replaced by one successor for every way it can explain the piece, and by none if
// it cannot, so the set may end up empty. With three live queries and the cursor at 0, an end
// gives successors at 1, 2 and 3.
void ChannelHistories::received(const std::vector<RecordKey> &records, bool end)
{
    Gathered next;
    for (const History &history : m_histories) {
        // The query at the cursor, or a later one: those between were passed
        // unseen (an end lost, or a release honoured).
        for (size_t at = history.cursor; at < m_live.size(); ++at) {
            const Query &query = m_live.at(at);
            // An end names no records, so it fits any query from the cursor on; a batch must suit
            // the span.
            if (!end && !mayList(history, records, query.span))
                continue;
            History after = history;
            // Passed unseen: its end lost (it came whole), or a release
            // honoured (whole or not, none can tell).
            for (size_t passed = history.cursor; passed < at; ++passed) {
                if (View *view = after.view(m_live.at(passed).id)) {
                    view->passed = true;
                    // Once unsure, a view stays so, and verdict() can no longer call the query
                    // whole.
                    view->unsure = view->unsure || m_live.at(passed).released;
                }
            }
            if (end) {
                if (View *view = after.view(query.id))
                    view->passed = true;
                after.cursor = at + 1;
            } else {
                // Stays on the query, as more batches or its end may follow.
                after.cursor = at;
                carry(after, records, query);
            }
            add(next, std::move(after));
        }
        // A stray piece of an ended connection's query.
        for (size_t stray = 0; stray < m_strays.size(); ++stray) {
            // A stray whose end has come sends nothing more.
            if (!history.owes.at(stray) || (!end && !mayList(history, records, m_strays.at(stray).span)))
                continue;
            // The live cursor does not move. A stray end settles the debt but does not mark the
            // query's view as passed.
            History after = history;
            if (end)
                after.owes[stray] = false;
            else
                carry(after, records, m_strays.at(stray));
            add(next, std::move(after));
        }
    }
    m_histories = ordered(std::move(next));
    bound();
}

bool ChannelHistories::watches(QueryId id) const
{
    return std::any_of(m_watched.begin(), m_watched.end(), [id](const Query &query) { return query.id == id; });
}

void ChannelHistories::unwatchWhere(const std::function<bool(QueryId)> &gone)
{
    // Collected first, because unwatch() erases from m_watched.
    std::vector<QueryId> ids;
    for (const Query &query : m_watched) {
        if (gone(query.id))
            ids.push_back(query.id);
    }
    for (QueryId id : ids)
        unwatch(id);
}

// Whole needs every history past the query with equal, sure records and no open maybe. With no
// history left, or none past it, the answer is Unanswered.
ChannelHistories::Verdict ChannelHistories::verdict(QueryId id) const
{
    bool anyPassed = false;
    bool allPassed = true;
    bool same = true;
    const View *first = nullptr;
    for (const History &history : m_histories) {
        const View *view = history.view(id);
        if (!view)
            return Verdict::Unanswered;
        anyPassed = anyPassed || view->passed;
        allPassed = allPassed && view->passed;
        same = same && !view->unsure && !view->doubtful() && (!first || first->given == view->given);
        // Holds the view of the history before, not the very first one: comparing neighbours is
        // enough, since equality carries along the chain.
        first = view;
    }
    if (!anyPassed)
        return Verdict::Unanswered;
    return allPassed && same ? Verdict::Whole : Verdict::Split;
}

// Intersects the given records of all histories, including those not yet past the query, so
// records can be certain before the verdict is Whole. Maybe records do not count.
std::vector<RecordKey> ChannelHistories::certain(QueryId id) const
{
    std::vector<RecordKey> common;
    bool firstOne = true;
    for (const History &history : m_histories) {
        const View *view = history.view(id);
        if (!view)
            return {};
        if (firstOne) {
            common = view->given;
            firstOne = false;
            continue;
        }
        std::vector<RecordKey> both;
        std::set_intersection(common.begin(), common.end(), view->given.begin(), view->given.end(),
                              std::back_inserter(both));
        common.swap(both);
    }
    return common;
}

bool ChannelHistories::markerCouldTell(QueryId id, qint64 start) const
{
    // Looked up in the live queue alone: a query of an ended connection cannot be told by a
    // marker.
    const auto query = std::find_if(m_live.begin(), m_live.end(), [id](const Query &sent) { return sent.id == id; });
    if (query == m_live.end())
        return false;
    const Span probe{start, start + 1};
    if (spansMeet(query->span, probe))
        return false;
    // From the least cursor on, some history still expects an answer; if its span met the probe,
    // the marker's record could be taken for that answer.
    for (size_t at = leastCursor(); at < m_live.size(); ++at) {
        if (spansMeet(m_live.at(at).span, probe))
            return false;
    }
    for (size_t stray = 0; stray < m_strays.size(); ++stray) {
        const bool owed = std::any_of(m_histories.begin(), m_histories.end(),
                                      [stray](const History &history) { return history.owes.at(stray); });
        if (owed && spansMeet(m_strays.at(stray).span, probe))
            return false;
    }
    // Indexes in m_live hold until the connection ends, so behind still points to the place noted
    // when the query was sent.
    for (size_t at = query->behind; at < m_live.size(); ++at) {
        if (m_live.at(at).marker)
            return false;
    }
    // Asked now, its answer would come behind every query sent: would the
    // histories then agree?
    ChannelHistories asked = *this;
    // Tried on a copy, so the real histories are untouched. The marker goes out unwatched and
    // therefore adds no view.
    asked.sent(0, probe, 0, false, true);
    // This record meets the probe and lies within it, so histories of both listings accept it. No
    // span still awaited meets it, so it moves each history on to the marker, past all queries
    // before it.
    asked.received({RecordKey(start, start + 1)}, false);
    return asked.verdict(id) == Verdict::Whole;
}

void ChannelHistories::carry(History &history, const std::vector<RecordKey> &records, const Query &carrier) const
{
    for (auto &entry : history.views) {
        const auto watched = std::find_if(m_watched.begin(), m_watched.end(),
                                          [&entry](const Query &query) { return query.id == entry.first; });
        // An answer says nothing about a query that asks another kind.
        if (watched == m_watched.end() || watched->kind != carrier.kind)
            continue;
        const Span &span = watched->span;
        // The records stand as the watched query's own when they are not cut, when it is its own
        // answer, or when both spans are equal and so cut alike.
        const bool asOwn = !history.cuts || watched->id == carrier.id
                           || (span.from == carrier.span.from && span.to == carrier.span.to);
        std::vector<RecordKey> own;
        std::vector<RecordKey> maybe;
        for (const RecordKey &record : records) {
            if (!recordMeets(record, span))
                continue;
            if (asOwn) {
                own.push_back(record);
                continue;
            }
            // Cut to the carrier's span: the watched query's answer lists it
            // so where it lies within its span and was not cut at an edge of
            // the carrier's that is not the watched query's too; where it
            // may have been cut, maybe.
            if (!recordWithin(record, span))
                continue;
            // An edge is sure if it lies inside the carrier's span or if both spans share that
            // edge. Watched 10 to 50 and carrier 20 to 40: a record 25 to 30 is given, while 20 to
            // 30 may have begun earlier and 25 to 40 may run on, so both are maybe. With a carrier
            // from 10, a record 10 to 30 would be given.
            const bool startAsIs = record.first > carrier.span.from || carrier.span.from == span.from;
            const bool endAsIs = record.second < carrier.span.to || carrier.span.to == span.to;
            (startAsIs && endAsIs ? own : maybe).push_back(record);
        }
        addAll(entry.second.given, own);
        // A maybe record is not taken out when it is given later; doubtful() then finds it in
        // given and no longer counts it.
        addAll(entry.second.maybe, maybe);
    }
}

// For span 10 to 20, a record 5 to 15 meets it but starts too early for a cutting recorder: the
// whole listing may still explain it, the cutting one may not.
bool ChannelHistories::mayList(const History &history, const std::vector<RecordKey> &records, const Span &span)
{
    return allMeet(records, span)
           && (!history.cuts || std::all_of(records.begin(), records.end(), [&span](const RecordKey &record) {
                   return recordWithin(record, span);
               }));
}

bool ChannelHistories::allMeet(const std::vector<RecordKey> &records, const Span &span)
{
    return std::all_of(records.begin(), records.end(), [&span](const RecordKey &record) { return recordMeets(record, span); });
}

size_t ChannelHistories::leastCursor() const
{
    // Without histories this is the queue's length, as if all were passed.
    size_t least = m_live.size();
    for (const History &history : m_histories)
        least = std::min(least, history.cursor);
    return least;
}

// Trades precision for size: merged views keep the records both sides give and become unsure, so a
// merge can cost a Whole verdict but cannot produce one.
void ChannelHistories::bound()
{
    if (m_histories.size() <= kHistoriesKept)
        return;
    // Merged where they agree on all but the records given.
    using Shape = std::tuple<bool, size_t, std::vector<bool>, std::vector<std::pair<QueryId, bool>>>;
    std::map<Shape, History> merged;
    for (const History &history : m_histories) {
        std::vector<std::pair<QueryId, bool>> passed;
        for (const auto &entry : history.views)
            passed.emplace_back(entry.first, entry.second.passed);
        // The key leaves out given, maybe and unsure, the parts merged below. Equal keys also mean
        // equal ids at each index of views.
        const Shape shape{history.cuts, history.cursor, history.owes, passed};
        const auto found = merged.find(shape);
        if (found == merged.end()) {
            merged.emplace(shape, history);
            continue;
        }
        for (size_t i = 0; i < history.views.size(); ++i) {
            View &into = found->second.views[i].second;
            const View &other = history.views[i].second;
            addAll(into.maybe, other.maybe);
            // The same records and nothing unsure on the other side: the view loses nothing and
            // keeps its own state.
            if (into.given == other.given && !other.unsure)
                continue;
            std::vector<RecordKey> both;
            std::set_intersection(into.given.begin(), into.given.end(), other.given.begin(), other.given.end(),
                                  std::back_inserter(both));
            // From 10 to 20 and 30 to 40 on one side and just 10 to 20 on the other, 10 to 20
            // remains.
            into.given.swap(both);
            into.unsure = true;
        }
    }
    Gathered kept;
    for (auto &entry : merged)
        add(kept, std::move(entry.second));
    m_histories = ordered(std::move(kept));
    if (m_histories.size() <= kHistoriesKept)
        return;
    // Still too many (ends that any of several strays may have owed): one
    // history a listing and place in the queue, owing every end any of them owes.
    std::map<std::pair<bool, size_t>, History> byCursor;
    // At most two histories remain for each cursor position, one per listing, so a long queue can
    // still leave more than kHistoriesKept.
    for (const History &history : m_histories) {
        const auto found = byCursor.find({history.cuts, history.cursor});
        if (found == byCursor.end()) {
            byCursor.emplace(std::make_pair(history.cuts, history.cursor), history);
            continue;
        }
        History &into = found->second;
        // A debt in either history is kept, so the merged one accepts any stray piece that either
        // would have accepted.
        for (size_t stray = 0; stray < into.owes.size(); ++stray)
            into.owes[stray] = into.owes[stray] || history.owes.at(stray);
        for (size_t i = 0; i < history.views.size(); ++i) {
            View &view = into.views[i].second;
            const View &other = history.views[i].second;
            if (view == other)
                continue;
            addAll(view.maybe, other.maybe);
            std::vector<RecordKey> both;
            std::set_intersection(view.given.begin(), view.given.end(), other.given.begin(), other.given.end(),
                                  std::back_inserter(both));
            view.given.swap(both);
            // Passed in one and not in the other becomes not passed, so the answer counts as still
            // to come.
            view.passed = view.passed && other.passed;
            view.unsure = true;
        }
    }
    Gathered fewer;
    for (auto &entry : byCursor)
        add(fewer, std::move(entry.second));
    m_histories = ordered(std::move(fewer));
}

} // namespace SearchSequences
