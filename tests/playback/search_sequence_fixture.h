#pragma once
// Seeded random sequences of record searches on one recorder, played against
// the page's search rule and a simulated recorder that answers as a real one
// does. It holds recordings of its own for each channel and each record type
// (some run over midnight or over a search's edges, some end one second into
// a search; a channel may record sparsely, a few minutes a day from a
// midnight among the searched days on: its first recorded day); a query's
// answer is every recording of its channel and type that meets its span,
// whole or cut to the span asked (a recorder does one or the other), in
// batches of any size down to one record, then one end. It answers
// all channels of its session in the order asked, or each channel apart with
// their answers mixed; pauses in the middle of an answer (up to 5 s, or
// after its first batch up to past the page's give-up); is slow to begin one
// (up to 60 s, now and then past the give-up), holding the channel's later
// answers behind it; loses an end now and then; ignores a release (the rest
// and the end still come) or honours it (silent at once, no end, though what
// already left still arrives; its place in the order freed, or kept a
// while), or each channel one way or the other. A recorder may change on one
// connection: from answering in order to mixing, or from honouring the
// release to ignoring it. Searches ask for whole days or half days (a
// morning and an afternoon share their noon second), spans that don't meet,
// that overlap or are the same, of one record type or another.
// Its device is saved, renamed, asked for its information, logged in again
// or lost while it answers; what the lost connection still had to send is
// lost (its queries never answered), or comes late, its queries' answers in
// no order among themselves nor with the next connection's.
// After every step the rules are checked against the recorder's side, which
// knows each query's whole answer and which query each answer answers, and
// against the histories of each channel that the pieces the page received
// allow (search_histories_fixture.h), enumerated from the recorder's
// promises, not from the rule; no check is skipped for what the page says:
// 1. a window holds only recordings of its query (its channel and type,
//    meeting its span), each once, whatever its word; a query is ended only
//    with its whole answer in its window, or with the page saying its answer
//    can't be told whole; where the answers tell it whole (sent with every
//    earlier query of its channel answered to its end, nothing else on its
//    channel since, no release), its own end ends it whole; and a word that
//    its answer is not whole (an end that can't be told, a give-up) is false
//    where every history ends it whole with the same records, and a word of
//    doubt is false where the histories disagree but an order marker asked
//    then on a record the channel listed, clear of every span still owed,
//    would have made them agree and none went out;
// 2. by its word and after it, a window holds every record that every
//    history gives it (its own answer's, or another answer's of its type
//    meeting its span, as its own answer lists it); a query is given up
//    only after its channel was silent for the give-up time since it went
//    out; an end the page takes for another query's leaves the page saying
//    its end is uncertain; a held search is told, and in the end no query is
//    still held or waited for;
// 3. a release never goes out while a search of its channel is answered,
//    never covers nothing, and in the end every query sent was released
//    once.

#include "records/SharedRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace SearchSequences {

using QueryId = quint64;

// What the rule under test tells the page to post: releases, then searches
// in order, and the queries it gave up.
// A search's span, seconds since 1970, both ends included.
struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

// A query the rule adds on its own, shown nowhere: its id is among the
// searches.
struct Marker
{
    QueryId id = 0;
    int channel = 0;
    Span span;
    int kind = 0;
};

struct Posts
{
    QList<int> releases;
    QList<QueryId> searches;
    QList<QueryId> givenUp;
    // Those of givenUp the page says may have been whole: their end may
    // have been taken for another's.
    QList<QueryId> givenUpEndTaken;
    QList<Marker> markers;
};

// Where an answer went: the query whose window took it (0: none), whether it
// ended that query, and how many of its records the window kept.
struct Answer
{
    QueryId query = 0;
    bool ended = false;
    int kept = 0;
    // An end whose query's answer can't be told whole, and the page says so.
    bool untold = false;
    Posts posts;
    // Later queries whose windows this end leaves whole, whoever's end it was.
    QList<QueryId> alsoWhole;
    // Later queries whose windows this piece ends saying they may lack
    // records, and those that kept records of this batch.
    QList<QueryId> alsoUntold;
    QList<QueryId> alsoFilled;
};

// The rule for one recorder session, as the page drives it.
class SearchRule
{
public:
    virtual ~SearchRule() = default;
    // A new wanted query of one window for the record type `kind`; posts as it says.
    virtual QueryId ask(int channel, const Span &span, int kind, qint64 nowMs, Posts *posts) = 0;
    // A batch of count records, or for count 0 the end.
    virtual Answer answer(int channel, const RecordAttribute *records, int count, qint64 nowMs) = 0;
    virtual Posts cancel(const QList<QueryId> &queries, qint64 nowMs) = 0;
    // A new search, the tab switched or the page closed.
    virtual Posts replaceAll(qint64 nowMs) = 0;
    // What happened to the recorder's device, as the client hears of it.
    // What is to be posted then: held queries may go out on the new connection.
    virtual Posts deviceEvent(int event, qint64 nowMs) = 0;
    virtual Posts advance(qint64 nowMs) = 0;
    virtual bool releaseFromElsewhere(int channel) = 0;
    virtual bool hasHeldQueries() const = 0;
    // The page says a search's own end may have been taken for a cancelled one's.
    virtual bool saysEndUncertain() const = 0;
    // The page says records of the query may have come in an earlier
    // search's answer of another type, and were not kept.
    virtual bool saysUntold(QueryId query) const = 0;
    // The records the window of a query holds, none when it is not shown.
    virtual QList<const RecordAttribute *> windowRecords(QueryId query) const = 0;
};

// MixedKinds: each channel of the recorder one of the three others.
enum class Recorder { IgnoresRelease, HonoursKeepingPlace, HonoursFreeingPlace, MixedKinds };
// Whether the recorder answers its channels' queries in the order asked, or
// each channel apart, their batches mixed.
enum class Channels { InOrder, Mixed };
// The device's settings saved or renamed (no notice), its information asked
// (a 402 reply), logged in again (a 401 reply: the old connection's answers
// all came before it), its connection lost (an 801 offline notice after
// everything it sent).
enum class DeviceEvent { Saved, Renamed, InfoAsked, LoggedInAgain, Lost };
// How the recorder changes once on its connection, at a moment of the sequence.
enum class Change { None, OrderedThenMixed, HonoursThenIgnores };

struct Outcome
{
    bool passed = true;
    // The seed, the recorder and every step up to the broken rule.
    QString report;
    int steps = 0;
};

// Plays one sequence of about `events` steps on a recorder of 1-4 channels.
Outcome play(SearchRule &rule, Recorder recorder, Channels channels, Change change, quint64 seed, int events);

QString recorderName(Recorder recorder, Channels channels, Change change);

} // namespace SearchSequences
