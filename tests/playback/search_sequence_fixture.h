#pragma once
// Seeded random sequences of record searches on one recorder, played against
// the page's search rule and a simulated recorder that answers as a real one
// does: all channels of its session in the order asked, or each channel
// apart with their answers mixed (batches of records within the query's
// span, then one end, per query), pausing in the middle of an answer (up to
// 5 s), slow to begin one (up to 60 s), losing an end or a whole answer now
// and then; a release that it ignores (the rest and the end still come) or
// honours (silent at once, no end, though what already left still arrives;
// its place in the order freed, or kept a while). A recorder may change on
// one connection: from answering in order to mixing, or from honouring the
// release to ignoring it. Searches ask for spans that don't meet, that
// overlap, or the same span with another record type.
// Its device is saved, renamed, asked for its information, logged in again
// or lost while it answers.
// After every step the rules are checked against what the recorder sent,
// the recorder knowing which query each answer answers:
// 1. a window holds only records the recorder sent for its own query, none
//    outside its span, and an end handed to a query is its own;
// 2. no record or end of a query the page waits for is dropped, a query is
//    given up only once the recorder has nothing more for it or its own end
//    could not be told from another's (and then the page said so while it
//    waited), a held search is told, and in the end no query is still held
//    or waited for (the answers of a query sent behind one whose answer the
//    recorder lost can't be told apart: that one is only given up);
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
struct Posts
{
    QList<int> releases;
    QList<QueryId> searches;
    QList<QueryId> givenUp;
};

// Where an answer went: the query whose window took it (0: none), whether it
// ended that query, and how many of its records the window kept.
struct Answer
{
    QueryId query = 0;
    bool ended = false;
    int kept = 0;
    Posts posts;
};

// A search's span, seconds since 1970, both ends included.
struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

// The rule for one recorder session, as the page drives it.
class SearchRule
{
public:
    virtual ~SearchRule() = default;
    // A new wanted query of one window; posts as it says.
    virtual QueryId ask(int channel, const Span &span, qint64 nowMs, Posts *posts) = 0;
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
    // The records the window of a query holds, none when it is not shown.
    virtual QList<const RecordAttribute *> windowRecords(QueryId query) const = 0;
};

enum class Recorder { IgnoresRelease, HonoursKeepingPlace, HonoursFreeingPlace };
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
