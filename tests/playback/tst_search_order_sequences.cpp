// Seeded random sequences of searches, cancels, replaced searches, a device
// saved, renamed, asked for its information, logged in again or lost,
// releases from elsewhere and the passing of time, played against the
// search-order rule of one recorder and a simulated recorder of each kind,
// answering its channels in order or mixed, with pauses, slow starts and
// lost ends. TALVEX_SEQUENCE_SEED=<seed>
// plays that one sequence alone.

#include "core/ConnectionNumbers.h"
#include "playback/RecorderSearchSession.h"
#include "search_sequence_fixture.h"

#include <QtTest>

namespace {

using namespace SearchSequences;

// The rule class as the page drives it.
class SessionRule : public SearchRule
{
public:
    void setChannelCount(int count) override
    {
        QList<int> channels;
        for (int channel = 1; channel <= count; ++channel)
            channels.append(channel);
        m_session.setChannels(channels);
    }
    QueryId ask(int channel, qint64 nowMs, Posts *posts) override
    {
        RecorderSearchSession::Posts due;
        const QueryId query = m_session.ask(channel, nowMs, &due);
        *posts = convert(due);
        return query;
    }
    Answer answer(int channel, bool end, qint64 nowMs) override
    {
        const RecorderSearchSession::Answer answer = m_session.answer(channel, end, nowMs);
        return {answer.query, answer.ended, convert(answer.posts)};
    }
    Posts cancel(const QList<QueryId> &queries, qint64 nowMs) override
    {
        return convert(m_session.cancel(queries, nowMs));
    }
    Posts replaceAll(qint64 nowMs) override { return convert(m_session.replaceAll(nowMs)); }
    // As the page hears of it: a notice (none for a saved or renamed device).
    void deviceEvent(int event) override
    {
        static const int notices[][3] = {{0, 0, 0}, {0, 0, 0}, {402, 1, 0}, {401, 1, 0}, {801, 1, 233}};
        const int *notice = notices[event];
        if (ConnectionNumbers::endsConnection(notice[0], notice[1], notice[2]))
            m_session.dropSession();
    }
    Posts advance(qint64 nowMs) override { return convert(m_session.advance(nowMs)); }
    bool releaseFromElsewhere(int channel) override
    {
        if (!m_session.mayReleaseFromElsewhere(channel))
            return false;
        m_session.releasedFromElsewhere(channel);
        return true;
    }
    bool hasHeldQueries() const override { return m_session.hasHeldQueries(); }

private:
    static Posts convert(const RecorderSearchSession::Posts &posts)
    {
        return {posts.releases, posts.searches, posts.fences, posts.givenUp};
    }

    RecorderSearchSession m_session;
};

constexpr int kSequences = 1500;
constexpr int kEvents = 40;
constexpr quint64 kFirstSeed = 85000;

} // namespace

class TestSearchOrderSequences : public QObject
{
    Q_OBJECT

private slots:
    void rulesHoldOnEveryRoad_data();
    void rulesHoldOnEveryRoad();
};

void TestSearchOrderSequences::rulesHoldOnEveryRoad_data()
{
    QTest::addColumn<int>("recorder");
    QTest::addColumn<int>("channels");
    for (Channels channels : {Channels::InOrder, Channels::Mixed}) {
        for (Recorder recorder :
             {Recorder::IgnoresRelease, Recorder::HonoursKeepingPlace, Recorder::HonoursFreeingPlace})
            QTest::newRow(qPrintable(recorderName(recorder, channels))) << int(recorder) << int(channels);
    }
}

void TestSearchOrderSequences::rulesHoldOnEveryRoad()
{
    QFETCH(int, recorder);
    QFETCH(int, channels);
    bool onlyOne = false;
    const quint64 chosen = qEnvironmentVariable("TALVEX_SEQUENCE_SEED").toULongLong(&onlyOne);
    const quint64 first = onlyOne ? chosen : kFirstSeed;
    const int count = onlyOne ? 1 : kSequences;
    int steps = 0;
    for (int n = 0; n < count; ++n) {
        SessionRule rule;
        const Outcome outcome = play(rule, Recorder(recorder), Channels(channels), first + quint64(n), kEvents);
        if (!outcome.passed)
            QFAIL(qPrintable(outcome.report));
        steps += outcome.steps;
    }
    // The sequences took many steps each: a player that stops early tests nothing.
    QVERIFY(steps > count * kEvents);
}

QTEST_MAIN(TestSearchOrderSequences)
#include "tst_search_order_sequences.moc"
