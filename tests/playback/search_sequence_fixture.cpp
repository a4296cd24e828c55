#include "search_sequence_fixture.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>

namespace SearchSequences {

namespace {

constexpr qint64 kFirstAnswerMs = 50;
constexpr qint64 kBatchGapMs = 10;
// Answers already on their way when a release comes still arrive.
constexpr qint64 kInFlightMs = 20;
// The longest a recorder that honours a release keeps working on the silenced answer.
constexpr qint64 kKeptPlaceMs = 5000;
// A recorder answers within this time, or never: the rule's give-up time.
constexpr qint64 kGiveUpMs = 61000;
constexpr qint64 kFirstDay = 1714521600;
constexpr int kRecordsPerBatch = 2;
constexpr qint64 kRecordSeconds = 600;

struct Piece
{
    QueryId query = 0;
    int channel = 0;
    bool end = false;
    // Of a batch: the number of its first record in the query's answer.
    int firstRecord = 0;
    qint64 dueMs = 0;
    // Not before its query's first answer could come.
    qint64 earliestMs = 0;
};

// What the recorder does with one query.
struct Shape
{
    int batches = 0;
    qint64 firstAnswerMs = kFirstAnswerMs;
    // A pause of pauseMs after batch pauseAfter (none when pauseMs is 0).
    int pauseAfter = 0;
    qint64 pauseMs = 0;
    bool answers = true;
    bool losesEnd = false;
};

// One recorder session: every answer leaves at its due time, in the order of
// the requests (due = max(now + latency, last due)).
class SimulatedRecorder
{
public:
    SimulatedRecorder(Recorder kind, Channels channels) : m_kind(kind), m_channels(channels) {}

    // From its next answer on: each channel apart, or every release ignored.
    void startMixing()
    {
        if (m_channels == Channels::Mixed)
            return;
        m_channels = Channels::Mixed;
        // What is queued keeps its order within each channel.
        for (int channel = 1; channel <= 4; ++channel)
            m_lastDueOf[channel] = m_lastDueMs;
    }
    void startIgnoringReleases() { m_kind = Recorder::IgnoresRelease; }

    void search(QueryId query, int channel, const Shape &shape, qint64 nowMs)
    {
        if (!shape.answers)
            return;
        const qint64 earliest = nowMs + shape.firstAnswerMs;
        qint64 &lastDue = m_channels == Channels::Mixed ? m_lastDueOf[channel] : m_lastDueMs;
        qint64 due = std::max(earliest, lastDue);
        for (int batch = 0; batch <= shape.batches; ++batch) {
            const bool end = batch == shape.batches;
            if (end && shape.losesEnd)
                break;
            queue({query, channel, end, batch * kRecordsPerBatch, due, earliest});
            lastDue = due;
            due += kBatchGapMs;
            if (shape.pauseMs > 0 && batch == shape.pauseAfter)
                due += shape.pauseMs;
        }
    }

    void release(int channel, qint64 nowMs)
    {
        if (m_kind == Recorder::IgnoresRelease)
            return;
        if (m_channels == Channels::Mixed) {
            releaseApart(channel, nowMs);
            return;
        }
        // What already left before the release came still arrives.
        std::deque<Piece> kept;
        qint64 previous = nowMs;
        qint64 silencedUntil = nowMs;
        for (const Piece &piece : m_pending) {
            if (piece.channel == channel && piece.dueMs > nowMs + kInFlightMs) {
                silencedUntil = std::max(silencedUntil, piece.dueMs);
                continue;
            }
            kept.push_back(piece);
        }
        // Its place is given to the rest, or kept a while, in the same order.
        const qint64 busyUntil = m_kind == Recorder::HonoursKeepingPlace
                                     ? std::min(silencedUntil, nowMs + kKeptPlaceMs)
                                     : nowMs;
        previous = busyUntil;
        for (Piece &piece : kept) {
            if (piece.dueMs <= nowMs + kInFlightMs)
                continue;
            piece.dueMs = std::max(piece.earliestMs, std::min(piece.dueMs, previous + kBatchGapMs));
            previous = piece.dueMs;
        }
        m_pending = kept;
        m_lastDueMs = m_pending.empty() ? busyUntil : std::max(busyUntil, m_pending.back().dueMs);
    }

    // The connection went: nothing of it comes after the news of its loss.
    void drop(qint64 nowMs)
    {
        m_pending.clear();
        m_lastDueMs = nowMs;
        m_lastDueOf.clear();
    }

    bool isQuiet() const { return m_pending.empty(); }
    bool holds(QueryId query) const
    {
        return std::any_of(m_pending.begin(), m_pending.end(), [query](const Piece &piece) { return piece.query == query; });
    }

    bool next(qint64 untilMs, Piece *piece)
    {
        if (m_pending.empty() || m_pending.front().dueMs > untilMs)
            return false;
        *piece = m_pending.front();
        m_pending.pop_front();
        return true;
    }

private:
    // In the order they leave; of equal due times, the earlier queued first.
    void queue(const Piece &piece)
    {
        const auto after = std::upper_bound(m_pending.begin(), m_pending.end(), piece.dueMs,
                                            [](qint64 due, const Piece &queued) { return due < queued.dueMs; });
        m_pending.insert(after, piece);
    }

    // A recorder that answers each channel apart silences only that channel's rest.
    void releaseApart(int channel, qint64 nowMs)
    {
        qint64 silencedUntil = nowMs;
        qint64 keptUntil = nowMs;
        for (auto piece = m_pending.begin(); piece != m_pending.end();) {
            if (piece->channel != channel) {
                ++piece;
            } else if (piece->dueMs > nowMs + kInFlightMs) {
                silencedUntil = std::max(silencedUntil, piece->dueMs);
                piece = m_pending.erase(piece);
            } else {
                keptUntil = std::max(keptUntil, piece->dueMs);
                ++piece;
            }
        }
        const qint64 busyUntil = m_kind == Recorder::HonoursKeepingPlace
                                     ? std::min(silencedUntil, nowMs + kKeptPlaceMs)
                                     : nowMs;
        m_lastDueOf[channel] = std::max(busyUntil, keptUntil);
    }

    Recorder m_kind;
    Channels m_channels;
    std::deque<Piece> m_pending;
    qint64 m_lastDueMs = 0;
    std::map<int, qint64> m_lastDueOf;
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
    Span span;
    State state = State::Held;
    int session = 0;
    // The operator's search it belongs to.
    int search = 0;
    // Records of its answer that arrived while it was waited for.
    int recordsDelivered = 0;
    bool sent = false;
    bool covered = false;
    Shape shape;
    quint64 order = 0;
    qint64 sentAtMs = 0;
    // The last answer the recorder sent for it or for a query ahead of it.
    qint64 lastHeardMs = -1;
    // Its answers can't be told apart: sent while one ahead of it in the
    // session had lost its answer or end, and could still take its answers.
    bool exempt = false;
};

class Player
{
public:
    Player(SearchRule &rule, Recorder kind, Channels channels, Change change, quint64 seed)
        : m_rule(rule), m_recorder(kind, channels), m_random(seed), m_kind(kind), m_channelOrder(channels),
          m_change(change), m_seed(seed)
    {
        m_channels = int(pick(1, 4));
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
                                 .arg(recorderName(m_kind, m_channelOrder, m_change), m_failure,
                                      m_log.join(QStringLiteral("\n  ")));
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
        if (roll <= 20)
            search();
        else if (roll <= 45)
            pass(qint64(pick(1, 100)));
        else if (roll <= 65)
            pass(qint64(pick(200, 1500)));
        else if (roll <= 70)
            pass(qint64(pick(3000, 8000)));
        else if (roll <= 72)
            pass(qint64(pick(55000, 65000)));
        else if (roll <= 82)
            cancel();
        else if (roll <= 87)
            replaceAll(chance(50) ? "tab switched" : "page closed");
        else if (roll <= 90)
            deviceEvent();
        else if (roll <= 95)
            releaseFromElsewhere();
        else
            changeRecorder();
    }

    void changeRecorder()
    {
        if (m_changed || m_change == Change::None)
            return;
        m_changed = true;
        if (m_change == Change::OrderedThenMixed) {
            log(QStringLiteral("the recorder mixes its channels from now on"));
            m_recorder.startMixing();
        } else {
            log(QStringLiteral("the recorder ignores releases from now on"));
            m_recorder.startIgnoringReleases();
        }
    }

    Shape randomShape()
    {
        Shape shape;
        shape.answers = !chance(3);
        shape.losesEnd = chance(4);
        shape.batches = chance(10) ? int(pick(60, 250)) : int(pick(0, 6));
        // A long search takes the recorder a while to start answering.
        if (chance(10))
            shape.firstAnswerMs = qint64(pick(1000, 60000));
        if (chance(20)) {
            shape.pauseAfter = int(pick(0, quint64(shape.batches)));
            shape.pauseMs = qint64(pick(300, 5000));
        }
        return shape;
    }

    QString describe(const Shape &shape) const
    {
        if (!shape.answers)
            return QStringLiteral("unanswered");
        return QStringLiteral("%1 batches%2, first answer after %3 ms%4")
            .arg(shape.batches)
            .arg(shape.losesEnd ? QStringLiteral(" without end") : QString())
            .arg(shape.firstAnswerMs)
            .arg(shape.pauseMs > 0 ? QStringLiteral(", %1 ms pause after batch %2").arg(shape.pauseMs).arg(shape.pauseAfter)
                                   : QString());
    }

    // One, two or three days from the first, second or third: spans that
    // don't meet, overlap, or are the same (another record type, for the
    // recorder: other records).
    Span randomSpan()
    {
        Span span;
        span.from = kFirstDay + qint64(pick(0, 2)) * 86400;
        span.to = span.from + qint64(pick(1, 2)) * 86400 - 1;
        return span;
    }

    void search()
    {
        replaceAll("new search");
        ++m_search;
        const int windows = int(pick(1, 3));
        const Span span = randomSpan();
        for (int window = 0; window < windows && m_failure.isEmpty(); ++window) {
            const int channel = int(pick(1, quint64(m_channels)));
            Asked query;
            query.channel = channel;
            query.span = span;
            query.session = m_session;
            query.search = m_search;
            query.shape = randomShape();
            Posts posts;
            const QueryId id = m_rule.ask(channel, span, m_nowMs, &posts);
            if (m_asked.count(id)) {
                fail(QStringLiteral("query number %1 given twice").arg(id));
                return;
            }
            m_asked[id] = query;
            m_current.append(id);
            log(QStringLiteral("search asks q%1 ch%2 days %3-%4: %5")
                    .arg(id)
                    .arg(channel)
                    .arg((span.from - kFirstDay) / 86400 + 1)
                    .arg((span.to - kFirstDay) / 86400 + 1)
                    .arg(describe(query.shape)));
            post(posts);
        }
        checkHeldIsTold();
    }

    void checkHeldIsTold()
    {
        const bool held = std::any_of(m_asked.begin(), m_asked.end(),
                                      [](const auto &asked) { return asked.second.state == State::Held; });
        if (held != m_rule.hasHeldQueries())
            fail(QStringLiteral("rule 2: a held search %1").arg(held ? "is not told" : "is told, though none is held"));
    }

    void cancel()
    {
        const QList<QueryId> pending = pendingOfCurrent();
        if (pending.isEmpty())
            return;
        for (QueryId query : pending)
            m_asked[query].state = State::Cancelled;
        m_current.clear();
        log(QStringLiteral("Cancel"));
        post(m_rule.cancel(pending, m_nowMs));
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

    void deviceEvent()
    {
        const DeviceEvent event = DeviceEvent(pick(0, 4));
        static const char *const names[] = {"the device's settings saved", "the device renamed",
                                            "the device's information asked", "the device logged in again",
                                            "the recorder drops"};
        log(QString::fromLatin1(names[int(event)]));
        if (event == DeviceEvent::LoggedInAgain || event == DeviceEvent::Lost) {
            // The connection's end comes after everything it sent: nothing of it comes any more.
            // A query still held never went out on it: it goes out on the next.
            for (auto &asked : m_asked) {
                if (asked.second.session == m_session && asked.second.state != State::Ended
                    && asked.second.state != State::Held)
                    asked.second.state = State::Dropped;
            }
            m_current.erase(std::remove_if(m_current.begin(), m_current.end(),
                                           [this](QueryId id) { return m_asked[id].state != State::Held; }),
                            m_current.end());
            ++m_session;
            m_recorder.drop(m_nowMs);
        }
        // Else its answers keep coming, and the search on the page stays.
        post(m_rule.deviceEvent(int(event), m_nowMs));
    }

    void releaseFromElsewhere()
    {
        const int channel = int(pick(1, quint64(m_channels)));
        const bool posted = m_rule.releaseFromElsewhere(channel);
        log(QStringLiteral("a release of ch%1 from elsewhere: %2").arg(channel).arg(posted ? "posted" : "held back"));
        if (posted)
            release(channel, false);
    }

    // Time passes; the recorder's answers arrive at their due times, and the
    // page's timer looks at the time every second in between.
    void pass(qint64 ms)
    {
        const qint64 until = m_nowMs + ms;
        while (m_failure.isEmpty()) {
            const qint64 look = std::min(until, m_nowMs + 1000);
            Piece piece;
            if (m_recorder.next(look, &piece)) {
                m_nowMs = std::max(m_nowMs, piece.dueMs);
                post(m_rule.advance(m_nowMs));
                deliver(piece);
                continue;
            }
            m_nowMs = look;
            post(m_rule.advance(m_nowMs));
            if (m_nowMs >= until)
                break;
        }
    }

    // The records of a batch: within its query's span, as the recorder finds them.
    static std::vector<RecordAttribute> recordsOf(const Asked &query, const Piece &piece)
    {
        std::vector<RecordAttribute> records;
        const qint64 room = query.span.to - query.span.from + 1 - kRecordSeconds;
        for (int i = 0; i < kRecordsPerBatch; ++i) {
            const qint64 start = query.span.from + (qint64(piece.firstRecord + i) * 1800) % room;
            records.push_back(RecordAttribute::forRange(start, start + kRecordSeconds));
        }
        return records;
    }

    void deliver(const Piece &piece)
    {
        if (!m_failure.isEmpty())
            return;
        Asked &truth = m_asked.at(piece.query);
        // The recorder is at this query: those sent after it may wait their
        // turn, and none of them is given up while it answers. The rule may
        // take the answer for one of an older query of its channel that lost
        // its answer or end: those sent after that one it keeps waiting too.
        quint64 from = truth.order;
        for (const auto &other : m_asked) {
            const Asked &older = other.second;
            const bool lossy = !older.shape.answers || older.shape.losesEnd || older.exempt;
            if (older.sent && older.session == truth.session && older.channel == piece.channel && lossy
                && older.order < from && !m_endsSent.count(other.first))
                from = older.order;
        }
        for (auto &asked : m_asked) {
            if (asked.second.sent && asked.second.session == truth.session && asked.second.order >= from)
                asked.second.lastHeardMs = m_nowMs;
        }
        if (piece.end)
            m_endsSent.insert(piece.query);
        const std::vector<RecordAttribute> records = piece.end ? std::vector<RecordAttribute>() : recordsOf(truth, piece);
        const Answer answer = m_rule.answer(piece.channel, records.data(), int(records.size()), m_nowMs);
        log(QStringLiteral("%1 of q%2 ch%3 -> %4%5%6")
                .arg(piece.end ? "end" : "batch")
                .arg(piece.query)
                .arg(piece.channel)
                .arg(answer.query ? QStringLiteral("q%1").arg(answer.query) : QStringLiteral("none"))
                .arg(answer.ended ? " ended" : "")
                .arg(answer.kept > 0 ? QStringLiteral(", %1 kept").arg(answer.kept) : QString()));
        // Within one search, a window's answers sent behind one whose answer
        // was lost can't be told apart from the next window's.
        const bool untold = answer.query != 0 && truth.exempt && m_asked.at(answer.query).search == truth.search;
        if (answer.query != 0) {
            const Asked &owner = m_asked.at(answer.query);
            if (owner.state != State::Sent && owner.state != State::GivenUp) {
                fail(QStringLiteral("rule 1: an answer of q%1 was shown though q%2 is %3")
                         .arg(piece.query)
                         .arg(answer.query)
                         .arg(stateName(owner.state)));
                return;
            }
            if (answer.kept > 0 && answer.query != piece.query && !untold) {
                fail(QStringLiteral("rule 1: records of q%1 were kept in the window of q%2").arg(piece.query).arg(answer.query));
                return;
            }
        }
        if (answer.ended && (!piece.end || answer.query != piece.query) && !untold) {
            fail(QStringLiteral("rule 1: the %1 of q%2 ended q%3").arg(piece.end ? "end" : "batch").arg(piece.query).arg(answer.query));
            return;
        }
        const bool waitedFor = (truth.state == State::Sent || truth.state == State::GivenUp) && !truth.exempt;
        if (waitedFor && !piece.end && (answer.query != piece.query || answer.kept != kRecordsPerBatch)) {
            fail(QStringLiteral("rule 2: records of q%1, which the page waits for, were dropped").arg(piece.query));
            return;
        }
        if (answer.query != 0 && (answer.query == piece.query ? waitedFor : untold))
            m_asked[answer.query].recordsDelivered += answer.kept;
        // Its end taken for an older query's: it waits for its give-up, and the page says so.
        if (truth.state == State::Sent && !truth.exempt && piece.end && !answer.ended && !m_rule.saysEndUncertain()) {
            fail(QStringLiteral("rule 2: the end of q%1 was taken for another's, and the page does not say its end is "
                                "uncertain")
                     .arg(piece.query));
            return;
        }
        if (answer.ended && m_asked.at(answer.query).state == State::Sent)
            m_asked[answer.query].state = State::Ended;
        post(answer.posts);
        checkWindows();
    }

    // What every shown window holds: its own records, none outside its span.
    void checkWindows()
    {
        for (QueryId id : qAsConst(m_current)) {
            const Asked &query = m_asked.at(id);
            if (query.state == State::Held || !m_failure.isEmpty())
                continue;
            const QList<const RecordAttribute *> held = m_rule.windowRecords(id);
            for (const RecordAttribute *record : held) {
                if (record->startTime() > query.span.to || record->endTime() <= query.span.from) {
                    fail(QStringLiteral("rule 1: the window of q%1 holds a record outside its span").arg(id));
                    return;
                }
            }
            if (!query.exempt && held.size() != query.recordsDelivered) {
                fail(QStringLiteral("rule 1: the window of q%1 holds %2 records, its own answer sent %3")
                         .arg(id)
                         .arg(held.size())
                         .arg(query.recordsDelivered));
                return;
            }
        }
    }

    void post(const Posts &posts)
    {
        if (!m_failure.isEmpty())
            return;
        // Given up at the same step as their channel's release.
        for (QueryId query : posts.givenUp)
            givenUp(query);
        for (int channel : posts.releases)
            release(channel, true);
        for (QueryId query : posts.searches)
            send(query);
    }

    void givenUp(QueryId id)
    {
        if (!m_failure.isEmpty())
            return;
        const auto asked = m_asked.find(id);
        if (asked == m_asked.end() || asked->second.state != State::Sent) {
            fail(QStringLiteral("q%1 given up though it is not waited for").arg(id));
            return;
        }
        log(QStringLiteral("q%1 given up").arg(id));
        if (m_recorder.holds(id) && !asked->second.exempt) {
            fail(QStringLiteral("rule 2: q%1 was given up though the recorder still answers it").arg(id));
            return;
        }
        asked->second.state = State::GivenUp;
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

    // Whether a query sent now could have its answers taken by one ahead of
    // it: one of its channel whose answer or end the recorder lost.
    bool sentBehindALostAnswer(int channel) const
    {
        for (const auto &other : m_asked) {
            const Asked &ahead = other.second;
            if (!ahead.sent || ahead.session != m_session || ahead.channel != channel)
                continue;
            // One whose own answers were taken by another may not be over for the rule, its end come or not.
            const bool lossy = !ahead.shape.answers || ahead.shape.losesEnd || ahead.exempt;
            const qint64 heard = std::max(ahead.sentAtMs, ahead.lastHeardMs);
            if (lossy && (m_recorder.holds(other.first) || m_nowMs - heard < kGiveUpMs + 1000))
                return true;
        }
        return false;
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
        if (query.state != State::Held) {
            fail(QStringLiteral("q%1 sent though it is %2").arg(id).arg(stateName(query.state)));
            return;
        }
        query.state = State::Sent;
        query.session = m_session;
        query.exempt = sentBehindALostAnswer(query.channel);
        query.sent = true;
        query.sentAtMs = m_nowMs;
        query.order = ++m_sentCount;
        log(QStringLiteral("send q%1").arg(id) + (query.exempt ? QStringLiteral(" (behind a lost answer)") : QString()));
        m_recorder.search(id, query.channel, query.shape, m_nowMs);
    }

    // The recorder answers all it will; then every query is ended or given up.
    void finish()
    {
        log(QStringLiteral("-- the recorder answers all it will"));
        for (int round = 0; round < 20 && m_failure.isEmpty(); ++round) {
            for (int step = 0; step < 400 && m_failure.isEmpty() && !m_recorder.isQuiet(); ++step)
                pass(1000);
            const bool waiting = std::any_of(m_asked.begin(), m_asked.end(),
                                             [](const auto &asked) { return asked.second.state == State::Sent; });
            if (!waiting && !m_rule.hasHeldQueries())
                break;
            pass(kGiveUpMs + 2000);
        }
        pass(kGiveUpMs + 2000);
        checkWindows();
        if (m_failure.isEmpty() && m_rule.hasHeldQueries())
            fail(QStringLiteral("rule 2: a query is still held with the recorder quiet"));
        for (const auto &asked : m_asked) {
            const Asked &query = asked.second;
            if (m_failure.isEmpty() && query.state == State::Held)
                fail(QStringLiteral("rule 2: q%1 is still held").arg(asked.first));
            if (m_failure.isEmpty() && query.state == State::Sent)
                fail(QStringLiteral("rule 2: q%1 is still waited for").arg(asked.first));
            if (m_failure.isEmpty() && query.sent && query.session == m_session && !query.covered)
                fail(QStringLiteral("rule 3: q%1 (%2) was never released").arg(asked.first).arg(stateName(query.state)));
        }
    }

    SearchRule &m_rule;
    SimulatedRecorder m_recorder;
    std::mt19937_64 m_random;
    Recorder m_kind;
    Channels m_channelOrder;
    Change m_change;
    bool m_changed = false;
    quint64 m_seed;
    int m_channels = 1;
    qint64 m_nowMs = 100000;
    int m_session = 0;
    int m_search = 0;
    quint64 m_sentCount = 0;
    std::map<QueryId, Asked> m_asked;
    // Queries whose end the recorder sent.
    std::set<QueryId> m_endsSent;
    QList<QueryId> m_current;
    QStringList m_log;
    QString m_failure;
};

} // namespace

Outcome play(SearchRule &rule, Recorder recorder, Channels channels, Change change, quint64 seed, int events)
{
    Player player(rule, recorder, channels, change, seed);
    return player.run(events);
}

QString recorderName(Recorder recorder, Channels channels, Change change)
{
    QString name;
    switch (recorder) {
    case Recorder::IgnoresRelease: name = QStringLiteral("ignores the release"); break;
    case Recorder::HonoursKeepingPlace: name = QStringLiteral("honours the release, keeps its place a while"); break;
    case Recorder::HonoursFreeingPlace: name = QStringLiteral("honours the release, frees its place"); break;
    }
    if (change == Change::HonoursThenIgnores)
        name += QStringLiteral(", then ignores it");
    name += channels == Channels::Mixed ? QStringLiteral(", channels mixed") : QStringLiteral(", channels in order");
    if (change == Change::OrderedThenMixed)
        name += QStringLiteral(", then mixed");
    return name;
}

} // namespace SearchSequences
