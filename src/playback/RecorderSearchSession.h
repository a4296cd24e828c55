#pragma once
// The record searches (501) of one recorder session, without widgets: which
// query each answer belongs to, when a query may go out, and when a channel's
// release (502) goes out.
//
// What a recorder does, on every channel of one session:
// - it answers the searches of all its channels in the order they were sent:
//   every answer of one query comes before any answer of a query sent after
//   it; an answer names its channel, never its query;
// - a query's answers are batches, then one end;
// - a release of a channel covers every query of the channel sent before it.
//   A recorder that ignores it sends the rest of those queries and their
//   ends; one that honours it falls silent on them at once, with no end.
//
// The rule kept here, on both kinds of recorder, for any number of channels,
// through any mix of searches, Cancel, give-up, replaced searches, a dropped
// session and the passing of time:
// 1. Only its own answers. An answer goes to the oldest query of its channel
//    that is not over, and is handed on (answer().query) only for a query the
//    caller still shows. A query never goes out while a released query of its
//    channel is not over, since the recorder may or may not answer that one
//    on: it is held. Unreleased queries of a channel (a replaced search's, a
//    channel in two windows) are answered whole, in their order.
// 2. None waits for ever, none is dropped while the recorder answers. A query
//    is over when it ended; when the recorder answered a query sent after it
//    (unless the caller still waits for it: it gives it up); when, released,
//    the session stayed quiet for kQuietMs while it was the oldest not over,
//    if the recorder had begun to answer it (a recorder that ignores the
//    release answers on within that time), its session went, its caller gave
//    it up, the recorder was seen to honour releases (a released answer fell
//    silent or was answered past), or kReplacedGiveUpMs passed since it went
//    out (until then, a recorder that ignores the release may still begin
//    it); or, replaced, when kReplacedGiveUpMs passed since it went out. A
//    held query goes out as soon as nothing holds it; its caller's give-up
//    counts from then. The answers of a query sent behind one that the
//    recorder never answers can't be told apart: its caller gives it up.
// 3. One release a channel. A channel is released once none of its queries
//    that is wanted, or replaced and still answering, is left to end; the
//    release covers every query of it sent and not yet covered: after its
//    last search ended, at Cancel, at give-up; never while a wanted query of
//    it is answered, never twice for the same queries. When a held query of
//    the channel goes out at that moment, its own release covers them
//    instead. A dropped session needs no release: its queries went with it.
//
// Every call that changes the state says what to post now (Posts): first
// the releases, then the searches; posted the other way round, a release
// would cover the search just sent.

#include <QList>
#include <QtGlobal>

#include <deque>

class RecorderSearchSession
{
public:
    using QueryId = quint64;
    // How long a session must stay quiet before its released queries still
    // to end are taken as silenced (milliseconds).
    static constexpr qint64 kQuietMs = 1000;
    // How long a replaced query may take to end before it is given up.
    static constexpr qint64 kReplacedGiveUpMs = 61000;

    // What to post now, in this order: the releases (502) of these channels,
    // then the searches (501) of these queries.
    struct Posts
    {
        QList<int> releases;
        QList<QueryId> searches;
        bool isEmpty() const { return releases.isEmpty() && searches.isEmpty(); }
        void append(const Posts &later);
    };

    // Whose answer it was: a wanted or given-up query (0: a cancelled,
    // replaced or unknown one; the answer is dropped), whether it ended that
    // query, and what is to be posted after it.
    struct Answer
    {
        QueryId query = 0;
        bool ended = false;
        Posts posts;
    };

    explicit RecorderSearchSession(qint64 replacedGiveUpMs = kReplacedGiveUpMs);

    // A wanted query of the channel: in posts.searches when it goes out now,
    // else held.
    QueryId ask(int channel, qint64 nowMs, Posts *posts);
    // One batch (end false) or the end of the channel's oldest query not over.
    Answer answer(int channel, bool end, qint64 nowMs);
    // The operator's Cancel of these queries: held ones are dropped, sent ones
    // released with the older replaced queries of their channels; their late
    // answers are dropped.
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs);
    // The caller stopped waiting for these queries: as Cancel, but a late
    // answer is still handed on until the next replaceAll().
    Posts giveUp(const QList<QueryId> &queries, qint64 nowMs);
    // Nothing asked so far is shown any more (a new search, the tab
    // switched, the page closed): the sent queries are answered to their end
    // into nothing and released then; held ones are dropped; given-up ones
    // take no late answer any more.
    Posts replaceAll(qint64 nowMs);
    // The session went away: nothing of it is released any more, held
    // queries are dropped. A later query of one of its channels still waits
    // kQuietMs, for answers of the old session still on their way.
    void dropSession(qint64 nowMs);
    // Time passed: a quiet session frees its held queries; replaced queries
    // overdue are given up.
    Posts advance(qint64 nowMs);
    // A release of the channel asked from elsewhere (a playback or a save of
    // it ended). True: post it now; it covers the channel's queries sent so
    // far. False while a wanted query of the channel is answered: that
    // query's own release covers this one.
    bool releaseFromElsewhere(int channel, qint64 nowMs);

    bool isHeld(QueryId query) const;
    // Sent, wanted (not given up) and not over.
    bool isAnswering(QueryId query) const;
    bool hasHeldQueries() const;
    // Nothing held, and nothing sent that is still to end or to be released.
    bool isIdle() const;

private:
    // Wanted: shown, its end awaited. GivenUp: released, a late answer still
    // shown. Replaced: answered to its end into nothing, released then.
    // Abandoned: cancelled, or given up and replaced; released, or released
    // as soon as no wanted or replaced query of its channel is left to end.
    enum class Interest { Wanted, GivenUp, Replaced, Abandoned };
    struct Query
    {
        QueryId id = 0;
        int channel = 0;
        Interest interest = Interest::Wanted;
        // Covered by a release, or by the session's drop.
        bool released = false;
        // Nothing of it is to come any more.
        bool over = false;
        // The recorder began to answer it.
        bool heard = false;
        // Its session went away.
        bool dropped = false;
        // Its caller waited out the time the recorder has to answer.
        bool timedOut = false;
        qint64 sentAtMs = -1;
        // Its place in the order of sending.
        quint64 order = 0;
    };

    Query *findSent(QueryId query);
    const Query *findSent(QueryId query) const;
    void send(Query query, qint64 nowMs);
    // A query of the channel is to be held.
    bool channelHeld(int channel) const;
    // The channel's release, when it is due.
    void releaseIfDue(int channel, qint64 nowMs, Posts *posts);
    void release(int channel, qint64 nowMs);
    Posts stopWaiting(const QList<QueryId> &queries, Interest interest, qint64 nowMs);
    // After every change: what is over, the releases that are due, then the
    // held queries that may go out.
    void finishStep(qint64 nowMs, Posts *posts);
    // Forgets the queries that are over and released.
    void forgetFinished();

    qint64 m_replacedGiveUpMs;
    QueryId m_nextId = 1;
    quint64 m_nextOrder = 1;
    // The recorder answered past every query sent before this place.
    quint64 m_passedBefore = 0;
    // Sent queries, in the order they went out.
    std::deque<Query> m_sent;
    // Held queries, in the order they were asked.
    std::deque<Query> m_held;
    // The last answer heard, release posted or session dropped.
    qint64 m_lastHeardMs = 0;
    // The recorder was seen to fall silent on a released query.
    bool m_honoursRelease = false;
};
