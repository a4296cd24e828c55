#include "search_sequence_fixture.h"
#include "search_histories_fixture.h"

#include <QDateTime>

#include <algorithm>
#include <deque>
#include <functional>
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
constexpr qint64 kDay = 86400;
// The recorder's recordings run from a day before the first searched day to a day after the last.
constexpr int kSearchedDays = 4;
constexpr int kKinds = 2;

struct Piece
{
    QueryId query = 0;
    int channel = 0;
    bool end = false;
    // Of a batch: the number of its first record in the query's answer, and how many.
    int firstRecord = 0;
    int count = 0;
    qint64 dueMs = 0;
    // Not before its query's first answer could come.
    qint64 earliestMs = 0;
    // A late reply of a connection that ended: in no order with the next one's.
    bool late = false;
};

// What the recorder does with one query.
struct Shape
{
    // The records of each batch, in order.
    std::vector<int> batches;
    qint64 firstAnswerMs = kFirstAnswerMs;
    // A pause of pauseMs after batch pauseAfter (none when pauseMs is 0).
    int pauseAfter = 0;
    qint64 pauseMs = 0;
    // On a live connection a recorder may lose an end, not a whole answer.
    bool losesEnd = false;
};

// One recorder session: every answer leaves at its due time, in the order of
// the requests (due = max(now + latency, last due)).
class SimulatedRecorder
{
public:
    SimulatedRecorder(Recorder kind, Channels channels) : m_kind(kind), m_channels(channels) {}

    // A recorder whose channels differ: this channel honours releases or not.
    void setKindOf(int channel, Recorder kind) { m_kindOf[channel] = kind; }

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
    void startIgnoringReleases()
    {
        m_kind = Recorder::IgnoresRelease;
        m_kindOf.clear();
    }

    void search(QueryId query, int channel, const Shape &shape, qint64 nowMs)
    {
        const qint64 earliest = nowMs + shape.firstAnswerMs;
        qint64 &lastDue = m_channels == Channels::Mixed ? m_lastDueOf[channel] : m_lastDueMs;
        qint64 due = std::max(earliest, lastDue);
        int first = 0;
        const int batches = int(shape.batches.size());
        for (int batch = 0; batch <= batches; ++batch) {
            const bool end = batch == batches;
            if (end && shape.losesEnd)
                break;
            const int count = end ? 0 : shape.batches.at(size_t(batch));
            queue({query, channel, end, first, count, due, earliest});
            first += count;
            lastDue = due;
            due += kBatchGapMs;
            if (shape.pauseMs > 0 && batch == shape.pauseAfter)
                due += shape.pauseMs;
        }
    }

    void release(int channel, qint64 nowMs)
    {
        const Recorder kind = kindOf(channel);
        if (kind == Recorder::IgnoresRelease)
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
        const qint64 busyUntil = kind == Recorder::HonoursKeepingPlace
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

    // The connection went. What it still had to send is lost, or comes
    // late (within lateMs from now on): each query's answer in its own
    // order, but the queries' answers mixed, and in no order with the next
    // connection's answers.
    void drop(qint64 nowMs, qint64 lateMs, std::mt19937_64 &random)
    {
        std::map<QueryId, std::vector<Piece>> byQuery;
        for (const Piece &piece : m_pending)
            byQuery[piece.query].push_back(piece);
        for (auto &answer : byQuery) {
            if (lateMs < 0)
                break;
            std::vector<qint64> dues;
            for (size_t i = 0; i < answer.second.size(); ++i)
                dues.push_back(nowMs + std::uniform_int_distribution<qint64>(0, lateMs)(random));
            std::sort(dues.begin(), dues.end());
            for (size_t i = 0; i < answer.second.size(); ++i) {
                Piece piece = answer.second.at(i);
                piece.late = true;
                piece.dueMs = dues.at(i);
                const auto after = std::upper_bound(m_late.begin(), m_late.end(), piece.dueMs,
                                                    [](qint64 due, const Piece &queued) { return due < queued.dueMs; });
                m_late.insert(after, piece);
            }
        }
        m_pending.clear();
        m_lastDueMs = nowMs;
        m_lastDueOf.clear();
    }

    bool isQuiet() const { return m_pending.empty() && m_late.empty(); }

    // The next piece due by untilMs: of this connection, in its order, or a
    // late one of an ended connection, whichever is due first.
    bool next(qint64 untilMs, Piece *piece)
    {
        std::deque<Piece> *from = nullptr;
        if (!m_pending.empty() && m_pending.front().dueMs <= untilMs)
            from = &m_pending;
        if (!m_late.empty() && m_late.front().dueMs <= untilMs && (!from || m_late.front().dueMs < from->front().dueMs))
            from = &m_late;
        if (!from)
            return false;
        *piece = from->front();
        from->pop_front();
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
        const qint64 busyUntil = kindOf(channel) == Recorder::HonoursKeepingPlace
                                     ? std::min(silencedUntil, nowMs + kKeptPlaceMs)
                                     : nowMs;
        m_lastDueOf[channel] = std::max(busyUntil, keptUntil);
    }

    Recorder kindOf(int channel) const
    {
        const auto found = m_kindOf.find(channel);
        return found == m_kindOf.end() ? m_kind : found->second;
    }

    Recorder m_kind;
    std::map<int, Recorder> m_kindOf;
    Channels m_channels;
    std::deque<Piece> m_pending;
    // Late replies of ended connections, in the order they come.
    std::deque<Piece> m_late;
    qint64 m_lastDueMs = 0;
    std::map<int, qint64> m_lastDueOf;
};

// ToldWhole: its window told by an end that holds for it whoever's it was
// (whole, or that it may lack records); its own answer may still come and
// is shown.
enum class State { Held, Sent, ToldWhole, Ended, Cancelled, GivenUp, Replaced, Dropped };

const char *stateName(State state)
{
    switch (state) {
    case State::Held: return "held";
    case State::Sent: return "sent";
    case State::ToldWhole: return "told whole";
    case State::Ended: return "ended";
    case State::Cancelled: return "cancelled";
    case State::GivenUp: return "given up";
    case State::Replaced: return "replaced";
    case State::Dropped: return "dropped";
    }
    return "?";
}

// A recording meets a span when it covers one of its seconds (its end second not recorded).
bool meets(const RecordAttribute &record, const Span &span)
{
    const qint64 last = record.endTime() > record.startTime() ? record.endTime() - 1 : record.startTime();
    return record.startTime() <= span.to && last >= span.from;
}

bool sameRecord(const RecordAttribute &one, const RecordAttribute &other)
{
    return std::equal(std::begin(one.bytes), std::end(one.bytes), std::begin(other.bytes));
}

struct Asked
{
    int channel = 0;
    Span span;
    int kind = 0;
    // Its whole answer: the recordings of its channel and type that meet its span.
    std::vector<RecordAttribute> answer;
    State state = State::Held;
    int session = 0;
    // The operator's search it belongs to.
    int search = 0;
    bool sent = false;
    bool covered = false;
    Shape shape;
    quint64 order = 0;
    qint64 sentAtMs = 0;
    bool endDelivered = false;
    // Sent with every earlier query of its channel answered to its end, and
    // nothing but its own answer on its channel since, nor a release: the
    // answers tell it whole at its end, and the page must say so.
    bool clean = false;
};

class Player
{
public:
    Player(SearchRule &rule, Recorder kind, Channels channels, Change change, quint64 seed)
        : m_rule(rule), m_recorder(kind, channels), m_random(seed), m_kind(kind), m_channelOrder(channels),
          m_change(change), m_seed(seed)
    {
        // Drawn apart from the sequence's own draws: a seed plays the same
        // steps under either listing.
        m_cutsRecords = (std::mt19937_64(seed ^ 0x6c697374u)() & 1u) != 0;
        m_channels = int(pick(1, 4));
        for (int channel = 1; channel <= m_channels; ++channel) {
            // A channel that records sparsely (motion only, say), from a
            // midnight among the searched days on: its first recorded day.
            const bool sparse = chance(30);
            const qint64 firstDay = kFirstDay + qint64(pick(0, 2)) * kDay;
            for (int kind = 0; kind < kKinds; ++kind)
                m_library[{channel, kind}] = sparse ? sparseRecordings(firstDay) : recordings();
            if (m_kind == Recorder::MixedKinds)
                m_recorder.setKindOf(channel, Recorder(pick(0, 2)));
        }
    }

    Outcome run(int events)
    {
        log(QStringLiteral("%1 channel(s), records %2")
                .arg(m_channels)
                .arg(m_cutsRecords ? QStringLiteral("cut to the span asked") : QStringLiteral("listed whole")));
        for (int step = 0; step < events && m_failure.isEmpty(); ++step)
            randomEvent();
        if (m_failure.isEmpty())
            finish();
        Outcome outcome;
        outcome.steps = int(m_log.size());
        outcome.passed = m_failure.isEmpty();
        if (!outcome.passed) {
            outcome.report = QStringLiteral("seed %1, recorder %2: %3\nsteps:\n  %4")
                                 .arg(m_seed)
                                 .arg(recorderName(m_kind, m_channelOrder, m_change), m_failure,
                                      writtenLog().join(QStringLiteral("\n  ")));
        }
        return outcome;
    }

private:
    quint64 pick(quint64 low, quint64 high) { return std::uniform_int_distribution<quint64>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= quint64(percent); }

    void log(const QString &line)
    {
        m_log.push_back({m_nowMs, [line] { return line; }});
    }
    // A line written for every step but read only when a rule breaks: put
    // together then.
    void logLater(std::function<QString()> line) { m_log.push_back({m_nowMs, std::move(line)}); }
    QStringList writtenLog() const
    {
        QStringList lines;
        for (const auto &line : m_log)
            lines.append(QStringLiteral("t=%1 %2").arg(line.first).arg(line.second()));
        return lines;
    }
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

    // The recordings of one channel and type, in time order: mostly minutes
    // long, some hours (over noon or midnight), some ending one second into a
    // half day.
    std::vector<RecordAttribute> recordings()
    {
        std::vector<RecordAttribute> made;
        qint64 at = kFirstDay - kDay + qint64(pick(0, 20000));
        while (at < kFirstDay + (kSearchedDays + 1) * kDay) {
            qint64 length = chance(15) ? qint64(pick(3600, 4 * 3600)) : qint64(pick(60, 1800));
            if (chance(8)) {
                // Its last second is the first of the next half day.
                const qint64 edge = (at - kFirstDay) / (kDay / 2) * (kDay / 2) + kDay / 2 + kFirstDay;
                length = std::max<qint64>(1, edge + 1 - at);
            }
            made.push_back(RecordAttribute::forRange(at, at + length));
            at += length + (chance(20) ? 0 : qint64(pick(60, 3 * 3600)));
        }
        return made;
    }

    // A few short recordings a day from the first recorded day on, the
    // first of them now and then at its midnight.
    std::vector<RecordAttribute> sparseRecordings(qint64 firstDay)
    {
        std::vector<RecordAttribute> made;
        qint64 at = firstDay + (chance(50) ? 0 : qint64(pick(0, 40000)));
        while (at < kFirstDay + (kSearchedDays + 1) * kDay) {
            const qint64 length = qint64(pick(30, 600));
            made.push_back(RecordAttribute::forRange(at, at + length));
            at += length + qint64(pick(3 * 3600, 14 * 3600));
        }
        return made;
    }

    // A query's whole answer: the recordings of its channel and type that
    // meet its span, whole or cut to the span (ending at its last second).
    std::vector<RecordAttribute> listing(int channel, int kind, const Span &span) const
    {
        std::vector<RecordAttribute> listed;
        for (const RecordAttribute &record : m_library.at({channel, kind})) {
            if (!meets(record, span))
                continue;
            if (m_cutsRecords && (record.startTime() < span.from || record.endTime() > span.to))
                listed.push_back(RecordAttribute::forRange(std::max<qint64>(record.startTime(), span.from),
                                                           std::min<qint64>(record.endTime(), span.to)));
            else
                listed.push_back(record);
        }
        return listed;
    }

    Shape randomShape(int records)
    {
        Shape shape;
        shape.losesEnd = chance(4);
        // The library picks the batch size: up to 40 records, down to one.
        const int most = chance(25) ? 1 : int(pick(2, 40));
        for (int left = records; left > 0;) {
            const int batch = std::min(left, int(pick(1, quint64(most))));
            shape.batches.push_back(batch);
            left -= batch;
        }
        // A long search takes the recorder a while to start answering, now and then past the give-up.
        if (chance(4))
            shape.firstAnswerMs = qint64(pick(kGiveUpMs + 1000, 2 * kGiveUpMs));
        else if (chance(10))
            shape.firstAnswerMs = qint64(pick(1000, 60000));
        if (chance(6)) {
            // Stalled after its first batch, up to past the give-up.
            shape.pauseAfter = 0;
            shape.pauseMs = qint64(pick(15000, 70000));
        } else if (chance(20)) {
            shape.pauseAfter = int(pick(0, quint64(shape.batches.size())));
            shape.pauseMs = qint64(pick(300, 5000));
        }
        return shape;
    }

    QString describe(const Asked &query) const
    {
        const Shape &shape = query.shape;
        return QStringLiteral("%1 records in %2 batches%3, first answer after %4 ms%5")
            .arg(query.answer.size())
            .arg(shape.batches.size())
            .arg(shape.losesEnd ? QStringLiteral(" without end") : QString())
            .arg(shape.firstAnswerMs)
            .arg(shape.pauseMs > 0 ? QStringLiteral(", %1 ms pause after batch %2").arg(shape.pauseMs).arg(shape.pauseAfter)
                                   : QString());
    }

    // One or two days from the first, second or third, or the morning or
    // afternoon of one of them (the two share their noon second): spans that
    // don't meet, overlap, or are the same.
    Span randomSpan()
    {
        Span span;
        span.from = kFirstDay + qint64(pick(0, 2)) * kDay;
        if (chance(30)) {
            if (chance(50)) {
                span.to = span.from + kDay / 2;
            } else {
                span.from += kDay / 2;
                span.to = span.from + kDay / 2 - 1;
            }
            return span;
        }
        span.to = span.from + qint64(pick(1, 2)) * kDay - 1;
        return span;
    }

    void search()
    {
        replaceAll("new search");
        ++m_search;
        const int windows = int(pick(1, 3));
        const Span span = randomSpan();
        const int kind = chance(30) ? 1 : 0;
        for (int window = 0; window < windows && m_failure.isEmpty(); ++window) {
            const int channel = int(pick(1, quint64(m_channels)));
            Asked query;
            query.channel = channel;
            query.span = span;
            query.kind = kind;
            query.answer = listing(channel, kind, span);
            query.session = m_session;
            query.search = m_search;
            query.shape = randomShape(int(query.answer.size()));
            Posts posts;
            const QueryId id = m_rule.ask(channel, span, kind, m_nowMs, &posts);
            if (m_asked.count(id)) {
                fail(QStringLiteral("query number %1 given twice").arg(id));
                return;
            }
            m_asked[id] = query;
            m_current.append(id);
            log(QStringLiteral("search asks q%1 ch%2 type %3, %4 to %5: %6")
                    .arg(id)
                    .arg(channel)
                    .arg(kind)
                    .arg(QDateTime::fromSecsSinceEpoch(span.from, Qt::UTC).toString(Qt::ISODate))
                    .arg(QDateTime::fromSecsSinceEpoch(span.to, Qt::UTC).toString(Qt::ISODate))
                    .arg(describe(m_asked.at(id))));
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
        // A given-up one's late answer is no longer shown either.
        for (QueryId query : qAsConst(m_current)) {
            if (m_asked[query].state == State::GivenUp || m_asked[query].state == State::ToldWhole
                || pending.contains(query))
                m_asked[query].state = State::Cancelled;
        }
        m_current.clear();
        log(QStringLiteral("Cancel"));
        post(m_rule.cancel(pending, m_nowMs));
    }

    void replaceAll(const char *why)
    {
        for (QueryId query : qAsConst(m_current)) {
            Asked &asked = m_asked[query];
            if (asked.state == State::Held || asked.state == State::Sent || asked.state == State::GivenUp
                || asked.state == State::ToldWhole)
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
            // What the connection still had to send is lost or comes late.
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
            // Replies may come late, after their connection ended.
            const qint64 lateMs = chance(50) ? qint64(pick(0, 30000)) : -1;
            if (lateMs >= 0)
                log(QStringLiteral("what the connection still had to send comes %1 ms late").arg(lateMs));
            m_recorder.drop(m_nowMs, lateMs, m_random);
            for (int channel = 1; channel <= m_channels; ++channel)
                m_histories[channel].connectionEnded();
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

    void deliver(const Piece &piece)
    {
        if (!m_failure.isEmpty())
            return;
        const Asked &truth = m_asked.at(piece.query);
        m_heardMs[{truth.session, piece.channel}] = m_nowMs;
        for (auto &asked : m_asked) {
            if (asked.first != piece.query && asked.second.channel == piece.channel && !asked.second.endDelivered)
                asked.second.clean = false;
        }
        const bool cleanEnd = piece.end && truth.clean;
        if (piece.end)
            m_asked[piece.query].endDelivered = true;
        std::vector<RecordAttribute> records;
        if (!piece.end) {
            records.assign(truth.answer.begin() + piece.firstRecord,
                           truth.answer.begin() + piece.firstRecord + piece.count);
        }
        // The histories the pieces allow, as the client can tell them.
        forgetUnwatched();
        std::vector<RecordKey> keys;
        for (const RecordAttribute &record : records) {
            keys.emplace_back(record.startTime(), record.endTime());
            m_heardRecords[piece.channel].insert(keys.back());
        }
        ChannelHistories &histories = m_histories[piece.channel];
        histories.received(keys, piece.end);
        if (histories.isEmpty()) {
            fail(QStringLiteral("the fixture: no history of ch%1 allows the pieces received").arg(piece.channel));
            return;
        }
        const Answer answer = m_rule.answer(piece.channel, records.data(), int(records.size()), m_nowMs);
        logLater([piece, answer] {
            QString whole;
            for (QueryId id : answer.alsoFilled)
                whole += QStringLiteral(", q%1 kept some").arg(id);
            for (QueryId id : answer.alsoWhole)
                whole += QStringLiteral(", q%1 told whole").arg(id);
            for (QueryId id : answer.alsoUntold)
                whole += QStringLiteral(", q%1 told untold").arg(id);
            return QStringLiteral("%1 of q%2 ch%3 -> %4%5%6%7%8")
                .arg(piece.end ? QStringLiteral("end") : QStringLiteral("batch of %1").arg(piece.count))
                .arg(piece.query)
                .arg(piece.channel)
                .arg(answer.query ? QStringLiteral("q%1").arg(answer.query) : QStringLiteral("none"))
                .arg(answer.ended ? " ended" : "")
                .arg(answer.untold ? " untold" : "")
                .arg(answer.kept > 0 ? QStringLiteral(", %1 kept").arg(answer.kept) : QString())
                .arg(whole);
        });
        if (answer.query != 0) {
            const Asked &owner = m_asked.at(answer.query);
            if (owner.state != State::Sent && owner.state != State::GivenUp && owner.state != State::ToldWhole) {
                fail(QStringLiteral("rule 1: an answer of q%1 was shown though q%2 is %3")
                         .arg(piece.query)
                         .arg(answer.query)
                         .arg(stateName(owner.state)));
                return;
            }
        }
        checkWindows();
        if (!m_failure.isEmpty())
            return;
        // A window told whole holds its query's whole answer, whoever's end
        // it was; a given-up one too, its late answer come whole.
        for (QueryId id : answer.alsoWhole) {
            Asked &later = m_asked.at(id);
            if (later.state != State::Sent && later.state != State::GivenUp) {
                fail(QStringLiteral("rule 1: q%1 was told whole though it is %2").arg(id).arg(stateName(later.state)));
                return;
            }
            if (m_rule.windowRecords(id).size() != int(later.answer.size())) {
                fail(QStringLiteral("rule 1: q%1 was told whole with %2 of its %3 records")
                         .arg(id)
                         .arg(m_rule.windowRecords(id).size())
                         .arg(later.answer.size()));
                return;
            }
            later.state = State::ToldWhole;
        }
        // A window this piece ends saying it may lack records: the word is
        // judged as its own untold end's.
        for (QueryId id : answer.alsoUntold) {
            Asked &later = m_asked.at(id);
            if (!waitedFor(later.state)) {
                fail(QStringLiteral("rule 1: q%1 was told it may lack records though it is %2")
                         .arg(id)
                         .arg(stateName(later.state)));
                return;
            }
            checkNoneDropped(id);
            judgeWord(id, QStringLiteral("was ended by another's end saying it can't be told whole"), true);
            if (!m_failure.isEmpty())
                return;
            later.state = State::ToldWhole;
        }
        if (answer.query != 0 && answer.ended && answer.untold) {
            checkNoneDropped(answer.query);
            judgeWord(answer.query, QStringLiteral("its end says it can't be told whole"), true);
            if (!m_failure.isEmpty())
                return;
        }
        // A false word of doubt is a fault as a false "whole" is: where the
        // answers told the query whole, the page says so at its end.
        if (cleanEnd && truth.state == State::Sent
            && (answer.query != piece.query || !answer.ended || answer.untold)) {
            fail(QStringLiteral("rule 1: q%1 was answered whole, in an order that tells it, and its end %2")
                     .arg(piece.query)
                     .arg(answer.query != piece.query ? QStringLiteral("was taken for another's")
                                                      : QStringLiteral("says it can't be told whole")));
            return;
        }
        if (answer.ended && !answer.untold) {
            const Asked &owner = m_asked.at(answer.query);
            if (m_rule.windowRecords(answer.query).size() != int(owner.answer.size())) {
                fail(QStringLiteral("rule 1: q%1 ended with %2 of its %3 records")
                         .arg(answer.query)
                         .arg(m_rule.windowRecords(answer.query).size())
                         .arg(owner.answer.size()));
                return;
            }
        }
        // Its end taken for another query's: it waits for its give-up, and the page says so.
        const bool ownEnd = answer.ended && answer.query == piece.query;
        if (truth.state == State::Sent && piece.end && !ownEnd && !m_rule.saysEndUncertain()) {
            fail(QStringLiteral("rule 2: the end of q%1 was taken for another's, and the page does not say its end is "
                                "uncertain")
                     .arg(piece.query));
            return;
        }
        // A given-up query's late end closes its window too, whole or saying
        // it can't be told whole.
        if (answer.ended
            && (m_asked.at(answer.query).state == State::Sent || m_asked.at(answer.query).state == State::ToldWhole
                || m_asked.at(answer.query).state == State::GivenUp))
            m_asked[answer.query].state = State::Ended;
        post(answer.posts);
    }

    // By its word, and after it, a window holds every record that every
    // history the answers allow gives it, whatever the word.
    void checkNoneDropped(QueryId id)
    {
        const ChannelHistories &histories = m_histories[m_asked.at(id).channel];
        if (!histories.watches(id) || !m_failure.isEmpty())
            return;
        std::set<RecordKey> held;
        for (const RecordAttribute *record : m_rule.windowRecords(id))
            held.insert({record->startTime(), record->endTime()});
        std::set<RecordKey> whole;
        for (const RecordAttribute &record : m_asked.at(id).answer)
            whole.insert({record.startTime(), record.endTime()});
        for (const RecordKey &record : histories.certain(id)) {
            if (!whole.count(record)) {
                fail(QStringLiteral("the fixture: every history gives q%1 a record not of its answer").arg(id));
                return;
            }
            if (!held.count(record)) {
                fail(QStringLiteral("rule 2: q%1 dropped a record every history the answers allow gives it (%2 to %3)")
                         .arg(id)
                         .arg(QDateTime::fromSecsSinceEpoch(record.first, Qt::UTC).toString(Qt::ISODate))
                         .arg(QDateTime::fromSecsSinceEpoch(record.second, Qt::UTC).toString(Qt::ISODate)));
                return;
            }
        }
    }

    static bool waitedFor(State state)
    {
        return state == State::Sent || state == State::GivenUp || state == State::ToldWhole;
    }

    // A word that the window's answer is not whole (its end untold, or its
    // query given up) is true only where the histories the answers allow
    // disagree on it, and no order marker could have told them apart.
    void judgeWord(QueryId id, const QString &word, bool saysDoubt)
    {
        const int channel = m_asked.at(id).channel;
        const ChannelHistories &histories = m_histories[channel];
        if (!histories.watches(id))
            return;
        const ChannelHistories::Verdict verdict = histories.verdict(id);
        if (verdict == ChannelHistories::Verdict::Whole && !agreesWithTruth(id)) {
            fail(QStringLiteral("the fixture: every history ends q%1 whole, but not with its whole answer").arg(id));
            return;
        }
        if (verdict == ChannelHistories::Verdict::Whole) {
            fail(QStringLiteral("rule 1: q%1 %2, though every history the answers allow ends it whole")
                     .arg(id)
                     .arg(word));
            return;
        }
        if (verdict != ChannelHistories::Verdict::Split || !saysDoubt)
            return;
        for (const RecordKey &record : m_heardRecords[channel]) {
            if (histories.markerCouldTell(id, record.first)) {
                fail(QStringLiteral("rule 1: q%1 %2, where a marker on the record at %3 could have told")
                         .arg(id)
                         .arg(word)
                         .arg(QDateTime::fromSecsSinceEpoch(record.first, Qt::UTC).toString(Qt::ISODate)));
                return;
            }
        }
    }

    // The histories agree with what the recorder knows: the records every
    // one of them gives the query are its whole answer.
    bool agreesWithTruth(QueryId id)
    {
        std::set<RecordKey> whole;
        for (const RecordAttribute &record : m_asked.at(id).answer)
            whole.insert({record.startTime(), record.endTime()});
        const std::vector<RecordKey> given = m_histories[m_asked.at(id).channel].certain(id);
        return std::set<RecordKey>(given.begin(), given.end()) == whole;
    }

    // Windows no longer shown are no longer watched.
    void forgetUnwatched()
    {
        for (auto &channel : m_histories)
            channel.second.unwatchWhere([this](QueryId id) { return !waitedFor(m_asked.at(id).state); });
    }

    // What every shown window holds: recordings of its own query, each once.
    void checkWindows()
    {
        for (QueryId id : qAsConst(m_current)) {
            const Asked &query = m_asked.at(id);
            if (query.state == State::Held || !m_failure.isEmpty())
                continue;
            const QList<const RecordAttribute *> held = m_rule.windowRecords(id);
            for (int i = 0; i < held.size(); ++i) {
                const RecordAttribute &record = *held.at(i);
                if (std::none_of(query.answer.begin(), query.answer.end(),
                                 [&record](const RecordAttribute &own) { return sameRecord(own, record); })) {
                    fail(QStringLiteral("rule 1: the window of q%1 holds a record that is not of its query").arg(id));
                    return;
                }
                for (int j = 0; j < i; ++j) {
                    if (sameRecord(*held.at(j), record)) {
                        fail(QStringLiteral("rule 1: the window of q%1 holds a record twice").arg(id));
                        return;
                    }
                }
            }
        }
    }

    void post(const Posts &posts)
    {
        if (!m_failure.isEmpty())
            return;
        // Judged once the markers of the same step went out.
        for (QueryId query : posts.givenUp) {
            const bool endTaken = posts.givenUpEndTaken.contains(query);
            m_words.push_back({query, endTaken});
        }
        // Given up at the same step as their channel's release.
        for (QueryId query : posts.givenUp)
            givenUp(query);
        for (int channel : posts.releases)
            release(channel, true);
        for (QueryId query : posts.searches) {
            const auto marker = std::find_if(posts.markers.begin(), posts.markers.end(),
                                            [query](const Marker &marker) { return marker.id == query; });
            if (marker != posts.markers.end())
                askMarker(*marker);
            send(query);
            // Answered to its end into nothing.
            if (marker != posts.markers.end() && m_failure.isEmpty())
                m_asked[query].state = State::Replaced;
        }
        const std::vector<std::pair<QueryId, bool>> words = std::move(m_words);
        m_words.clear();
        for (const auto &word : words) {
            checkNoneDropped(word.first);
            judgeWord(word.first,
                      word.second ? QStringLiteral("was given up saying its end may have been taken")
                                  : QStringLiteral("was given up"),
                      word.second);
        }
        forgetUnwatched();
    }

    void askMarker(const Marker &marker)
    {
        if (m_asked.count(marker.id)) {
            fail(QStringLiteral("query number %1 given twice").arg(marker.id));
            return;
        }
        Asked query;
        query.channel = marker.channel;
        query.span = marker.span;
        query.kind = marker.kind;
        query.answer = listing(marker.channel, marker.kind, marker.span);
        query.search = -1;
        query.shape = randomShape(int(query.answer.size()));
        m_asked[marker.id] = query;
        log(QStringLiteral("the page adds q%1 ch%2 type %3 over %4: %5")
                .arg(marker.id)
                .arg(marker.channel)
                .arg(marker.kind)
                .arg(QDateTime::fromSecsSinceEpoch(marker.span.from, Qt::UTC).toString(Qt::ISODate))
                .arg(describe(query)));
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
        // Its clock runs from its sending and from each answer of its channel since.
        const auto heard = m_heardMs.find({asked->second.session, asked->second.channel});
        const qint64 since = std::max(asked->second.sentAtMs, heard == m_heardMs.end() ? 0 : heard->second);
        if (m_nowMs - since < kGiveUpMs) {
            fail(QStringLiteral("rule 2: q%1 was given up %2 ms after its channel was last heard")
                     .arg(id)
                     .arg(m_nowMs - since));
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
            query.clean = false;
        }
        if (byTheRule && covered == 0) {
            fail(QStringLiteral("rule 3: a second release of ch%1").arg(channel));
            return;
        }
        m_recorder.release(channel, m_nowMs);
        m_histories[channel].released();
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
        query.sent = true;
        query.sentAtMs = m_nowMs;
        query.order = ++m_sentCount;
        query.clean = std::all_of(m_asked.begin(), m_asked.end(), [&query, id](const auto &other) {
            return other.first == id || !other.second.sent || other.second.channel != query.channel
                   || other.second.endDelivered;
        });
        log(QStringLiteral("send q%1").arg(id));
        m_histories[query.channel].sent(id, query.span, query.kind, query.search >= 0, query.search < 0);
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
        for (const auto &asked : m_asked) {
            if (asked.second.state == State::GivenUp)
                checkNoneDropped(asked.first);
        }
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
    // The recorder cuts the records it lists to the span asked, or lists them whole.
    bool m_cutsRecords = false;
    int m_channels = 1;
    qint64 m_nowMs = 100000;
    int m_session = 0;
    int m_search = 0;
    quint64 m_sentCount = 0;
    std::map<QueryId, Asked> m_asked;
    // The recordings of each channel and type.
    std::map<std::pair<int, int>, std::vector<RecordAttribute>> m_library;
    // When each channel of a session last answered.
    std::map<std::pair<int, int>, qint64> m_heardMs;
    QList<QueryId> m_current;
    // What the client can tell of each channel's answers, and the records it heard of.
    std::map<int, ChannelHistories> m_histories;
    std::map<int, std::set<RecordKey>> m_heardRecords;
    // Words of the step being posted, judged once its markers went out.
    std::vector<std::pair<QueryId, bool>> m_words;
    // Each step's time and line.
    std::vector<std::pair<qint64, std::function<QString()>>> m_log;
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
    case Recorder::MixedKinds: name = QStringLiteral("each channel ignores or honours the release"); break;
    }
    if (change == Change::HonoursThenIgnores)
        name += QStringLiteral(", then ignores it");
    name += channels == Channels::Mixed ? QStringLiteral(", channels mixed") : QStringLiteral(", channels in order");
    if (change == Change::OrderedThenMixed)
        name += QStringLiteral(", then mixed");
    return name;
}

} // namespace SearchSequences
