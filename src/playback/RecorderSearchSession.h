#pragma once
// The record searches (501) of one recorder connection, without widgets:
// which query each answer belongs to, when a query may go out, when a
// channel's release (502) goes out, and when a query is given up.
//
// What a recorder promises, on every channel of one connection:
// - a query's answers are batches, then one end; an answer names its
//   channel, never its query; a channel answers its queries one after the
//   other, in the order they were sent;
// - it may pause in the middle of an answer, be slow to begin one, or lose
//   an end;
// - a release of a channel covers every query of the channel sent before it.
//   A recorder that ignores it sends the rest of those queries and their
//   ends; one that honours it falls silent on them at once, with no end.
// It promises no order between channels: many answer them one after the
// other, in the order asked, but one may mix their batches. Nothing tells,
// from the recorder's silence, a query it finished from one it only paused.
//
// The order between channels is learned per connection. It is taken as kept
// once the recorder answered a query of one channel whole (two batches and
// its end) while a query of another channel, asked with it and no later than
// that answer took, waited for its first answer until after that end; three
// times. An answer of a query sent before one of another channel that was
// answered already shows it mixed, for the rest of the connection. A new
// connection starts unknown.
//
// A wanted query is over by its own end or its give-up only: an answer on
// another channel proves nothing about it. A query given no answer, nor a
// query ahead of it, for kGiveUpMs since it went out is given up (a wanted
// one: Posts::givenUp) and released; a late answer still reaches it. A
// query that is not wanted (cancelled, replaced, a fence) is also over when
// the recorder, known to keep the order, answered a query sent after it;
// and a released one that waited its give-up time is taken as over where a
// later query of its channel has nothing else to go behind.
//
// Where the recorder keeps the order, a fence proves released queries over:
// a search of another channel of the recorder over a span with no
// recordings, sent after the release. Its end comes after whatever the
// released queries still send, on both kinds of recorder. A new query of a
// channel with a released query not yet over goes out at once behind a
// fence: its channel's answers before the fence's end belong to the released
// query and are dropped, those after it are its own. A fence's channel must
// hold no released query that is not over (its answers could not be told
// from the fence's). Where the order is not known, on a one-channel
// recorder, or with every channel holding a released query, the new query
// is held until the released one is over or given up (the busy box says
// so); queries of other channels go out at once.
//
// The rule kept here, on every kind of recorder, for any number of
// channels, through any mix of searches, Cancel, give-up, replaced
// searches, a connection's end, pauses, slow starts, lost ends and mixed
// channels:
// 1. Only its own answers. An answer goes to the oldest query of its channel
//    that is not over, and is handed on (answer().query) only for a query the
//    caller still shows. Unreleased queries of a channel (a replaced
//    search's, a channel in two windows, a fence) are answered whole, in
//    their order.
// 2. None waits for ever, none is dropped while the recorder answers. A held
//    query goes out as soon as a fence can be sent for it or its channel's
//    released queries are over or given up; its give-up counts from then.
//    The answers of a query sent behind one of its channel whose answer the
//    recorder lost can't be told apart: the query is given up.
// 3. One release a channel. A channel is released once none of its queries
//    that is wanted, a fence, or replaced and still answering is left to
//    end; the release covers every query of it sent and not yet covered:
//    after its last search ended, at Cancel, at give-up; never while such a
//    query of it is answered, never twice for the same queries. When a held
//    query of the channel goes out at that moment, its own release covers
//    them instead. A connection that ended needs no release.
//
// Every call that changes the state says what to post now (Posts): first
// the releases, then the searches and fences in their order; posted the
// other way round, a release would cover the search just sent.

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <deque>

class RecorderSearchSession
{
public:
    using QueryId = quint64;
    // How long a query may go without an answer of it or of one ahead of it.
    static constexpr qint64 kGiveUpMs = 61000;

    // What to post now, in this order: the releases (502) of these channels,
    // then the searches (501) of these queries, fences among them (501 of
    // their channel over a span without recordings). And the wanted queries
    // given up now.
    struct Posts
    {
        QList<int> releases;
        QList<QueryId> searches;
        // The channel of each fence in searches.
        QHash<QueryId, int> fences;
        QList<QueryId> givenUp;
        bool isEmpty() const { return releases.isEmpty() && searches.isEmpty() && givenUp.isEmpty(); }
        void append(const Posts &later);
    };

    // Whose answer it was: a wanted or given-up query (0: a cancelled,
    // replaced, fence or unknown one; the answer is dropped), whether it
    // ended that query, and what is to be posted after it.
    struct Answer
    {
        QueryId query = 0;
        bool ended = false;
        Posts posts;
    };

    explicit RecorderSearchSession(qint64 giveUpMs = kGiveUpMs);

    // The recorder's channels: where a fence may go.
    void setChannels(const QList<int> &channels) { m_channels = channels; }
    void setGiveUpMs(qint64 giveUpMs) { m_giveUpMs = giveUpMs; }

    // A wanted query of the channel: in posts.searches when it goes out now,
    // else held.
    QueryId ask(int channel, qint64 nowMs, Posts *posts);
    // One batch (end false) or the end of the channel's oldest query not over.
    Answer answer(int channel, bool end, qint64 nowMs);
    // The operator's Cancel of these queries: held ones are dropped, sent ones
    // released with the older replaced queries of their channels; their late
    // answers are dropped.
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs);
    // Nothing asked so far is shown any more (a new search, the tab
    // switched, the page closed): the sent queries are answered to their end
    // into nothing and released then; held ones are dropped; given-up ones
    // take no late answer any more.
    Posts replaceAll(qint64 nowMs);
    // The connection ended (its loss, a logout, a new login that replaced
    // it): nothing of it comes or is released any more, held queries are
    // dropped, and its order between channels is to be learned anew.
    void dropSession();
    // These queries went out on a connection that ended (a login that
    // replaced it, a logout, the recorder's loss): nothing more comes of
    // them, nor is their release needed, and the order between channels is
    // to be learned anew. Queries sent since, on the new connection, stay as
    // they are; held ones may go out now.
    Posts dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs);
    // Time passed: the queries past their give-up time are over.
    Posts advance(qint64 nowMs);
    // A release of the channel asked from elsewhere (a playback or a save of
    // it ended): whether it may go out now; changes nothing. False while a
    // wanted or replaced query or a fence of the channel is answered: its own
    // release covers this one.
    bool mayReleaseFromElsewhere(int channel) const;
    // That release went out: it covers the channel's queries sent so far.
    void releasedFromElsewhere(int channel);

    bool isHeld(QueryId query) const;
    // Sent, wanted and not over.
    bool isAnswering(QueryId query) const;
    bool hasHeldQueries() const;
    // Nothing held, and nothing sent that is still to end or to be released.
    bool isIdle() const;

private:
    // Wanted: shown, its end awaited. GivenUp: unanswered its give-up time,
    // or answered past without its end; a late answer still shown. Replaced: answered to its end into nothing,
    // released then. Abandoned: cancelled, or given up and replaced; released
    // as soon as no query of its channel that is to be answered whole is
    // left. Fence: answered whole into nothing.
    enum class Interest { Wanted, GivenUp, Replaced, Abandoned, Fence };
    struct Query
    {
        QueryId id = 0;
        int channel = 0;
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
        qint64 sentAtMs = 0;
        // Answers heard in the session before it went out, and before its first answer.
        quint64 sentAfterHeard = 0;
        quint64 firstHeard = 0;
        qint64 firstAnswerMs = 0;
        int answers = 0;
        // It was asked before a query of another channel began to answer, and
        // stayed unanswered through that whole answer, end included.
        bool waitedThroughAnother = false;
    };
    // Kept: the recorder was seen kOrderProofs times to answer a query of one
    // channel whole, kOrderProofBatches batches and its end, while a query
    // of another channel asked with it waited. Mixed: it answered a query
    // after one of another channel sent later; so for the rest of the
    // connection.
    enum class Order { Unknown, Kept, Mixed };
    static constexpr int kOrderProofs = 3;
    static constexpr int kOrderProofBatches = 2;

    // What the answer tells of the order the recorder keeps between channels.
    void learnOrder(Query &owner, bool end, quint64 heard, qint64 nowMs);
    Query *findSent(QueryId query);
    const Query *findSent(QueryId query) const;
    void send(Query query, qint64 nowMs);
    // A released query of the channel may still answer, and no fence sent
    // after it will tell where its answers stop.
    bool channelHeld(int channel) const;
    // A channel where a fence's answers can be told apart, other than this one.
    int fenceChannel(int heldChannel) const;
    bool toBeAnsweredWhole(const Query &query) const;
    // The queries that waited their give-up time are over.
    void giveUpOverdue(qint64 nowMs, Posts *posts);
    // The query is over; a wanted one is given up.
    void finish(Query &query, Posts *posts);
    // Nothing more is awaited of it: a wanted one is given up, a replaced one abandoned.
    void stopWaitingFor(Query &query, Posts *posts);
    // The channel's released queries not over all went unanswered their give-up time.
    bool heldOnlyByTimedOut(int channel) const;
    // The channel's release, when it is due.
    void releaseIfDue(int channel, Posts *posts);
    void release(int channel);
    // After every change: what is over, the releases that are due, then the
    // held queries that may go out.
    void finishStep(qint64 nowMs, Posts *posts);
    // Forgets the queries that are over and released.
    void forgetFinished();

    qint64 m_giveUpMs;
    QList<int> m_channels;
    QueryId m_nextId = 1;
    quint64 m_nextOrder = 1;
    Order m_order = Order::Unknown;
    int m_orderProofs = 0;
    quint64 m_answersHeard = 0;
    // Per channel, the latest query (by its place in the order) that was answered.
    QHash<int, quint64> m_answeredUpTo;
    // The recorder answered past every query sent before this place (known
    // only where it keeps the order).
    quint64 m_passedBefore = 0;
    // Sent queries, in the order they went out.
    std::deque<Query> m_sent;
    // Held queries, in the order they were asked.
    std::deque<Query> m_held;
};
