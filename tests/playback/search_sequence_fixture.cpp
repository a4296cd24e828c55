#include "search_sequence_fixture.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>

namespace SearchSequences {

namespace {

constexpr qint64 kFirstAnswerMs = 50;
constexpr qint64 kBatchGapMs = 10;
// Answers already on their way when the session drops still arrive.
constexpr qint64 kLateAfterDropMs = 200;
// Answers already on their way when a release comes still arrive.
constexpr qint64 kInFlightMs = 20;
// A replaced query the recorder never answers is given up this long after it went out.
constexpr qint64 kReplacedGiveUpMs = 61000;
// The page's give-up of its search, counted from its last request.
constexpr qint64 kGiveUpMs = 62000;

struct Piece
{
    QueryId query = 0;
    int channel = 0;
    bool end = false;
    qint64 dueMs = 0;
    // Not before its query's first answer could come.
    qint64 earliestMs = 0;
};

// One recorder session: every answer leaves at its due time, in the order of
// the requests (due = max(now + latency, last due)).
class SimulatedRecorder
{
public:
    explicit SimulatedRecorder(Recorder kind) : m_kind(kind) {}

    void search(QueryId query, int channel, int batches, bool answers, qint64 firstAnswerMs, qint64 nowMs)
    {
        if (!answers)
            return;
        qint64 due = std::max(nowMs + firstAnswerMs, m_lastDueMs);
        for (int batch = 0; batch <= batches; ++batch) {
            m_pending.push_back({query, channel, batch == batches, due, nowMs + firstAnswerMs});
            m_lastDueMs = due;
            due += kBatchGapMs;
        }
    }

    void release(int channel, qint64 nowMs)
    {
        if (m_kind == Recorder::IgnoresRelease)
            return;
        // What already left before the release came still arrives.
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [channel, nowMs](const Piece &piece) {
                                           return piece.channel == channel && piece.dueMs > nowMs + kInFlightMs;
                                       }),
                        m_pending.end());
        if (m_kind == Recorder::HonoursKeepingPlace) {
            // The silenced answers' time stays taken: later queries come after it.
            return;
        }
        if (m_kind == Recorder::HonoursFreeingPlace) {
            // The silenced answers' time is given to the rest, in the same order.
            qint64 previous = nowMs - kBatchGapMs;
            for (Piece &piece : m_pending) {
                piece.dueMs = std::max(piece.earliestMs, previous + kBatchGapMs);
                previous = piece.dueMs;
            }
        }
        m_lastDueMs = m_pending.empty() ? nowMs : m_pending.back().dueMs;
    }

    // The connection went: only what was already on its way still comes.
    void drop(qint64 nowMs)
    {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [nowMs](const Piece &piece) { return piece.dueMs > nowMs + kLateAfterDropMs; }),
                        m_pending.end());
        m_lastDueMs = m_pending.empty() ? nowMs : m_pending.back().dueMs;
    }

    bool isQuiet() const { return m_pending.empty(); }

    bool next(qint64 untilMs, Piece *piece)
    {
        if (m_pending.empty() || m_pending.front().dueMs > untilMs)
            return false;
        *piece = m_pending.front();
        m_pending.pop_front();
        return true;
    }

private:
    Recorder m_kind;
    std::deque<Piece> m_pending;
    qint64 m_lastDueMs = 0;
};

enum class State { Held, Sent, Ended, Cancelled, GivenUp, Replaced, Dropped };

const char *stateName(State state)
{
    switch (state) {
    case State::Held: return "held";
    case State::Sent: return "sent";
    case State::Ended: return "ended";
    case State::Cancelled: return "cancelled";
    case State::GivenUp: return "given up";
    case State::Replaced: return "replaced";
    case State::Dropped: return "dropped";
    }
    return "?";
}

struct Asked
{
    int channel = 0;
    State state = State::Held;
    int session = 0;
    // The operator's search it belongs to.
    int search = 0;
    bool sent = false;
    bool covered = false;
    // The recorder never answers it (its reply is lost).
    bool unanswered = false;
    int batches = 0;
    // How long the recorder takes to start its answer.
    qint64 firstAnswerMs = kFirstAnswerMs;
    qint64 sentAtMs = 0;
    // Cancelled or given up, or an older query of a channel whose later
    // query was: its release is due.
    bool abandoned = false;
    // Its answers can't be told apart: sent behind one of its channel that
    // the recorder never answered and that nothing had given up.
    bool exempt = false;
};

class Player
{
public:
    Player(SearchRule &rule, Recorder kind, quint64 seed)
        : m_rule(rule), m_recorder(kind), m_random(seed), m_kind(kind), m_seed(seed)
    {
        m_channels = int(pick(1, 3));
    }

    Outcome run(int events)
    {
        log(QStringLiteral("%1 channel(s)").arg(m_channels));
        for (int step = 0; step < events && m_failure.isEmpty(); ++step)
            randomEvent();
        if (m_failure.isEmpty())
            finish();
        Outcome outcome;
        outcome.steps = m_log.size();
        outcome.passed = m_failure.isEmpty();
        if (!outcome.passed) {
            outcome.report = QStringLiteral("seed %1, recorder %2: %3\nsteps:\n  %4")
                                 .arg(m_seed)
                                 .arg(recorderName(m_kind), m_failure, m_log.join(QStringLiteral("\n  ")));
        }
        return outcome;
    }

private:
    quint64 pick(quint64 low, quint64 high) { return std::uniform_int_distribution<quint64>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= quint64(percent); }

    void log(const QString &line) { m_log.append(QStringLiteral("t=%1 %2").arg(m_nowMs).arg(line)); }
    void fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
    }

    QList<QueryId> pendingOfCurrent() const
    {
        QList<QueryId> pending;
        for (QueryId query : m_current) {
            const State state = m_asked.at(query).state;
            if (state == State::Held || state == State::Sent)
                pending.append(query);
        }
        return pending;
    }

    void randomEvent()
    {
        const quint64 roll = pick(1, 100);
        if (roll <= 18)
            search();
        else if (roll <= 43)
            pass(qint64(pick(1, 100)));
        else if (roll <= 63)
            pass(qint64(pick(200, 1500)));
        else if (roll <= 67)
            pass(3000);
        else if (roll <= 68)
            pass(65000);
        else if (roll <= 76)
            cancel();
        else if (roll <= 81)
            giveUp();
        else if (roll <= 86)
            replaceAll(chance(50) ? "tab switched" : "page closed");
        else if (roll <= 89)
            dropSession();
        else
            releaseFromElsewhere();
    }

    void search()
    {
        replaceAll("new search");
        ++m_search;
        const int windows = int(pick(1, 3));
        QStringList asked;
        for (int window = 0; window < windows; ++window) {
            const int channel = int(pick(1, quint64(m_channels)));
            Asked query;
            query.channel = channel;
            query.session = m_session;
            query.search = m_search;
            query.unanswered = chance(4);
            query.batches = chance(10) ? int(pick(60, 250)) : int(pick(0, 6));
            // A long search takes the recorder a while to start answering.
            if (chance(10))
                query.firstAnswerMs = qint64(pick(1000, 5000));
            Posts posts;
            const QueryId id = m_rule.ask(channel, m_nowMs, &posts);
            if (m_asked.count(id)) {
                fail(QStringLiteral("query number %1 given twice").arg(id));
                return;
            }
            m_asked[id] = query;
            m_current.append(id);
            asked.append(QStringLiteral("q%1 ch%2 %3%4, first answer after %5 ms")
                             .arg(id)
                             .arg(channel)
                             .arg(query.unanswered ? QStringLiteral("unanswered") : QString::number(query.batches))
                             .arg(query.unanswered ? QString() : QStringLiteral(" batches"))
                             .arg(query.firstAnswerMs));
            log(QStringLiteral("search asks %1").arg(asked.last()));
            post(posts);
        }
    }

    void cancel()
    {
        const QList<QueryId> pending = pendingOfCurrent();
        if (pending.isEmpty())
            return;
        for (QueryId query : pending)
            m_asked[query].state = State::Cancelled;
        abandon(pending);
        m_current.clear();
        log(QStringLiteral("Cancel"));
        post(m_rule.cancel(pending, m_nowMs));
    }

    // The page gives up a search that went unanswered for its give-up time
    // since its last query went out; not while one of them is held.
    void giveUp()
    {
        qint64 lastSentMs = -1;
        for (QueryId query : pendingOfCurrent()) {
            const Asked &asked = m_asked.at(query);
            if (asked.state == State::Held)
                return;
            lastSentMs = std::max(lastSentMs, asked.sentAtMs);
        }
        if (lastSentMs >= 0 && m_nowMs < lastSentMs + kGiveUpMs)
            pass(lastSentMs + kGiveUpMs - m_nowMs);
        const QList<QueryId> pending = pendingOfCurrent();
        if (pending.isEmpty() || !m_failure.isEmpty())
            return;
        for (QueryId query : pending)
            m_asked[query].state = State::GivenUp;
        abandon(pending);
        log(QStringLiteral("give-up"));
        post(m_rule.giveUp(pending, m_nowMs));
    }

    void abandon(const QList<QueryId> &queries)
    {
        for (QueryId id : queries) {
            const Asked &given = m_asked.at(id);
            for (auto &asked : m_asked) {
                Asked &older = asked.second;
                if (asked.first == id
                    || (older.sent && given.sent && older.session == given.session && older.channel == given.channel
                        && older.sentAtMs <= given.sentAtMs))
                    older.abandoned = true;
            }
        }
    }

    void replaceAll(const char *why)
    {
        for (QueryId query : qAsConst(m_current)) {
            Asked &asked = m_asked[query];
            if (asked.state == State::Held || asked.state == State::Sent || asked.state == State::GivenUp)
                asked.state = asked.state == State::Held ? State::Dropped : State::Replaced;
        }
        m_current.clear();
        log(QString::fromLatin1(why));
        post(m_rule.replaceAll(m_nowMs));
    }

    void dropSession()
    {
        log(QStringLiteral("the recorder drops"));
        for (auto &asked : m_asked) {
            if (asked.second.session == m_session && asked.second.state != State::Ended)
                asked.second.state = State::Dropped;
        }
        m_current.clear();
        ++m_session;
        m_recorder.drop(m_nowMs);
        m_rule.dropSession(m_nowMs);
    }

    void releaseFromElsewhere()
    {
        const int channel = int(pick(1, quint64(m_channels)));
        const bool posted = m_rule.releaseFromElsewhere(channel, m_nowMs);
        log(QStringLiteral("a release of ch%1 from elsewhere: %2").arg(channel).arg(posted ? "posted" : "held back"));
        if (posted)
            release(channel, false);
    }

    // Time passes; the recorder's answers arrive at their due times.
    void pass(qint64 ms)
    {
        const qint64 until = m_nowMs + ms;
        Piece piece;
        while (m_failure.isEmpty() && m_recorder.next(until, &piece)) {
            m_nowMs = std::max(m_nowMs, piece.dueMs);
            // The page's timer looks in between answers too.
            post(m_rule.advance(m_nowMs));
            deliver(piece);
        }
        m_nowMs = until;
        post(m_rule.advance(m_nowMs));
    }

    void deliver(const Piece &piece)
    {
        const Answer answer = m_rule.answer(piece.channel, piece.end, m_nowMs);
        const Asked &truth = m_asked.at(piece.query);
        log(QStringLiteral("%1 of q%2 ch%3 -> %4%5")
                .arg(piece.end ? "end" : "batch")
                .arg(piece.query)
                .arg(piece.channel)
                .arg(answer.query ? QStringLiteral("q%1").arg(answer.query) : QStringLiteral("none"))
                .arg(answer.ended ? " ended" : ""));
        // Within one search, a window's answers sent behind one the recorder
        // never answered can't be told apart from the next window's.
        const bool untold = answer.query != 0 && truth.exempt && m_asked.at(answer.query).search == truth.search;
        if (answer.query != 0 && answer.query != piece.query && !untold) {
            fail(QStringLiteral("rule 1: an answer of q%1 was given to q%2").arg(piece.query).arg(answer.query));
            return;
        }
        if (answer.query != 0) {
            const State state = m_asked.at(answer.query).state;
            if (state != State::Sent && state != State::GivenUp) {
                fail(QStringLiteral("rule 1: an answer of q%1 was shown though it is %2")
                         .arg(answer.query)
                         .arg(stateName(state)));
                return;
            }
        }
        if (answer.ended && !piece.end && !untold) {
            fail(QStringLiteral("rule 1: a batch of q%1 ended it").arg(piece.query));
            return;
        }
        if (truth.state == State::Sent && !truth.exempt && (answer.query == 0 || (piece.end && !answer.ended))) {
            fail(QStringLiteral("rule 2: the %1 of q%2, which the page waits for, was dropped")
                     .arg(piece.end ? "end" : "batch")
                     .arg(piece.query));
            return;
        }
        // A given-up query's late answers are still shown, until the next search.
        if (truth.state == State::GivenUp && !truth.exempt && answer.query != piece.query) {
            fail(QStringLiteral("rule 2: a late %1 of the given-up q%2 was dropped")
                     .arg(piece.end ? "end" : "batch")
                     .arg(piece.query));
            return;
        }
        if (answer.ended)
            m_asked[answer.query].state = State::Ended;
        post(answer.posts);
    }

    void post(const Posts &posts)
    {
        for (int channel : posts.releases)
            release(channel, true);
        for (QueryId query : posts.searches)
            send(query);
    }

    void release(int channel, bool byTheRule)
    {
        if (!m_failure.isEmpty())
            return;
        log(QStringLiteral("release ch%1").arg(channel));
        int covered = 0;
        for (auto &asked : m_asked) {
            Asked &query = asked.second;
            if (query.session != m_session || query.channel != channel || !query.sent)
                continue;
            if (query.state == State::Sent) {
                fail(QStringLiteral("rule 3: ch%1 released while q%2 of it is answered").arg(channel).arg(asked.first));
                return;
            }
            if (!query.covered) {
                query.covered = true;
                ++covered;
            }
        }
        if (byTheRule && covered == 0) {
            fail(QStringLiteral("rule 3: a second release of ch%1").arg(channel));
            return;
        }
        m_recorder.release(channel, m_nowMs);
    }

    void send(QueryId id)
    {
        if (!m_failure.isEmpty())
            return;
        auto asked = m_asked.find(id);
        if (asked == m_asked.end() || asked->second.sent) {
            fail(QStringLiteral("q%1 sent twice or never asked").arg(id));
            return;
        }
        Asked &query = asked->second;
        if (query.state != State::Held && query.state != State::Sent) {
            fail(QStringLiteral("q%1 sent though it is %2").arg(id).arg(stateName(query.state)));
            return;
        }
        for (const auto &other : m_asked) {
            const Asked &ahead = other.second;
            if (other.first != id && ahead.sent && ahead.session == query.session && ahead.channel == query.channel
                && ahead.state != State::Ended && (ahead.unanswered || ahead.exempt) && !ahead.abandoned
                && m_nowMs - ahead.sentAtMs < kReplacedGiveUpMs)
                query.exempt = true;
        }
        query.sent = true;
        query.sentAtMs = m_nowMs;
        query.state = State::Sent;
        log(QStringLiteral("send q%1").arg(id));
        m_recorder.search(id, query.channel, query.batches, !query.unanswered, query.firstAnswerMs, m_nowMs);
    }

    // The recorder answers all; the page gives up what it still waits for.
    void finish()
    {
        log(QStringLiteral("-- the recorder answers all it will"));
        // Held queries go out within a quiet time of the recorder falling
        // silent, or behind one it had not begun to answer, within the time
        // a recorder may take to start an answer; and are answered in turn.
        for (int quietSteps = 0, step = 0; step < 4000 && m_failure.isEmpty(); ++step) {
            if (quietSteps >= 10 && (!m_rule.hasHeldQueries() || quietSteps * 500 > kReplacedGiveUpMs + 2000))
                break;
            pass(500);
            quietSteps = m_recorder.isQuiet() ? quietSteps + 1 : 0;
        }
        if (m_failure.isEmpty() && m_rule.hasHeldQueries())
            fail(QStringLiteral("rule 2: a query is still held with the recorder quiet"));
        for (const auto &asked : m_asked) {
            const Asked &query = asked.second;
            if (m_failure.isEmpty() && query.state == State::Held)
                fail(QStringLiteral("rule 2: q%1 is still held").arg(asked.first));
            if (m_failure.isEmpty() && query.state == State::Sent && !query.exempt && !query.unanswered)
                fail(QStringLiteral("rule 2: q%1 was answered to its end but did not end").arg(asked.first));
        }
        giveUp();
        for (int second = 0; second < 80 && m_failure.isEmpty(); ++second)
            pass(1000);
        for (const auto &asked : m_asked) {
            const Asked &query = asked.second;
            if (m_failure.isEmpty() && query.sent && query.session == m_session && !query.covered)
                fail(QStringLiteral("rule 3: q%1 (%2) was never released").arg(asked.first).arg(stateName(query.state)));
        }
    }

    SearchRule &m_rule;
    SimulatedRecorder m_recorder;
    std::mt19937_64 m_random;
    Recorder m_kind;
    quint64 m_seed;
    int m_channels = 1;
    qint64 m_nowMs = 100000;
    int m_session = 0;
    int m_search = 0;
    std::map<QueryId, Asked> m_asked;
    QList<QueryId> m_current;
    QStringList m_log;
    QString m_failure;
};

} // namespace

Outcome play(SearchRule &rule, Recorder recorder, quint64 seed, int events)
{
    Player player(rule, recorder, seed);
    return player.run(events);
}

QString recorderName(Recorder recorder)
{
    switch (recorder) {
    case Recorder::IgnoresRelease: return QStringLiteral("ignores the release");
    case Recorder::HonoursKeepingPlace: return QStringLiteral("honours the release, keeps its place");
    case Recorder::HonoursFreeingPlace: return QStringLiteral("honours the release, frees its place");
    }
    return QString();
}

} // namespace SearchSequences
