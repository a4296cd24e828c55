#pragma once
// The histories of one recorder channel that the pieces the client received
// allow, enumerated from the recorder's promises alone, apart from the rule
// under test:
// - on one live connection the channel answers its queries in the order they
//   were sent: a query's batches (each record meeting its span), then its
//   end; an answer may begin at any delay;
// - an end may be lost: the recorder goes on with the next query unseen,
//   the one it passed answered whole; a release may be honoured: the rest
//   and the end of every query it covers never come, and what the recorder
//   passed so can't be told whole;
// - the unfinished queries of an ended connection may still send a stray
//   piece at any time, in no order, each at most one end;
// - a recorder lists the records of an answer whole, or cut to the span
//   asked (ending at its last second); the client can't tell which until a
//   record comes past the span of the query it answers.
// A history is how the recorder lists records, where it stands in the
// channel's queue, the ended queries that still owe an end, and for each
// watched query (a window shows it) the records it was given and whether the
// recorder is past it. A record is given to a watched query when its own
// answer lists it, or an answer of another query asking its kind lists it as
// the watched query's own answer would (the records of its span are its own
// whoever's answer carried them): listed whole, any record meeting its span;
// cut, one whose cut edges are the watched query's edges too. One cut where
// the watched query's answer may list it otherwise (the record may end right
// at the carrier's edge, or run on) is given maybe: until its own answer
// lists it, the history stands for both. Histories that would differ only in
// what they give unwatched queries are one. Where they grow past a bound, those
// that agree on everything but the records are merged: the records all of
// them give are kept, and the merged history agrees with no other; past the
// bound still, those at one place in the queue are merged so, owing every
// end any of them owes.

#include "search_sequence_fixture.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace SearchSequences {

// A record by its seconds, as the client tells records apart.
using RecordKey = std::pair<qint64, qint64>;

class ChannelHistories
{
public:
    ChannelHistories();

    // How a watched query stands across the histories.
    enum class Verdict {
        // Every history is past it, with the same records given.
        Whole,
        // No history is past it: its answer may still come.
        Unanswered,
        // Some are past it and others not, or they gave it other records.
        Split,
    };

    // A query went out on the live connection; watched while a window shows it.
    void sent(QueryId id, const Span &span, int kind, bool watched, bool marker);
    // No window shows it any more.
    void unwatch(QueryId id);
    // A release went out: it covers every query sent so far.
    void released();
    // The live connection ended: what each history had not passed may still
    // send a stray piece.
    void connectionEnded();
    // A batch (its records) or, for an empty list with end set, an end.
    void received(const std::vector<RecordKey> &records, bool end);

    bool isEmpty() const { return m_histories.empty(); }
    int size() const { return int(m_histories.size()); }
    bool watches(QueryId id) const;
    // No window shows these any more.
    void unwatchWhere(const std::function<bool(QueryId)> &gone);
    Verdict verdict(QueryId id) const;
    // The records every history gives the query.
    std::vector<RecordKey> certain(QueryId id) const;

    // Whether an order marker over the two seconds from `start`, asked now,
    // could tell the query whole: they meet no span that some history still
    // owes an answer of, nor the query's own, and once its answer came every
    // history would agree on the query. Not where a marker went out since
    // the query was sent behind a query some history had not passed.
    bool markerCouldTell(QueryId id, qint64 start) const;

private:
    struct Query
    {
        QueryId id = 0;
        Span span;
        int kind = 0;
        bool marker = false;
        bool released = false;
        // The first query of the queue that some history had not passed when it went out.
        size_t behind = 0;
    };
    struct View
    {
        std::vector<RecordKey> given;
        // The recorder is past it.
        bool passed = false;
        // Passed unseen after a release, or merged: it agrees with no other history.
        bool unsure = false;
        // Records given maybe (see above), sorted.
        std::vector<RecordKey> maybe;
        bool operator<(const View &other) const
        {
            // The cheap parts first.
            const size_t size = given.size();
            const size_t otherSize = other.given.size();
            return std::tie(passed, unsure, size, given, maybe)
                   < std::tie(other.passed, other.unsure, otherSize, other.given, other.maybe);
        }
        bool operator==(const View &other) const
        {
            return given == other.given && passed == other.passed && unsure == other.unsure && maybe == other.maybe;
        }
        // Given maybe, and not given since.
        bool doubtful() const;
    };
    struct History
    {
        // The recorder cuts records to the span asked.
        bool cuts = false;
        // The query of the live queue the recorder is on.
        size_t cursor = 0;
        // Per stray query: an end still owed.
        std::vector<bool> owes;
        // The watched queries, by id.
        std::vector<std::pair<QueryId, View>> views;
        // A digest of all the above, compared first (see add()).
        size_t digest = 0;
        bool operator<(const History &other) const
        {
            return std::tie(digest, cuts, cursor, owes, views)
                   < std::tie(other.digest, other.cuts, other.cursor, other.owes, other.views);
        }
        bool operator==(const History &other) const
        {
            return digest == other.digest && cuts == other.cuts && cursor == other.cursor && owes == other.owes
                   && views == other.views;
        }
        View *view(QueryId id);
        const View *view(QueryId id) const;
    };

    // The records of the batch given by the answer of `carrier`: those
    // meeting each watched query's span where it asks that kind, as its own
    // answer would list them.
    void carry(History &history, const std::vector<RecordKey> &records, const Query &carrier) const;
    static bool allMeet(const std::vector<RecordKey> &records, const Span &span);
    // A batch the query's answer may list: cut, every record within its span.
    static bool mayList(const History &history, const std::vector<RecordKey> &records, const Span &span);
    size_t leastCursor() const;
    // Histories gathered once each: alike ones are found by their digest
    // and compared whole.
    struct Gathered
    {
        std::vector<History> histories;
        // Digest and index into histories, in the order of digests.
        std::vector<std::pair<size_t, size_t>> byDigest;
    };
    // Into the gathered histories, its digest taken.
    static void add(Gathered &into, History history);
    // The gathered histories in their order (as a set would hold them).
    static std::vector<History> ordered(Gathered &&gathered);
    void bound();

    std::vector<Query> m_live;
    std::vector<Query> m_strays;
    std::vector<Query> m_watched;
    // Each once, in their order.
    std::vector<History> m_histories;
};

} // namespace SearchSequences
