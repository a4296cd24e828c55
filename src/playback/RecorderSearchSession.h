#pragma once
// The record searches (501) of one recorder, without widgets: whose answer
// each piece is, which window is whole, when a query goes out, when a
// channel's release (502) goes out, when a query is given up.
//
// The model. A recorder answers each query of a channel with batches, then
// one end; a piece names its channel, never its query. On one live
// connection a channel answers its queries in the order they were sent,
// each answer's records meeting its query's span, each record listed once in
// one answer, whole or cut to the span asked (one recorder does one or the
// other). It may begin an answer at any delay, lose an end, honour or
// ignore a release (then it drops or finishes the queries it covers). A
// connection that ended may still send pieces of its unfinished queries
// (strays), at any time, in no order with the live one, each one end at most.
// So for each channel this class keeps the set of histories the pieces so
// far allow. A history says where the recorder stands in the channel's queue
// of queries sent (the cursor), whether that answer has begun and what it
// listed, which strays may still send and how many still owe an end, and
// whether the recorder may cut records (not once a record came past the
// span of the query it answered there). Each piece maps each history to
// every one it allows: the piece is the cursor query's, a later query's (the
// ones between lost their end, or were dropped by a release; one passed
// before it began listed nothing, so none of the records known when it went
// out met its span), or a stray's.
// Histories that allow nothing are gone. A history gives a window the
// records of a batch that meet its span where the batch is its own query's
// answer or one of its record types. Each record counts as the window's own
// answer lists it: where records may be cut, another answer's record only if
// it lies within the window's span and no edge of that answer's span that
// is not the window's cut it. A window shows the records every history gives
// it so; a history that gave it one it did not show lacks that record until
// it is shown. An answer that holds a window of its own span whole lists
// again what an answer ahead of it listed of that span: where records may be
// cut, a record over the window's edge that it did not list was the other
// answer's cut version, not the window's; once a record shows the recorder
// lists them whole, the window lacks it again. Histories that may cut
// records and those that can't are not merged.
// A window is whole when in every history its answer is complete
// (passed with its end or a lost one, or held whole by an answer of its types
// over its span that began after it went out) and lacks nothing; where all
// are complete but some lack, it ends saying "may be incomplete".
// Where histories disagree, an order marker settles them: a query over two
// seconds clear of every span still due, on a record the channel listed, else
// before or after the spans; its record can only be its own answer, so every
// history still before it goes past whatever was asked ahead of it. A query
// whose first records could be an older query's of other types goes out
// behind a marker, or waits if none can be placed. A query given up
// (kGiveUpMs without a piece of its channel) is released; the histories keep
// it only as long as they disagree about it, so it holds no later search,
// while its window, still shown, keeps the records of its types later
// answers carry.
// Histories stay few: the queries due on a channel, times the ways the
// strays may still owe (strays of one span and kind are counted, not told
// apart; past a bound, which strays owe is forgotten, not how many).
//
// Every call that changes the state says what to post now (Posts): first
// the releases, then the searches in their order; posted the other way
// round, a release would cover the search just sent. A channel is released
// once none of its queries that is wanted, or replaced and still answering,
// is left to end; the release covers every query of it sent so far. A
// connection that ended needs no release.

#include "playback/SearchSpan.h"

#include <QList>
#include <QtGlobal>

#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

class RecorderSearchSession
{
public:
    using QueryId = quint64;
    // How long a query may go without a piece of its channel.
    static constexpr qint64 kGiveUpMs = 61000;
    // How many records a channel listed are kept to place markers on.
    static constexpr size_t kKnownKept = 64;
    // How far before or after the spans still due a marker looks when no
    // record it could be placed on is known.
    static constexpr qint64 kFallbackMarkerLeadS = 1800;
    // How long a channel stays quiet before a marker goes out to settle its
    // histories: a recorder still answering mostly settles them itself.
    static constexpr qint64 kQuietBeforeMarkerMs = 300;

    // What to post now, in this order: the releases (502) of these channels,
    // then the searches (501) of these queries. And the wanted queries given
    // up now.
    struct Posts
    {
        QList<int> releases;
        QList<QueryId> searches;
        QList<QueryId> givenUp;
        // Those of givenUp whose answer the pieces so far may have completed
        // in some history, or that may lack records.
        QList<QueryId> givenUpEndTaken;
        // Queries the session adds, shown nowhere, to settle histories that
        // disagree: of `kind` over `span` on `channel`, posted like the
        // search `forQuery` (same device and stream). Their ids are among
        // searches, in their place.
        struct Marker
        {
            QueryId id = 0;
            QueryId forQuery = 0;
            int channel = 0;
            SearchSpan span;
            int kind = 0;
        };
        QList<Marker> markers;
        bool isEmpty() const { return releases.isEmpty() && searches.isEmpty() && givenUp.isEmpty(); }
        void append(const Posts &later);
    };

    // What a piece did.
    struct Answer
    {
        // A batch that is this shown query's own answer in every history;
        // or the shown query this end completes, its own end in some
        // history (`ended`), `untold` when it may lack records.
        QueryId query = 0;
        bool ended = false;
        bool untold = false;
        // The shown queries that keep the batch's records meeting their
        // span: every history gives them (their own, or of their types).
        QList<QueryId> alsoFor;
        // The batch is not `query`'s own in every history: what it lists
        // again may be a later answer's, not a second record of its own.
        bool mayBeLater = false;
        // Of query and alsoFor, those whose records over the window's edges
        // are listed as the window's own answer lists them (the recorder
        // lists records whole, or the answer asked the window's own span):
        // elsewhere a record over an edge may be cut where its own is not.
        QList<QueryId> edgesAsOwn;
        // Shown queries this piece leaves whole, and those it leaves complete
        // in every history but maybe lacking records.
        QList<QueryId> wholeAlso;
        QList<QueryId> untoldAlso;
        // Records every history now gives this shown query as its own answer
        // lists them, of this batch or an earlier one: kept by it as if they
        // came now.
        struct Late
        {
            QueryId query = 0;
            std::shared_ptr<const RecordAttribute> records;
            int count = 0;
            bool edgesAsOwn = false;
        };
        QList<Late> late;
        Posts posts;
    };

    explicit RecorderSearchSession(qint64 giveUpMs = kGiveUpMs);

    void setGiveUpMs(qint64 giveUpMs) { m_giveUpMs = giveUpMs; }

    // A wanted query of the channel over the span, asking for the record
    // types `kind` stands for (queries of one kind ask the same types): in
    // posts.searches when it goes out now, else held.
    QueryId ask(int channel, const SearchSpan &span, qint64 nowMs, Posts *posts, int kind = 0);
    // One batch of count records or, for count 0 or below, an end. Records
    // may be null (they could not be kept): the windows they may belong to
    // lack them.
    Answer answer(int channel, const RecordAttribute *records, int count, qint64 nowMs);
    // The operator's Cancel of these queries: held ones are dropped, sent ones
    // released with the older replaced queries of their channels; their late
    // answers are dropped.
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs);
    // Nothing asked so far is shown any more: the sent queries are answered
    // to their end into nothing and released then; held ones are dropped.
    Posts replaceAll(qint64 nowMs);
    // These queries went out on a connection that ended: none is shown any
    // more, nor is their release needed; the unfinished ones become strays.
    // Queries sent since, on the new connection, stay as they are.
    Posts dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs);
    // Time passed: the queries past their give-up time are given up.
    Posts advance(qint64 nowMs);
    // A release of the channel asked from elsewhere: whether it may go out
    // now (no wanted or replaced query of the channel is answering).
    bool mayReleaseFromElsewhere(int channel) const;
    // That release went out: it covers the channel's queries sent so far.
    void releasedFromElsewhere(int channel);

    // Held, or sent and not forgotten yet.
    bool knows(QueryId query) const;
    bool isHeld(QueryId query) const;
    // Sent, wanted, its window not told yet.
    bool isAnswering(QueryId query) const;
    // Wanted, its window told whole, its own answer maybe still to come.
    bool isToldWhole(QueryId query) const;
    // Answering, and complete in some history but not in another: it waits
    // for a marker's answer or for its give-up.
    bool endUncertain(QueryId query) const;
    // It lacks records in some history, or ended saying so.
    bool isUntold(QueryId query) const;
    bool hasHeldQueries() const;
    // Nothing held, and nothing sent that is still to end or to be released.
    bool isIdle() const;

    // The histories a channel keeps (for tests): cursor, begun, strays owed.
    struct HistoryView
    {
        int cursor = 0;
        bool begun = false;
        int straysOwed = 0;
    };
    std::vector<HistoryView> histories(int channel) const;

private:
    // Wanted: shown. GivenUp: its give-up passed, a late answer still shown.
    // Replaced: answered to its end into nothing, released then. Abandoned:
    // cancelled, or given up and replaced.
    enum class Interest { Wanted, GivenUp, Replaced, Abandoned };
    enum class Word { None, Whole, Untold };
    struct Query
    {
        QueryId id = 0;
        int channel = 0;
        SearchSpan span;
        int kind = 0;
        quint64 order = 0;
        Interest interest = Interest::Wanted;
        bool marker = false;
        bool released = false;
        bool timedOut = false;
        qint64 waitingSinceMs = 0;
        Word word = Word::None;
    };
    struct Stray
    {
        SearchSpan span;
        int kind = 0;
        // The order of the next query to go out when a piece of it first
        // came: those sent before missed none of it.
        quint64 begunAt = std::numeric_limits<quint64>::max();
    };
    // A record a window was given but did not show. An `edge` one may be
    // another answer's cut version of a record its own answer lists
    // otherwise: shown only once the recorder is known to list records whole.
    struct Withheld
    {
        QueryId window = 0;
        quint64 record = 0;
        bool edge = false;
        // The order of the query whose answer listed it here, 0 for a stray's.
        quint64 carrier = 0;
        bool operator==(const Withheld &other) const { return window == other.window && record == other.record; }
        bool operator<(const Withheld &other) const
        {
            return window < other.window || (window == other.window && record < other.record);
        }
    };
    struct History
    {
        size_t cursor = 0;
        bool begun = false;
        // The order of the next query to go out when the cursor's answer
        // began: those sent before missed none of it.
        quint64 begunAt = 0;
        // The first records that answer listed; all of them while listedAll.
        // Merged histories: what either listed, and what both surely listed.
        std::vector<quint64> listed;
        std::vector<quint64> surelyListed;
        bool listedAll = true;
        // The strays that may still owe an end, and how many do: those
        // marked, or where that is more, as many of them.
        std::vector<bool> strays;
        int straysOwing = 0;
        // No piece here came past the span of the query it answered: the
        // recorder may cut records to the span asked.
        bool mayCut = true;
        std::vector<QueryId> filled;
        std::vector<QueryId> lacking;
        // Records given to a window here that it did not show, in order.
        std::vector<Withheld> withheld;
        // Records a history merged into this one gave a window: it lacks
        // them unless they were shown since. In order.
        std::vector<Withheld> unsure;
        // Records of withheld taken for an answer's cut version (see pass()):
        // withheld again once a record shows the recorder lists them whole.
        // In order.
        std::vector<Withheld> cutCopies;
    };
    // A record the channel listed, the kind of the query that listed it, and
    // the order of the next query to go out then: those sent since owe it.
    struct Known
    {
        quint64 hash = 0;
        SearchSpan covers;
        qint64 end = 0;
        int kind = 0;
        quint64 learnedAt = 0;
        // Listed as it is, not cut to a span asked: another answer lists it the same.
        bool asItIs = false;
    };
    struct Channel
    {
        std::deque<Query> queue;
        std::vector<Stray> strays;
        std::vector<History> histories = std::vector<History>(1);
        std::deque<Known> known;
        std::vector<SearchSpan> triedSpots;
        // No history may cut records: it lists them whole.
        bool listsWhole = false;
        qint64 lastPieceMs = 0;
        // Copies of the withheld records, by hash.
        std::map<quint64, RecordAttribute> withheld;
        // The records each window showed: one withheld from it lacks
        // nothing once shown.
        std::map<QueryId, std::set<quint64>> shownRecords;
    };
    // One way a history takes a piece.
    struct Step
    {
        History next;
        // The query whose piece it is (0: a stray's), whether it is the
        // cursor's own end.
        QueryId owner = 0;
        SearchSpan span;
        int kind = 0;
        std::vector<QueryId> given;
        // Of given, those whose records over their edges come as their own answer lists them.
        std::vector<QueryId> edgesAsOwn;
        // The cursor's answer listed one of its records already.
        bool repeats = false;
        // Whether the window's own answer lists this record as it came here.
        bool asOwn(QueryId window, const SearchSpan &span, const RecordAttribute &record) const;
    };

    static bool shown(const Query &query);
    static bool holds(const SearchSpan &outer, const SearchSpan &inner);
    static bool within(const SearchSpan &span, const RecordAttribute &record);
    // Whether a record another answer, over `carrier`, listed is listed so
    // by the window's own answer too, whether the recorder cuts records to
    // the span asked or not.
    static bool listedAsOwn(const SearchSpan &window, const SearchSpan &carrier, const RecordAttribute &record);
    static bool pastSpan(const SearchSpan &span, const RecordAttribute *records, int count);
    static bool allMeet(const SearchSpan &span, const RecordAttribute *records, int count);
    static quint64 hashOf(const RecordAttribute &record);
    // The same, looked up for a record of the batch being read.
    quint64 hashIn(const RecordAttribute &record) const;
    static bool has(const std::vector<QueryId> &ids, QueryId id);

    void stepsOf(const Channel &channel, const History &history, const RecordAttribute *records, int count,
                 bool strict, std::vector<Step> &steps) const;
    // Whether the history may pass queue[index] with its whole answer: not
    // where that answer did not list a record of its kind and span that was
    // known before it went out (only `strict`ly).
    bool owesNone(const Channel &channel, const History &history, size_t index, bool strict) const;
    // The recorder went past queue[from, to): the last with its own end when
    // `ownEnd`, the others with a lost end or dropped by a release (each
    // that is no release's with owesNone()).
    void pass(const Channel &channel, History &history, size_t from, size_t to, bool ownEnd) const;
    void give(const Channel &channel, Step &step, const RecordAttribute *records, int count) const;
    static bool complete(const Channel &channel, const History &history, size_t index);
    static bool lacks(const History &history, QueryId window);
    // Withheld batches every history gives a window: shown now.
    void showAgreed(Channel &channel, Answer *answer);
    // A batch given to windows in some or all histories: what each shows now,
    // what it lacks until shown.
    void share(Channel &channel, std::vector<Step> &steps, const RecordAttribute *records, int count,
               Answer *answer);
    void noteShown(Channel &channel, QueryId window, const RecordAttribute *records, int count, bool edgesAsOwn) const;
    // Withheld batches whose records the window showed since lack nothing.
    void forgetShownLacks(Channel &channel) const;
    // Alike in every part, each withheld record down to its edge and carrier.
    static bool identical(const History &one, const History &other);
    // One history that allows what either allowed.
    static void absorb(History &into, const History &other);
    void merge(Channel &channel, std::vector<History> histories);
    void settle(Channel &channel, const std::vector<Step> &steps, bool end, Answer *answer);
    bool disagree(const Channel &channel, size_t index) const;
    bool mayFallSilent(const Channel &channel) const;
    bool over(const Channel &channel, size_t index) const;
    int indexOf(const Channel &channel, QueryId query) const;
    const Query *find(QueryId query) const;
    Query *find(QueryId query);

    void send(Query query, qint64 nowMs);
    bool conflicts(const Channel &channel, const Query &held, bool *onlyGivenUp) const;
    bool sendMarker(int channel, const Query &forQuery, const SearchSpan &alsoClear, qint64 nowMs, Posts *posts);
    bool spotClear(const Channel &channel, const SearchSpan &spot, const SearchSpan &alsoClear) const;
    void giveUpOverdue(qint64 nowMs, Posts *posts);
    void stopWaitingFor(Channel &channel, size_t index, Posts *posts);
    bool toBeAnsweredWhole(const Query &query) const;
    void releaseIfDue(int channel, Posts *posts);
    void release(int channel);
    void finishStep(qint64 nowMs, Posts *posts);
    void forgetFinished(Channel &channel);

    qint64 m_giveUpMs;
    QueryId m_nextId = 1;
    quint64 m_nextOrder = 1;
    std::map<int, Channel> m_channels;
    // The batch being read and its records' hashes.
    const RecordAttribute *m_batch = nullptr;
    std::vector<quint64> m_batchHashes;
    // The ways the histories take the piece being read (see answer()).
    std::vector<Step> m_steps;
    // Held queries, in the order they were asked.
    std::deque<Query> m_held;
};
