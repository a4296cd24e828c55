// Seeded random sequences of searches, cancels, replaced searches, a device
// saved, renamed, asked for its information, logged in again or lost,
// releases from elsewhere and the passing of time, played against the record
// model of the playback page (its search rule and its windows) and a
// simulated recorder of each kind (or its channels of different kinds),
// answering its channels in order or mixed, changing on its connection, with
// recordings over midnight and over the searches' edges, batches down to one
// record, pauses, slow starts (past the give-up too), lost ends, and late
// replies of an ended connection, also after the next connection's answers.
// TALVEX_SEQUENCE_SEED=<seed> plays that one sequence alone;
// TALVEX_SEQUENCE_FIRST=<seed> and TALVEX_SEQUENCE_COUNT=<n> play n sequences
// from that seed on (by hand, farther than the run below).

#include "core/ConnectionNumbers.h"
#include "playback/PlaybackRecordModel.h"
#include "search_sequence_fixture.h"

#include <QtTest>

#include <QVarLengthArray>

#include <algorithm>
#include <ctime>

namespace {

using namespace SearchSequences;

constexpr int kRecorderId = 7;

// The record model as the page drives it: one window a query.
class ModelRule : public SearchRule
{
public:
    ModelRule()
    {
        m_model.setClock([this] { return m_nowMs; });
        m_model.setConnectionOf([this](int) { return m_connection; });
    }
    QueryId ask(int channel, const Span &span, int kind, qint64 nowMs, Posts *posts) override
    {
        m_nowMs = nowMs;
        PlaybackRecordModel::Binding binding;
        binding.wndIndex = ++m_windows;
        binding.deviceId = kRecorderId;
        binding.channel = channel;
        binding.recordClass = kind;
        binding.beginTime = QDateTime::fromSecsSinceEpoch(span.from);
        binding.endTime = QDateTime::fromSecsSinceEpoch(span.to);
        // Three days before its first local day, where windowRecords() starts looking.
        m_firstDays.insert(binding.wndIndex, QDateTime::fromSecsSinceEpoch(span.from).date().addDays(-3));
        *posts = convert(m_model.addQuery(binding));
        return QueryId(binding.wndIndex);
    }
    Answer answer(int channel, const RecordAttribute *records, int count, qint64 nowMs) override
    {
        m_nowMs = nowMs;
        const PlaybackRecordModel::Delivery delivery = m_model.deliver(kRecorderId, channel, records, count);
        Answer answer;
        answer.query = QueryId(delivery.wndIndex);
        answer.ended = delivery.ended;
        answer.kept = delivery.records;
        answer.untold = delivery.untold;
        answer.posts = convert(delivery.requests);
        for (int window : delivery.alsoWhole)
            answer.alsoWhole.append(QueryId(window));
        for (int window : delivery.alsoUntold)
            answer.alsoUntold.append(QueryId(window));
        for (int window : delivery.alsoFilled)
            answer.alsoFilled.append(QueryId(window));
        return answer;
    }
    Posts cancel(const QList<QueryId> &, qint64 nowMs) override
    {
        m_nowMs = nowMs;
        return convert(m_model.cancelPendingQueries());
    }
    Posts replaceAll(qint64 nowMs) override
    {
        m_nowMs = nowMs;
        return convert(m_model.reset());
    }
    // As the page hears of it: a notice (none for a saved or renamed device).
    Posts deviceEvent(int event, qint64 nowMs) override
    {
        m_nowMs = nowMs;
        static const int notices[][3] = {{0, 0, 0}, {0, 0, 0}, {402, 1, 0}, {401, 1, 0}, {801, 1, 233}};
        const int *notice = notices[event];
        if (!ConnectionNumbers::endsConnection(notice[0], notice[1], notice[2]))
            return Posts();
        // Every query sent so far went out on the connection that ended.
        return convert(m_model.connectionEnded(kRecorderId, ++m_connection).requests);
    }
    Posts advance(qint64 nowMs) override
    {
        m_nowMs = nowMs;
        return convert(m_model.advance());
    }
    bool releaseFromElsewhere(int channel) override
    {
        if (!m_model.mayReleaseChannel(kRecorderId, channel))
            return false;
        m_model.channelReleased(kRecorderId, channel);
        return true;
    }
    bool hasHeldQueries() const override { return m_model.hasWaitingQueries(); }
    bool saysEndUncertain() const override { return m_model.hasUncertainEnds(); }
    bool saysUntold(QueryId query) const override { return m_model.mayLackRecords(int(query)); }
    QList<const RecordAttribute *> windowRecords(QueryId query) const override
    {
        const int window = int(query);
        QList<const RecordAttribute *> held;
        if (!m_model.hasBinding(window))
            return held;
        // Every record once, on the first day it is listed under.
        QVarLengthArray<const RecordAttribute *, 256> seen; // sorted
        const QDate first = m_firstDays.value(window);
        const QDate last = first.addDays(10);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            for (const RecordAttribute *record : m_model.recordsOfDay(window, day)) {
                const auto at = std::lower_bound(seen.begin(), seen.end(), record);
                if (at == seen.end() || *at != record) {
                    seen.insert(at, record);
                    held.append(record);
                }
            }
        }
        return held;
    }

private:
    Posts convert(const PlaybackRecordModel::Requests &requests)
    {
        Posts posts;
        for (const QPair<int, int> &release : requests.releases)
            posts.releases.append(release.second);
        for (const PlaybackRecordModel::Binding &binding : requests.searches) {
            if (binding.wndIndex > 0) {
                posts.searches.append(QueryId(binding.wndIndex));
                continue;
            }
            Marker marker;
            marker.id = ++m_markers;
            marker.channel = binding.channel;
            marker.span = {binding.beginTime.toSecsSinceEpoch(), binding.endTime.toSecsSinceEpoch()};
            marker.kind = binding.recordClass;
            posts.searches.append(marker.id);
            posts.markers.append(marker);
        }
        for (int window : requests.givenUpWindows)
            posts.givenUp.append(QueryId(window));
        for (int window : requests.endTakenWindows)
            posts.givenUpEndTaken.append(QueryId(window));
        return posts;
    }

    PlaybackRecordModel m_model;
    qint64 m_nowMs = 0;
    int m_windows = 0;
    int m_connection = 1;
    // The queries the page adds are numbered apart from its windows.
    QueryId m_markers = 1000000;
    QHash<int, QDate> m_firstDays;
};

constexpr int kSequences = 1600;
constexpr int kEvents = 40;
constexpr quint64 kFirstSeed = 85000;
// How many broken sequences a failing row names with their broken rule.
constexpr int kNamed = 12;

} // namespace

class TestSearchOrderSequences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rulesHoldOnEveryRoad_data();
    void rulesHoldOnEveryRoad();
    void rulesHoldOnRoadsFoundFarther_data();
    void rulesHoldOnRoadsFoundFarther();
};

void TestSearchOrderSequences::initTestCase()
{
    // The local zone read once: unset, the C library reads its file again at
    // every local time, and the sequences ask for many.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

void TestSearchOrderSequences::rulesHoldOnEveryRoad_data()
{
    QTest::addColumn<int>("recorder");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("change");
    const auto row = [](Recorder recorder, Channels channels, Change change) {
        QTest::newRow(qPrintable(recorderName(recorder, channels, change)))
            << int(recorder) << int(channels) << int(change);
    };
    for (Recorder recorder : {Recorder::IgnoresRelease, Recorder::HonoursKeepingPlace, Recorder::HonoursFreeingPlace}) {
        row(recorder, Channels::InOrder, Change::None);
        row(recorder, Channels::Mixed, Change::None);
        row(recorder, Channels::InOrder, Change::OrderedThenMixed);
    }
    for (Recorder recorder : {Recorder::HonoursKeepingPlace, Recorder::HonoursFreeingPlace}) {
        for (Channels channels : {Channels::InOrder, Channels::Mixed})
            row(recorder, channels, Change::HonoursThenIgnores);
    }
    for (Channels channels : {Channels::InOrder, Channels::Mixed})
        row(Recorder::MixedKinds, channels, Change::None);
}

void TestSearchOrderSequences::rulesHoldOnEveryRoad()
{
    QFETCH(int, recorder);
    QFETCH(int, channels);
    QFETCH(int, change);
    bool onlyOne = false;
    const quint64 chosen = qEnvironmentVariable("TALVEX_SEQUENCE_SEED").toULongLong(&onlyOne);
    bool firstChosen = false;
    const quint64 chosenFirst = qEnvironmentVariable("TALVEX_SEQUENCE_FIRST").toULongLong(&firstChosen);
    bool countChosen = false;
    const int chosenCount = qEnvironmentVariable("TALVEX_SEQUENCE_COUNT").toInt(&countChosen);
    const quint64 first = onlyOne ? chosen : firstChosen ? chosenFirst : kFirstSeed;
    const int count = onlyOne ? 1 : countChosen && chosenCount > 0 ? chosenCount : kSequences;
    int steps = 0;
    QList<quint64> broken;
    QStringList reasons;
    QString firstReport;
    for (int n = 0; n < count; ++n) {
        ModelRule rule;
        const Outcome outcome =
            play(rule, Recorder(recorder), Channels(channels), Change(change), first + quint64(n), kEvents);
        if (!outcome.passed) {
            if (onlyOne)
                QFAIL(qPrintable(outcome.report));
            if (broken.isEmpty())
                firstReport = outcome.report;
            broken << first + quint64(n);
            if (reasons.size() < kNamed)
                reasons << outcome.report.section(QLatin1Char('\n'), 0, 0);
        }
        steps += outcome.steps;
    }
    // The sequences took many steps each: a player that stops early tests nothing.
    QVERIFY(steps > count * kEvents);
    if (broken.isEmpty())
        return;
    const QString summary = QStringLiteral("%1 of %2 sequences break a rule:\n  %3\nthe first:\n%4")
                                .arg(broken.size())
                                .arg(count)
                                .arg(reasons.join(QStringLiteral("\n  ")), firstReport);
    QFAIL(qPrintable(summary));
}

// Sequences beyond the ones played above that once broke a rule: a late end
// of an ended connection taken for a later query's, a query given up while
// answers that may be its kept coming, and windows told whole by an earlier
// query's end though they had not kept every record of their span. And some
// of the ones above: a record another answer cut at a half day's edge taken
// as owed to a wider query (85050); a record every history gives a window,
// each by another batch (85582); records given to a window an empty answer
// had left complete (86273); late ends of ended queries over alike spans
// (85559), and of more of them than the histories can tell apart (85168); a
// record a merged history listed taken for a repeat (86347); a given-up
// window's records carried by a later answer (85588). And records over a
// window's edge an earlier answer listed, taken for its cut version while
// the recorder might cut, though a later record showed it lists them whole
// (1735256 after a marker's answer, 912977, 915787 with channels mixed,
// 1731113 one ending a second past the edge).
void TestSearchOrderSequences::rulesHoldOnRoadsFoundFarther_data()
{
    QTest::addColumn<int>("recorder");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("change");
    QTest::addColumn<quint64>("seed");
    const auto row = [](Recorder recorder, Channels channels, quint64 seed) {
        QTest::addRow("%s, seed %llu", qPrintable(recorderName(recorder, channels, Change::None)),
                      static_cast<unsigned long long>(seed))
            << int(recorder) << int(channels) << int(Change::None) << seed;
    };
    row(Recorder::IgnoresRelease, Channels::InOrder, 305140);
    row(Recorder::HonoursFreeingPlace, Channels::Mixed, 501129);
    row(Recorder::HonoursKeepingPlace, Channels::InOrder, 504834);
    row(Recorder::HonoursFreeingPlace, Channels::Mixed, 700313);
    row(Recorder::MixedKinds, Channels::InOrder, 700406);
    row(Recorder::IgnoresRelease, Channels::InOrder, 85050);
    row(Recorder::IgnoresRelease, Channels::InOrder, 85582);
    row(Recorder::IgnoresRelease, Channels::InOrder, 86273);
    row(Recorder::IgnoresRelease, Channels::InOrder, 85559);
    row(Recorder::MixedKinds, Channels::Mixed, 85168);
    row(Recorder::IgnoresRelease, Channels::InOrder, 86347);
    row(Recorder::IgnoresRelease, Channels::InOrder, 85588);
    row(Recorder::MixedKinds, Channels::InOrder, 1735256);
    row(Recorder::HonoursKeepingPlace, Channels::InOrder, 912977);
    row(Recorder::HonoursKeepingPlace, Channels::Mixed, 915787);
    row(Recorder::MixedKinds, Channels::InOrder, 1731113);
}

void TestSearchOrderSequences::rulesHoldOnRoadsFoundFarther()
{
    QFETCH(int, recorder);
    QFETCH(int, channels);
    QFETCH(int, change);
    QFETCH(quint64, seed);
    ModelRule rule;
    const Outcome outcome = play(rule, Recorder(recorder), Channels(channels), Change(change), seed, kEvents);
    QVERIFY2(outcome.passed, qPrintable(outcome.report));
    QVERIFY(outcome.steps > kEvents);
}

QTEST_MAIN(TestSearchOrderSequences)
#include "tst_search_order_sequences.moc"
