#include "playback/PlaybackRecordModel.h"

#include <QMultiHash>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// A day's records, handed out as one list. A list that outgrows its room
// would be moved whole into fresh memory at once, a stall of its own with
// hundreds of thousands of records: its successor, twice as roomy, is filled
// a few entries per append while the list fills its second half.
class DayList
{
public:
    const QList<RecordAttribute *> &list() const { return m_list; }

    void append(RecordAttribute *record)
    {
        if (m_list.size() == m_room) {
            // The successor is complete by now.
            if (m_next.size() == m_list.size())
                m_list.swap(m_next);
            m_next.clear();
            m_room = std::max(kFirstRoom, m_room * 2);
            m_list.reserve(m_room);
        }
        m_list.append(record);
        if (m_list.size() > m_room / 2 && m_room >= kFirstRoom * 2) {
            if (m_next.isEmpty())
                m_next.reserve(m_room * 2);
            // Two entries copied per entry appended: done when the list is full.
            for (int i = 0; i < 2 && m_next.size() < m_list.size(); ++i)
                m_next.append(m_list.at(m_next.size()));
        }
    }

private:
    static constexpr int kFirstRoom = 4096;
    QList<RecordAttribute *> m_list;
    QList<RecordAttribute *> m_next;
    int m_room = 0;
};

} // namespace

struct PlaybackRecordModel::WindowRecords
{
    // The answer blocks the records live in.
    std::vector<std::shared_ptr<const RecordAttribute>> blocks;
    int count = 0;
    // Every record kept, by a hash of its bytes, and those of them that came
    // carried by another query's answer. A recorder lists each record once in
    // one answer, so only what another answer carried can come twice: an
    // answer's own records are taken as it lists them.
    QMultiHash<uint, const RecordAttribute *> kept;
    QMultiHash<uint, const RecordAttribute *> carried;

    static bool has(const QMultiHash<uint, const RecordAttribute *> &among, const RecordAttribute &record, uint hash)
    {
        for (auto held = among.constFind(hash); held != among.constEnd() && held.key() == hash; ++held) {
            if (std::memcmp(held.value()->bytes, record.bytes, sizeof(record.bytes)) == 0)
                return true;
        }
        return false;
    }
    // Read-only to every reader; non-const only because the time line's
    // signal carries them so.
    QMap<QDate, DayList> byDay;
};

namespace {
// A record is indexed on at most this many days from its start: a damaged end
// time would otherwise index it on every day up to the year 9999.
constexpr int kMaxRecordDays = 31;
} // namespace

PlaybackRecordModel::PlaybackRecordModel()
    : m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
}

PlaybackRecordModel::~PlaybackRecordModel() = default;

QString PlaybackRecordModel::searchKey(int deviceId, int channel, int wndIndex)
{
    return QStringLiteral("%1,%2,%3").arg(deviceId).arg(channel).arg(wndIndex);
}

RecorderSearchSession &PlaybackRecordModel::sessionOf(int deviceId)
{
    const auto found = m_sessions.find(deviceId);
    if (found != m_sessions.end())
        return found->second;
    return m_sessions.emplace(deviceId, RecorderSearchSession(m_giveUpMs)).first->second;
}

void PlaybackRecordModel::setGiveUpMs(qint64 giveUpMs)
{
    m_giveUpMs = giveUpMs;
    for (auto &session : m_sessions)
        session.second.setGiveUpMs(giveUpMs);
}

PlaybackRecordModel::Requests PlaybackRecordModel::requestsOf(int deviceId,
                                                              const RecorderSearchSession::Posts &posts)
{
    Requests requests;
    for (int channel : posts.releases)
        requests.releases.append(qMakePair(deviceId, channel));
    const int connection = m_connectionOf ? m_connectionOf(deviceId) : 0;
    for (RecorderSearchSession::QueryId query : posts.searches) {
        m_connectionOfQuery.insert(qMakePair(deviceId, query), connection);
        const int window = m_windowOfQuery.value(qMakePair(deviceId, query));
        if (window > 0 && m_bindings.contains(window)) {
            m_bindings[window].connection = connection;
            requests.searches.append(m_bindings.value(window));
            continue;
        }
        for (const RecorderSearchSession::Posts::Marker &marker : posts.markers) {
            if (marker.id == query)
                requests.searches.append(markerBinding(deviceId, marker, connection));
        }
    }
    for (RecorderSearchSession::QueryId query : posts.givenUp) {
        const int window = m_windowOfQuery.value(qMakePair(deviceId, query));
        if (window <= 0)
            continue;
        requests.givenUpWindows.append(window);
        if (posts.givenUpEndTaken.contains(query))
            requests.endTakenWindows.append(window);
    }
    return requests;
}

PlaybackRecordModel::Requests PlaybackRecordModel::reset()
{
    Requests requests;
    const qint64 now = m_clock();
    for (auto &session : m_sessions)
        requests.append(requestsOf(session.first, session.second.replaceAll(now)));
    m_windowOfQuery.clear();
    for (int window : m_records.keys())
        m_changed.insert(window);
    m_bindings.clear();
    m_records.clear();
    return requests;
}

void PlaybackRecordModel::resetWindow(int wndIndex)
{
    if (m_records.remove(wndIndex) > 0)
        m_changed.insert(wndIndex);
}

PlaybackRecordModel::Requests PlaybackRecordModel::addQuery(const Binding &binding)
{
    Binding bound = binding;
    bound.searchDone = false;
    bound.searchKey = searchKey(binding.deviceId, binding.channel, binding.wndIndex);
    m_bindings.insert(binding.wndIndex, bound);
    m_records.remove(binding.wndIndex);
    m_changed.insert(binding.wndIndex);
    // A window searched again in the same search drops its earlier query.
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end();) {
        query = query.value() == binding.wndIndex ? m_windowOfQuery.erase(query) : std::next(query);
    }
    RecorderSearchSession &session = sessionOf(binding.deviceId);
    // The queries the session forgot: no connection's end concerns them any
    // more. A given-up one it still holds may answer late: its connection's
    // end must find it.
    for (auto query = m_connectionOfQuery.begin(); query != m_connectionOfQuery.end();) {
        query = query.key().first == binding.deviceId && !session.knows(query.key().second)
                    ? m_connectionOfQuery.erase(query)
                    : std::next(query);
    }
    RecorderSearchSession::Posts posts;
    const RecorderSearchSession::QueryId query = session.ask(
        binding.channel, SearchSpan::between(bound.beginTime, bound.endTime), m_clock(), &posts, kindOf(bound));
    m_windowOfQuery.insert(qMakePair(binding.deviceId, query), binding.wndIndex);
    return requestsOf(binding.deviceId, posts);
}

PlaybackRecordModel::Binding PlaybackRecordModel::markerBinding(int deviceId,
                                                                const RecorderSearchSession::Posts::Marker &marker,
                                                                int connection) const
{
    // Asked on the held search's channel and stream; bound to no window, so
    // its answer is kept nowhere.
    Binding asked = m_bindings.value(m_windowOfQuery.value(qMakePair(deviceId, marker.forQuery)));
    // The window it settles may be gone (cancelled, given up and searched
    // again): any binding of the channel names its stream.
    if (asked.deviceId != deviceId || asked.channel != marker.channel) {
        asked = Binding();
        for (const Binding &binding : m_bindings) {
            if (binding.deviceId == deviceId && binding.channel == marker.channel)
                asked = binding;
        }
        asked.deviceId = deviceId;
        asked.channel = marker.channel;
    }
    asked.wndIndex = 0;
    asked.searchKey.clear();
    asked.searchDone = false;
    asked.connection = connection;
    for (auto kind = m_kinds.constBegin(); kind != m_kinds.constEnd(); ++kind) {
        if (kind.value() == marker.kind) {
            asked.recordClass = kind.key().first;
            asked.cardNumber = kind.key().second;
        }
    }
    asked.beginTime = QDateTime::fromSecsSinceEpoch(marker.span.from);
    asked.endTime = QDateTime::fromSecsSinceEpoch(marker.span.to);
    return asked;
}

int PlaybackRecordModel::kindOf(const Binding &binding)
{
    const QPair<int, QString> types(binding.recordClass, binding.cardNumber);
    const auto found = m_kinds.constFind(types);
    return found != m_kinds.constEnd() ? found.value() : *m_kinds.insert(types, m_kinds.size());
}

bool PlaybackRecordModel::queryWaits(int wndIndex) const
{
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end(); ++query) {
        const auto session = m_sessions.find(query.key().first);
        if (query.value() == wndIndex && session != m_sessions.end() && session->second.isHeld(query.key().second))
            return true;
    }
    return false;
}

bool PlaybackRecordModel::hasUncertainEnds() const
{
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end(); ++query) {
        const auto session = m_sessions.find(query.key().first);
        if (session != m_sessions.end() && session->second.endUncertain(query.key().second))
            return true;
    }
    return false;
}

bool PlaybackRecordModel::hasWaitingQueries() const
{
    for (const auto &session : m_sessions) {
        if (session.second.hasHeldQueries())
            return true;
    }
    return false;
}

PlaybackRecordModel::Requests PlaybackRecordModel::advance()
{
    Requests requests;
    const qint64 now = m_clock();
    for (auto &session : m_sessions)
        requests.append(requestsOf(session.first, session.second.advance(now)));
    return requests;
}

bool PlaybackRecordModel::needsTime() const
{
    return std::any_of(m_sessions.begin(), m_sessions.end(),
                       [](const auto &session) { return !session.second.isIdle(); });
}

PlaybackRecordModel::Ended PlaybackRecordModel::connectionEnded(int deviceId, int endedBelow)
{
    Ended ended;
    ended.emptiedWindows = emptyWindows(deviceId, [endedBelow](const Binding &binding) {
        return binding.connection >= 0 && binding.connection < endedBelow;
    });
    QList<RecorderSearchSession::QueryId> sentOnIt;
    for (auto query = m_connectionOfQuery.begin(); query != m_connectionOfQuery.end();) {
        if (query.key().first != deviceId || query.value() >= endedBelow) {
            ++query;
            continue;
        }
        sentOnIt.append(query.key().second);
        m_windowOfQuery.remove(query.key());
        query = m_connectionOfQuery.erase(query);
    }
    const auto session = m_sessions.find(deviceId);
    if (session != m_sessions.end())
        ended.requests = requestsOf(deviceId, session->second.dropEndedConnection(sentOnIt, m_clock()));
    return ended;
}

QList<int> PlaybackRecordModel::deviceRemoved(int deviceId)
{
    m_sessions.erase(deviceId);
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end();) {
        query = query.key().first == deviceId ? m_windowOfQuery.erase(query) : std::next(query);
    }
    for (auto query = m_connectionOfQuery.begin(); query != m_connectionOfQuery.end();) {
        query = query.key().first == deviceId ? m_connectionOfQuery.erase(query) : std::next(query);
    }
    return emptyWindows(deviceId, [](const Binding &) { return true; });
}

QList<int> PlaybackRecordModel::emptyWindows(int deviceId, const std::function<bool(const Binding &)> &which)
{
    QList<int> emptied;
    for (auto binding = m_bindings.cbegin(); binding != m_bindings.cend(); ++binding) {
        if (binding->deviceId != deviceId || binding->searchKey.isEmpty() || !which(binding.value()))
            continue;
        resetWindow(binding.key());
        emptied.append(binding.key());
    }
    return emptied;
}

PlaybackRecordModel::Requests PlaybackRecordModel::cancelPendingQueries()
{
    Requests requests;
    const qint64 now = m_clock();
    for (auto &session : m_sessions) {
        QList<RecorderSearchSession::QueryId> pending;
        for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end();) {
            const RecorderSearchSession::QueryId id = query.key().second;
            if (query.key().first != session.first) {
                ++query;
                continue;
            }
            if (session.second.isHeld(id) || session.second.isAnswering(id) || session.second.isToldWhole(id))
                pending.append(id);
            // A cancelled search's late answers fill nothing.
            query = m_windowOfQuery.erase(query);
        }
        requests.append(requestsOf(session.first, session.second.cancel(pending, now)));
    }
    return requests;
}

bool PlaybackRecordModel::mayReleaseChannel(int deviceId, int channel) const
{
    const auto session = m_sessions.find(deviceId);
    return session == m_sessions.end() || session->second.mayReleaseFromElsewhere(channel);
}

void PlaybackRecordModel::channelReleased(int deviceId, int channel)
{
    const auto session = m_sessions.find(deviceId);
    if (session != m_sessions.end())
        session->second.releasedFromElsewhere(channel);
}

PlaybackRecordModel::Binding PlaybackRecordModel::binding(int wndIndex) const
{
    return m_bindings.value(wndIndex);
}

bool PlaybackRecordModel::hasBinding(int wndIndex) const
{
    return !m_bindings.value(wndIndex).searchKey.isEmpty();
}

QList<int> PlaybackRecordModel::boundWindows() const
{
    return m_bindings.keys();
}

PlaybackRecordModel::WindowRecords &PlaybackRecordModel::recordsOf(int wndIndex)
{
    std::shared_ptr<WindowRecords> &records = m_records[wndIndex];
    if (!records)
        records = std::make_shared<WindowRecords>();
    return *records;
}

bool PlaybackRecordModel::mayLackRecords(int wndIndex) const
{
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end(); ++query) {
        const auto session = m_sessions.find(query.key().first);
        if (query.value() == wndIndex && session != m_sessions.end() && session->second.isUntold(query.key().second))
            return true;
    }
    return false;
}

PlaybackRecordModel::Delivery PlaybackRecordModel::deliver(int deviceId, int channel, const RecordAttribute *records,
                                                           int count)
{
    std::shared_ptr<RecordAttribute> copy;
    if (records && count > 0) {
        copy.reset(new RecordAttribute[size_t(count)], std::default_delete<RecordAttribute[]>());
        std::copy(records, records + count, copy.get());
    }
    return deliver(deviceId, channel, std::shared_ptr<const RecordAttribute>(std::move(copy)), count);
}

PlaybackRecordModel::Delivery PlaybackRecordModel::deliver(int deviceId, int channel,
                                                           std::shared_ptr<const RecordAttribute> records, int count)
{
    Delivery delivery;
    const auto session = m_sessions.find(deviceId);
    if (session == m_sessions.end())
        return delivery;
    const bool ended = count <= 0;
    const RecorderSearchSession::Answer answer = session->second.answer(channel, records.get(), count, m_clock());
    delivery.requests = requestsOf(deviceId, answer.posts);
    // Records this batch may hold for later queries of the same types.
    if (!ended && records) {
        for (RecorderSearchSession::QueryId later : answer.alsoFor) {
            const int window = m_windowOfQuery.value(qMakePair(deviceId, later));
            if (window > 0 && m_bindings.contains(window) && keep(window, records, count, Source::Carried, answer.edgesAsOwn.contains(later)) > 0)
                delivery.alsoFilled.append(window);
        }
    }
    // Records of an earlier batch that could not be told theirs until now.
    for (const RecorderSearchSession::Answer::Late &late : answer.late) {
        const int window = m_windowOfQuery.value(qMakePair(deviceId, late.query));
        if (window > 0 && m_bindings.contains(window) && keep(window, late.records, late.count, Source::Carried, late.edgesAsOwn) > 0
            && !delivery.alsoFilled.contains(window))
            delivery.alsoFilled.append(window);
    }
    for (RecorderSearchSession::QueryId later : answer.wholeAlso + answer.untoldAlso) {
        const int window = m_windowOfQuery.value(qMakePair(deviceId, later));
        if (window > 0 && m_bindings.contains(window)) {
            m_bindings[window].searchDone = true;
            recordsOf(window);
            (answer.untoldAlso.contains(later) ? delivery.alsoUntold : delivery.alsoWhole).append(window);
        }
    }
    const QueryKey key = qMakePair(deviceId, answer.query);
    const int window = answer.query == 0 ? 0 : m_windowOfQuery.value(key);
    if (ended && answer.ended)
        m_windowOfQuery.remove(key);
    // A replaced or cancelled search's answer: consumed, not kept.
    if (window < 1 || !m_bindings.contains(window))
        return delivery;
    delivery.wndIndex = window;
    delivery.ended = ended;
    if (ended) {
        m_bindings[window].searchDone = true;
        delivery.untold = answer.untold;
        recordsOf(window);
        return delivery;
    }
    // A batch whose records were not copied (past the copy limit) adds none:
    // the session tells its query untold.
    if (records)
        delivery.records = keep(window, records, count, answer.mayBeLater ? Source::Carried : Source::OwnAnswer,
                                answer.edgesAsOwn.contains(answer.query));
    return delivery;
}

int PlaybackRecordModel::keep(int wndIndex, const std::shared_ptr<const RecordAttribute> &records, int count,
                              Source source, bool edgesAsOwn)
{
    WindowRecords &kept = recordsOf(wndIndex);
    const Binding &binding = m_bindings[wndIndex];
    const SearchSpan span = SearchSpan::between(binding.beginTime, binding.endTime);
    auto *block = const_cast<RecordAttribute *>(records.get());
    int taken = 0;
    std::vector<std::pair<uint, const RecordAttribute *>> added;
    QDate listedDay;
    DayList *dayList = nullptr;
    for (int i = 0; i < count; ++i) {
        RecordAttribute *const held = block + i;
        const RecordAttribute &record = *held;
        // Not of this window's query: an older query of the channel still answers.
        if (!span.meets(record))
            continue;
        // Another answer's version of a record over the window's edge may be
        // cut where the window's own answer lists it otherwise: that one's.
        // (A recorder that cuts records ends them at the span's last second.)
        if (source == Source::Carried && !edgesAsOwn && (record.startTime() < span.from || record.endTime() > span.to))
            continue;
        // Each record once, whichever answer brought it; what one answer
        // lists twice is two records (the recorder listed them so).
        const uint hash = qHashBits(record.bytes, sizeof(record.bytes));
        if (WindowRecords::has(source == Source::Carried ? kept.kept : kept.carried, record, hash))
            continue;
        added.push_back({hash, held});
        ++taken;
        // The end second itself is not recorded: a span ending at midnight
        // stays on its day. Only the searched span is listed: a device's
        // absurd end time must not make a record of thousands of days.
        const int64_t firstSecond = std::max<int64_t>(record.startTime(), span.from);
        const int64_t lastSecond = std::min<int64_t>(
            record.endTime() > record.startTime() ? record.endTime() - 1 : record.startTime(), span.to);
        const QDate first = localDay(firstSecond);
        const QDate last = first == m_cachedDay && lastSecond < m_cachedDayEnd
                               ? first
                               : std::min(localDay(lastSecond), first.addDays(kMaxRecordDays - 1));
        for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1)) {
            // Answers come in time order: mostly the day of the record before.
            if (day != listedDay || !dayList) {
                dayList = &kept.byDay[day];
                listedDay = day;
            }
            dayList->append(held);
        }
    }
    if (taken == 0)
        return 0;
    for (const auto &record : added) {
        kept.kept.insert(record.first, record.second);
        if (source == Source::Carried)
            kept.carried.insert(record.first, record.second);
    }
    kept.blocks.push_back(records);
    kept.count += taken;
    m_changed.insert(wndIndex);
    return taken;
}

QDate PlaybackRecordModel::localDay(int64_t seconds)
{
    if (m_cachedDay.isValid() && seconds >= m_cachedDayStart && seconds < m_cachedDayEnd)
        return m_cachedDay;
    const QDate day = QDateTime::fromSecsSinceEpoch(seconds).date();
    const int64_t start = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    const int64_t end = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    // A day whose start does not exist locally is not kept.
    if (start <= seconds && seconds < end) {
        m_cachedDay = day;
        m_cachedDayStart = start;
        m_cachedDayEnd = end;
    }
    return day;
}

int PlaybackRecordModel::pendingQueries() const
{
    int pending = 0;
    for (auto query = m_windowOfQuery.begin(); query != m_windowOfQuery.end(); ++query) {
        const auto session = m_sessions.find(query.key().first);
        if (session != m_sessions.end()
            && (session->second.isHeld(query.key().second) || session->second.isAnswering(query.key().second)))
            ++pending;
    }
    return pending;
}

int PlaybackRecordModel::recordCount(int wndIndex) const
{
    const auto records = m_records.find(wndIndex);
    return records == m_records.end() ? 0 : (*records)->count;
}

QList<RecordAttribute *> PlaybackRecordModel::recordsOfDay(int wndIndex, const QDate &day) const
{
    const auto records = m_records.find(wndIndex);
    if (records == m_records.end())
        return {};
    const auto list = (*records)->byDay.constFind(day);
    return list == (*records)->byDay.constEnd() ? QList<RecordAttribute *>() : list->list();
}

bool PlaybackRecordModel::hasRecordsOn(const QDate &day) const
{
    for (const auto &records : m_records) {
        if (records->byDay.contains(day))
            return true;
    }
    return false;
}

QDate PlaybackRecordModel::firstDayWithRecords(const QDate &from, const QDate &to) const
{
    QDate first;
    for (const auto &records : m_records) {
        auto day = records->byDay.lowerBound(from);
        if (day != records->byDay.end() && day.key() <= to && (!first.isValid() || day.key() < first))
            first = day.key();
    }
    return first;
}

QList<int> PlaybackRecordModel::takeChangedWindows()
{
    QList<int> changed = m_changed.values();
    std::sort(changed.begin(), changed.end());
    m_changed.clear();
    return changed;
}
