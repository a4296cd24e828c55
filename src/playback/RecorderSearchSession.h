#pragma once
// The record searches (501) of one recorder connection, without widgets:
// which query each answer belongs to, when a query may go out, when a
// channel's release (502) goes out, and when a query is given up.
//
// What a recorder promises, on every channel of one connection:
// - a query's answers are batches, then one end; an answer names its
//   channel, never its query; a channel answers its queries one after the
//   other, in the order they were sent, each query's records meeting its
//   span;
// - it lists each record once in one answer;
// - it may pause in the middle of an answer, be slow to begin one, or lose
//   an end;
// - a release of a channel covers every query of the channel sent before it.
//   A recorder that ignores it sends the rest of those queries and their
//   ends; one that honours it falls silent on them at once, with no end. It
//   may do either at each release.
// Nothing is promised between channels: their answers may come in any mix.
// Nor between connections: a reply may come after its connection ended, at
// any delay, in no order with the next connection's answers.
// Nothing tells, from the recorder's silence, a query it finished from one
// it only paused.
//
// So where an answer belongs is read on its own channel only. A record
// proves the queries of its channel sent before the first one not over whose
// span it meets over: the recorder is past them. A batch goes to the
// channel's oldest query not over, an end ends it. But the recorder may have
// dropped that query (a release it honoured) or lost its end: a batch may be
// that of any query of the channel from there on whose span all its records
// meet. A later shown query keeps the batch's records that meet its span when
// every such query asks its kind (record types): they are its own, whichever
// answer carried them (Answer::alsoFor; the caller keeps each record once).
// Else its answer can't be told whole (untold), until an end taken for an
// older query's is followed by a record or an end of its own: that end was
// the older one's, and so were the records before it. Likewise an end taken
// for an older query's may have been a later one's: that one's end is unsure
// until a record of its own comes, and it waits for its give-up
// (endUncertain says so). A query whose span meets that of an older one of
// its channel, at or behind one not over whose end is unsure (released, or
// its end maybe taken), is held until those are over or given up, unless
// that one asks its kind over a span that holds its own: their records are
// the same, and what the older one took tells the rest. A query given up is
// never taken as over: its late answer is told as above.
// What a query whose end is unsure took proves more: a batch that lists one
// of those records again is of an answer after it, so it is over; and a
// later query of its kind owes the records of its span among them (its own
// answer lists them before its end), so an end before they came again is
// not that one's.
// Where a query would be held so, an order marker goes out ahead of it
// instead: a query shown nowhere over two seconds that meet no span still due
// on the channel nor the held one's (where a record of the channel is known,
// else a little before those spans). The first batch with a record there
// that meets no other query's span is the marker's answer: every query ahead
// of it is over, what came before was theirs, and what follows the marker's
// end is the next query's, whole at its own end. Until then a batch is kept
// by none behind the marker, and those whose span all its records meet can't
// be told whole, and an end taken for a query ahead leaves their ends unsure;
// should the marker be given up, or passed by records of a later query, they
// stay so. A marker whose end comes with nothing recorded in its span is told
// like any query.
// The unfinished queries of an ended connection are a source of answers
// with no order: a batch that may be theirs proves nothing of this
// connection's order, and fills a shown window only with records of its
// kind and span; an end beside them closes the oldest query not over saying
// it can't be told whole, unless the answer before it was whole of its
// records whoever's it was, and leaves one end owed between the two.
// Whoever shows the records keeps only those that meet the window's span.
//
// A query given no answer of its channel for kGiveUpMs since it went out
// (nor since the channel's last answer) is given up (a wanted one:
// Posts::givenUp) and released; a late answer still reaches it. Another
// channel's answers restart nothing.
//
// The rule kept here, on every kind of recorder, for any number of
// channels, through any mix of searches, Cancel, give-up, replaced
// searches, a connection's end, pauses, slow starts, lost ends, mixed
// channels and a recorder that changes how it answers:
// 1. Only its own answers. An answer goes to the oldest query of its channel
//    that is not over, and is handed on (answer().query) only for a query the
//    caller still shows; its records also to the later shown queries whose
//    own they are whatever query it answers (answer().alsoFor).
// 2. None waits for ever, none is dropped while the recorder answers. A held
//    query goes out as soon as the older queries that hold it are over or
//    given up; its give-up counts from then.
// 3. A true word: a window is told whole as soon as the answers prove it,
//    and says its answer can't be told whole only where they can't.
// 4. One release a channel. A channel is released once none of its queries
//    that is wanted, or replaced and still answering, is left to end; the
//    release covers every query of it sent and not yet covered: after its
//    last search ended, at Cancel, at give-up; never while such a query of
//    it is answered, never twice for the same queries. When a held query of
//    the channel goes out at that moment, its own release covers them
//    instead. A connection that ended needs no release.
//
// Every call that changes the state says what to post now (Posts): first
// the releases, then the searches in their order; posted the other way
// round, a release would cover the search just sent.

#include "playback/SearchSpan.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <deque>
#include <map>
#include <vector>

class RecorderSearchSession
{
public:
    using QueryId = quint64;
    // How long a query may go without an answer of it or of one ahead of it.
    static constexpr qint64 kGiveUpMs = 61000;
    // How many of the records a query takes are kept to tell a later answer by.
    static constexpr size_t kTakenKept = 64;
    // How far before the spans still due a marker looks when no record it
    // could tell by is known.
    static constexpr qint64 kFallbackMarkerLeadS = 1800;

    // What to post now, in this order: the releases (502) of these channels,
    // then the searches (501) of these queries. And the wanted queries given
    // up now.
    struct Posts
    {
        QList<int> releases;
        QList<QueryId> searches;
        QList<QueryId> givenUp;
        // Those of givenUp whose own end may have come and been taken for an
        // older query's (their answer may have been whole), or whose records
        // may have come carried by an older query of another kind.
        QList<QueryId> givenUpEndTaken;
        // Queries the session adds, shown nowhere, to tell where the answers
        // of earlier queries end: of `kind` over `span`, posted like the
        // search `forQuery` (same device, channel and stream). Their ids are
        // among searches, in their place.
        struct Marker
        {
            QueryId id = 0;
            QueryId forQuery = 0;
            SearchSpan span;
            int kind = 0;
        };
        QList<Marker> markers;
        bool isEmpty() const { return releases.isEmpty() && searches.isEmpty() && givenUp.isEmpty(); }
        void append(const Posts &later);
    };

    // Whose answer it was: a wanted or given-up query (0: a cancelled,
    // replaced or unknown one; the answer is dropped), whether it ended that
    // query, and what is to be posted after it.
    struct Answer
    {
        QueryId query = 0;
        bool ended = false;
        // A batch that may be a later query's: the shown queries of its
        // channel, sent after `query`'s, of the same kind, whose spans its
        // records meet. Each keeps those records that meet its span, once:
        // they are its own whichever query's answer carried them.
        QList<QueryId> alsoFor;
        // A batch taken for `query` that may be a later query's answer (its
        // end lost, or dropped by a release): what it lists again may be
        // that answer's, not a second record of its own.
        bool mayBeLater = false;
        // An end whose query may lack records that came carried by an older
        // query of another kind, before an end that proves whose they were.
        bool untold = false;
        // An end taken for an older query that leaves these later shown
        // queries' windows whole whoever's end it was: the older queries from
        // there on ask their kind over spans that hold theirs, and had sent
        // none of their records before these went out, so every record of
        // theirs came after, and went to them too (alsoFor). Their own answer
        // may still come, and is kept as usual.
        QList<QueryId> wholeAlso;
        Posts posts;
    };

    explicit RecorderSearchSession(qint64 giveUpMs = kGiveUpMs);

    void setGiveUpMs(qint64 giveUpMs) { m_giveUpMs = giveUpMs; }

    // A wanted query of the channel over the span, asking for the record
    // types `kind` stands for (queries of one kind ask the same types): in
    // posts.searches when it goes out now, else held.
    QueryId ask(int channel, const SearchSpan &span, qint64 nowMs, Posts *posts, int kind = 0);
    // One batch of count records or, for count 0 or below, the end of the
    // channel's oldest query not over. Records may be null (they could not
    // be kept): they prove nothing, and the queries they may belong to lack
    // them (untold).
    Answer answer(int channel, const RecordAttribute *records, int count, qint64 nowMs);
    // The operator's Cancel of these queries: held ones are dropped, sent ones
    // released with the older replaced queries of their channels; their late
    // answers are dropped.
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs);
    // Nothing asked so far is shown any more (a new search, the tab
    // switched, the page closed): the sent queries are answered to their end
    // into nothing and released then; held ones are dropped; given-up ones
    // take no late answer any more.
    Posts replaceAll(qint64 nowMs);
    // These queries went out on a connection that ended (a login that
    // replaced it, a logout, the recorder's loss): none is shown any more,
    // nor is their release needed. A reply may still come after its
    // connection ended, at any delay and in no order with the new one's: the
    // unfinished ones, begun or not, stay as a source of such answers until
    // an end is taken for them. Queries sent since, on the new connection,
    // stay as they are; held ones may go out now.
    Posts dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs);
    // Time passed: the queries past their give-up time are over.
    Posts advance(qint64 nowMs);
    // A release of the channel asked from elsewhere (a playback or a save of
    // it ended): whether it may go out now; changes nothing. False while a
    // wanted or replaced query of the channel is answered: its own release
    // covers this one.
    bool mayReleaseFromElsewhere(int channel) const;
    // That release went out: it covers the channel's queries sent so far.
    void releasedFromElsewhere(int channel);

    // Held, or sent and not forgotten yet.
    bool knows(QueryId query) const;
    bool isHeld(QueryId query) const;
    // Sent, wanted and not over, its window not told whole.
    bool isAnswering(QueryId query) const;
    // Wanted, its window told whole, its own answer maybe still to come.
    bool isToldWhole(QueryId query) const;
    // Answering behind a released query of its channel that may still
    // answer, or after an end taken for such a one before any record of its
    // own: its own end may be taken, or have been, for that one's, and it
    // then waits for its give-up.
    bool endUncertain(QueryId query) const;
    // Records that may be its own came carried by an older query of another
    // kind, and no end since proved them that one's.
    bool isUntold(QueryId query) const;
    bool hasHeldQueries() const;
    // Nothing held, and nothing sent that is still to end or to be released.
    bool isIdle() const;

private:
    // Wanted: shown, its end awaited. GivenUp: unanswered its give-up time,
    // or passed by the recorder without its end; a late answer still shown.
    // Replaced: answered to its end into nothing, released then. Abandoned:
    // cancelled, or given up and replaced; released as soon as no query of
    // its channel that is to be answered whole is left.
    enum class Interest { Wanted, GivenUp, Replaced, Abandoned };
    // A record by a hash of its bytes, and the seconds it covers.
    struct Taken
    {
        quint64 hash = 0;
        SearchSpan covers;
    };
    struct Query
    {
        QueryId id = 0;
        int channel = 0;
        SearchSpan span;
        Interest interest = Interest::Wanted;
        // Covered by a release.
        bool released = false;
        // Nothing of it is to come any more.
        bool over = false;
        // No answer of it, nor of one ahead of it, for the give-up time.
        bool timedOut = false;
        // It went out, or the recorder answered it or one ahead of it.
        qint64 waitingSinceMs = 0;
        // Its place in the order of sending.
        quint64 order = 0;
        // An end came, taken for a query ahead of it, before any record of
        // its own: it may have been its own.
        bool endMaybeTaken = false;
        // Queries of one kind ask the same record types.
        int kind = 0;
        // Records that meet its span came carried by a query ahead of it of
        // another kind: they could not be kept.
        bool untold = false;
        // An end was taken for an older query's since: should the recorder
        // go on with this one, they were the older's.
        bool endSinceUntold = false;
        // Since its channel's last end, a batch came that may have been of
        // its answer.
        bool answered = false;
        // When it went out, an older query of its channel not over, whose
        // span meets its own, had been answered since the channel's last end:
        // the answer the next end may close began before it, and its first
        // records are not in its window. Set too when records of its span came
        // that it did not keep (behind a marker, or in a batch of mixed kinds):
        // either way only its own end tells it whole.
        bool behindAnAnswer = false;
        // Its window was told whole by an end that holds for it whoever's it
        // was; its own answer may still come.
        bool toldWhole = false;
        // A batch came while it was the oldest of its channel not over.
        bool answerBegun = false;
        // The first records it took as the oldest of its channel not over,
        // from batches that only queries of its kind could be of.
        std::vector<Taken> taken;
        // Records of its own that came before it went out (taken by an older
        // query of its kind): its own answer lists them before its end.
        std::vector<quint64> owed;
        // Of an ended connection: those sharing one end still owed.
        quint64 endGroup = 0;
        // Added by the session to tell the answers ahead of it from those
        // after it (an order marker); shown nowhere.
        bool marker = false;
        // The marker's own answer came: everything ahead of it is over.
        bool markerSeen = false;
    };
    // A record an answer of the channel listed, and the kind of the query
    // that took it.
    struct Known
    {
        quint64 hash = 0;
        SearchSpan covers;
        int kind = 0;
    };

    // Whether every record of the batch meets the span: it may be the
    // answer of a query over it.
    static bool mayBeOf(const SearchSpan &span, const RecordAttribute *records, int count);
    static quint64 hashOf(const RecordAttribute &record);
    // A batch that may be an ended connection's query's: the kinds of those
    // queries (none when it can't be).
    std::vector<int> endedKindsFor(int channel, const RecordAttribute *records, int count, qint64 nowMs);
    Answer batchOfEndedOrNot(int channel, const RecordAttribute *records, int count, const std::vector<int> &kinds,
                             qint64 nowMs, const Posts &earlier);
    // An end on a channel where an ended connection's query is unfinished.
    // An end beside an ended connection's unfinished query leaves the owner
    // whole whoever's end it was.
    bool wholeWhoeverEnded(const Query &owner) const;
    bool hasUnfinishedEnded(int channel) const;
    // Every unfinished ended query of its channel asks its kind over a span
    // that holds its own: whichever's an answer is, its records are its own.
    bool endedHold(const Query &later) const;
    // An end of no query of this connection: one of the channel's unfinished
    // ended queries', whichever (they answer in no order among themselves).
    void endOldestEnded(int channel);
    Query *findSent(QueryId query);
    const Query *findSent(QueryId query) const;
    void send(Query query, qint64 nowMs);
    // The records show the recorder past the queries of the channel sent
    // before the latest one they can belong to.
    void passBefore(int channel, const RecordAttribute *records, int count, Posts *posts);
    // Records of its own, or its end, came after an end taken for an older
    // query's since its untold records.
    static void settleUntold(Query &query);
    // A batch meeting a later shown query's span, of `kinds` whichever query
    // it is of: kept by the later one where all are its kind, else missed.
    void keepOrMiss(Query &later, const RecordAttribute *records, int count, const std::vector<int> &kinds,
                    Answer *answer);
    // Whether an end taken for `owner` leaves `later`'s window whole whoever's
    // end it was (Answer::wholeAlso).
    bool endHoldsFor(const Query &owner, const Query &later) const;
    // Whether a query over this span must wait: an older one of its channel
    // meets it at or behind one not over whose end is unsure. Only those given up
    // hold it: when set, they are taken as over.
    bool mustWait(int channel, const SearchSpan &span, int kind, bool *onlyGivenUp) const;
    // Its end may never come (released: a recorder may honour that), or may
    // have come already (taken for an older one's).
    static bool endUnsure(const Query &query);
    bool toBeAnsweredWhole(const Query &query) const;
    // The queries that waited their give-up time are over.
    void giveUpOverdue(qint64 nowMs, Posts *posts);
    // The query is over; a wanted one is given up.
    void finish(Query &query, Posts *posts);
    // Nothing more is awaited of it: a wanted one is given up, a replaced one abandoned.
    void stopWaitingFor(Query &query, Posts *posts);
    // The channel's release, when it is due.
    void releaseIfDue(int channel, Posts *posts);
    void release(int channel);
    // After every change: the releases that are due, then the held queries
    // that may go out.
    void finishStep(qint64 nowMs, Posts *posts);
    // Forgets the queries that are over and released.
    void forgetFinished();
    // Sends an order marker ahead of a held query: a query over a moment
    // that no span still due on the channel meets, where the channel
    // recorded, so that the first batch with a record there that meets none
    // of them tells where their answers end. False when there is none.
    bool sendMarker(const Query &held, qint64 nowMs, Posts *posts);
    // Whether a query of the channel still due asks a span that meets this one.
    bool meetsAnyDue(int channel, const SearchSpan &span) const;
    // The oldest marker of the channel not over whose answer has not come
    // yet, with an order above `after`.
    Query *pendingMarker(int channel, quint64 after = 0);
    // Whether the record proves the marker's answer begun: one in its span
    // that meets no other query of the channel.
    bool provesMarker(const Query &marker, const RecordAttribute &record) const;
    // The marker's answer came: those ahead of it are over, and the doubts
    // their answers cast on those after it are gone.
    void markerReached(Query &marker, Posts *posts);
    // The order from which queries of the channel are no candidates for an
    // answer the owner gets: those behind a marker still to answer, or all
    // later ones for a marker that answered.
    quint64 candidateLimit(const Query &owner);
    void remember(int channel, const Known &known);

    qint64 m_giveUpMs;
    QueryId m_nextId = 1;
    quint64 m_nextOrder = 1;
    // Sent queries, in the order they went out.
    std::deque<Query> m_sent;
    // Held queries, in the order they were asked.
    std::deque<Query> m_held;
    // The unfinished queries of ended connections: a late answer of theirs
    // may come at any moment, in no order with the current connection's,
    // until an end is taken for them.
    std::deque<Query> m_ended;
    quint64 m_nextEndGroup = 1;
    // Ends a group of ended queries still owes, where more than one (one
    // when not listed): groups merged by an end that may have been any one's.
    QHash<quint64, int> m_endsOwedByGroup;
    // Records each channel listed, to send markers over; the latest last.
    std::map<int, std::deque<Known>> m_known;
};
