#pragma once
// The order of record searches on one recorder session, without widgets: which
// query each answer belongs to, when a query may go out, and when a channel's
// release (502) goes out.
//
// What the recorder does (the same for every channel of one session):
// - it answers the searches (501) of all its channels in the order they were
//   sent: every answer of one query comes before any answer of a query sent
//   after it; an answer names its channel, never its query;
// - a query's answers are batches, then one end (count 0);
// - a release of a channel (502) covers every query of the channel sent
//   before it. A recorder that ignores it sends the released queries'
//   remaining batches and their ends; one that honours it sends nothing more
//   for them, and no end.
//
// The rule kept here, on both kinds of recorder, for any number of channels,
// through any mix of asks, cancels, give-ups, replaced searches, a dropped
// session and the passing of time:
// 1. Only its own answers: an answer is handed to a wanted query only when the
//    recorder sent it for that query. Answers are taken per channel by the
//    oldest query still to end. A query is therefore never sent while a
//    released query of its channel may still answer: it is held until that
//    one is over.
// 2. No query waits for ever, none is dropped while the recorder answers it. A
//    released query is over when it ended, when an answer of a query sent
//    after it arrives (the recorder has moved past it), or when the session
//    stayed quiet for kQuietMs while it was the oldest still to end (honoured:
//    nothing more comes). A held query goes out as soon as no released query
//    of its channel is left; its give-up time counts from then (sentAtMs).
//    One that can't be told apart (a recorder that sends nothing at all) is
//    given up by its caller.
// 3. One release a channel: a channel's release goes out once a query of it
//    ended, was cancelled or given up, and no query of the channel that is
//    wanted, or replaced but still answering, is left unreleased; it covers
//    every query of the channel sent so far. It never goes out while a wanted
//    query of the channel is answered. A replaced query is answered to its
//    end, or given up after giveUpMs from its sending, and released then. A
//    dropped session needs no release: its queries went with it.
//
// Every call that changes the state says what to post now, releases before
// searches (a release posted after a search of its channel would cover it).

#include <QList>
#include <QtGlobal>

#include <deque>

class RecorderSearchSession
{
public:
    using QueryId = quint64;
    // How long a session must stay quiet before a released query still to
    // end is taken as silenced (milliseconds). A recorder that ignores the
    // release answers on within it.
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

    // Whose answer it was: a wanted or given-up query (0: a replaced,
    // cancelled or unknown one, the answer is dropped), and whether it ended
    // that query.
    struct Answer
    {
        QueryId query = 0;
        bool ended = false;
        Posts posts;
    };

    explicit RecorderSearchSession(qint64 replacedGiveUpMs = kReplacedGiveUpMs);

    // A wanted query of the channel; posts.searches holds it when it goes out
    // at once, else it is held.
    QueryId ask(int channel, qint64 nowMs, Posts *posts);
    // One batch (end false) or the end of the channel's oldest query still to end.
    Answer answer(int channel, bool end, qint64 nowMs);
    // The operator's Cancel of these queries: held ones are dropped, sent ones
    // are released with their channel, together with the channel's older
    // replaced queries still answering, and their late answers dropped.
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs);
    // The caller stopped waiting for these queries: as cancel, but a late
    // answer is still theirs (answer() names them) until they are replaced.
    Posts giveUp(const QList<QueryId> &queries, qint64 nowMs);
    // Every wanted query is replaced (a new search, the tab switched, the page
    // closed): sent ones are answered to their end and released then; held
    // ones are dropped. Given-up ones take no late answer any more.
    void replaceAll();
    // The session went away: nothing of it is answered or released any more,
    // and held queries are dropped. A later query of a channel still waits
    // kQuietMs, in case answers of the old session are still under way.
    void dropSession(qint64 nowMs);
    // Time passed: quiet sessions free held queries, overdue replaced queries
    // are given up.
    Posts advance(qint64 nowMs);
    // A release of the channel asked from elsewhere (a playback or a save of
    // the channel ended). True: post it now; it covers the channel's queries
    // sent so far. False while a wanted query of the channel is answered: its
    // own release will cover this one.
    bool releaseFromElsewhere(int channel, qint64 nowMs);

    bool isHeld(QueryId query) const;
    bool isSent(QueryId query) const;
    // Sent, wanted and still to end (not given up).
    bool isAnswering(QueryId query) const;
    // The moment the query went out; -1 while held or unknown.
    qint64 sentAtMs(QueryId query) const;
    bool hasHeldQueries() const;
    // Nothing is held, sent and still to end, or still to be released.
    bool isIdle() const;

private:
    // Wanted: its answers are shown and its end awaited. GivenUp: released,
    // a late answer still shown. Replaced: answered to its end into nothing,
    // then released. Abandoned: released, or to be released once no wanted
    // or replaced query of its channel awaits its end.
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
        qint64 sentAtMs = -1;
    };

    Query *findSent(QueryId query);
    const Query *findSent(QueryId query) const;
    // A released query of the channel may still answer.
    bool channelHeld(int channel) const;
    // The channel's release, when it is due.
    void releaseIfDue(int channel, qint64 nowMs, Posts *posts);
    void release(int channel, qint64 nowMs);
    // Quiet for kQuietMs: the released queries at the head of the order are over.
    void settleQuiet(qint64 nowMs);
    void sendHeld(qint64 nowMs, Posts *posts);
    Posts stopWaiting(const QList<QueryId> &queries, Interest interest, qint64 nowMs);
    // Forgets the queries that are over and released.
    void forgetFinished();

    qint64 m_replacedGiveUpMs;
    QueryId m_nextId = 1;
    // Sent queries, in the order they went out.
    std::deque<Query> m_sent;
    // Held queries, in the order they were asked.
    std::deque<Query> m_held;
    // The last answer heard, release posted or session dropped.
    qint64 m_lastHeardMs = 0;
};
