#pragma once
// Seeded random sequences of record searches on one recorder, played against
// a search-order rule and a simulated recorder that answers as a real one
// does: all channels of its session in the order asked, or each channel
// apart with their answers mixed (batches, then one end, per query), pausing in the middle of an answer (up to 5 s), slow to begin one
// (up to 60 s), losing an end or a whole answer now and then; a release that
// it ignores (the rest and the end still come) or honours (silent at once, no
// end, though what already left still arrives; its place in the order freed,
// or kept a while).
// Its device is saved, renamed, asked for its information, logged in again
// or lost while it answers.
// After every step the three rules are checked against what the recorder
// sent, the recorder knowing which query each answer answers:
// 1. an answer handed to a query is one the recorder sent for it;
// 2. no answer of a query the page waits for is dropped, a query is given up
//    only once the recorder has nothing more for it, and in the end no query
//    is still held or waited for (the answers of a query sent behind one
//    whose answer the recorder lost can't be told apart: that one is only
//    given up);
// 3. a release never goes out while a search or a fence of its channel is
//    answered, never covers nothing, and in the end every query and fence
//    sent was released once.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace SearchSequences {

using QueryId = quint64;

// What the rule under test tells the page to post: releases, then searches
// in order (fences among them, with their channel), and the queries it gave
// up.
struct Posts
{
    QList<int> releases;
    QList<QueryId> searches;
    QHash<QueryId, int> fences;
    QList<QueryId> givenUp;
};

struct Answer
{
    QueryId query = 0;
    bool ended = false;
    Posts posts;
};

// The rule for one recorder session, as the page drives it.
class SearchRule
{
public:
    virtual ~SearchRule() = default;
    // The recorder's channels, 1..count.
    virtual void setChannelCount(int count) = 0;
    // A new wanted query; posts as it says.
    virtual QueryId ask(int channel, qint64 nowMs, Posts *posts) = 0;
    virtual Answer answer(int channel, bool end, qint64 nowMs) = 0;
    virtual Posts cancel(const QList<QueryId> &queries, qint64 nowMs) = 0;
    // A new search, the tab switched or the page closed.
    virtual Posts replaceAll(qint64 nowMs) = 0;
    // What happened to the recorder's device, as the client hears of it.
    virtual void deviceEvent(int event) = 0;
    virtual Posts advance(qint64 nowMs) = 0;
    virtual bool releaseFromElsewhere(int channel) = 0;
    virtual bool hasHeldQueries() const = 0;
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

struct Outcome
{
    bool passed = true;
    // The seed, the recorder and every step up to the broken rule.
    QString report;
    int steps = 0;
};

// Plays one sequence of about `events` steps on a recorder of 1-4 channels.
Outcome play(SearchRule &rule, Recorder recorder, Channels channels, quint64 seed, int events);

QString recorderName(Recorder recorder, Channels channels);

} // namespace SearchSequences
