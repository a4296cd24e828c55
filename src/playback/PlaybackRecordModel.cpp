#include "playback/PlaybackRecordModel.h"

#include <algorithm>
#include <chrono>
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

void PlaybackRecordModel::reset()
{
    // Never sent: nothing answers them.
    dropQueries([](const Query &query) { return query.waiting; });
    ++m_generation;
    for (int window : m_records.keys())
        m_changed.insert(window);
    m_bindings.clear();
    m_records.clear();
}

void PlaybackRecordModel::resetWindow(int wndIndex)
{
    if (m_records.remove(wndIndex) > 0)
        m_changed.insert(wndIndex);
}

void PlaybackRecordModel::removeWindow(int wndIndex)
{
    withdrawWaitingQuery(wndIndex);
    resetWindow(wndIndex);
    m_bindings.remove(wndIndex);
    // Its outstanding query is answered into nothing.
    for (auto &queue : m_queries) {
        for (Query &query : queue) {
            if (query.wndIndex == wndIndex && query.generation == m_generation)
                query.generation = 0;
        }
    }
}

void PlaybackRecordModel::dropQueries(const std::function<bool(const Query &)> &matches)
{
    for (auto queue = m_queries.begin(); queue != m_queries.end();) {
        queue->erase(std::remove_if(queue->begin(), queue->end(), matches), queue->end());
        queue = queue->empty() ? m_queries.erase(queue) : std::next(queue);
    }
}

void PlaybackRecordModel::addQuery(const Binding &binding)
{
    Binding bound = binding;
    bound.searchDone = false;
    bound.searchKey = searchKey(binding.deviceId, binding.channel, binding.wndIndex);
    m_bindings.insert(binding.wndIndex, bound);
    m_records.remove(binding.wndIndex);
    std::deque<Query> &queue = m_queries[qMakePair(binding.deviceId, binding.channel)];
    // A released query may still be answered: sent now, this query would take
    // its answers and its end for its own.
    const bool waits = std::any_of(queue.begin(), queue.end(), [](const Query &query) { return query.givenUp; });
    queue.push_back({m_generation, binding.wndIndex, false, waits});
    m_changed.insert(binding.wndIndex);
}

bool PlaybackRecordModel::queryWaits(int wndIndex) const
{
    for (const auto &queue : m_queries) {
        for (const Query &query : queue) {
            if (query.waiting && query.wndIndex == wndIndex && query.generation == m_generation)
                return true;
        }
    }
    return false;
}

bool PlaybackRecordModel::hasWaitingQueries() const
{
    for (const auto &queue : m_queries) {
        if (std::any_of(queue.begin(), queue.end(), [](const Query &query) { return query.waiting; }))
            return true;
    }
    return false;
}

QList<PlaybackRecordModel::Binding> PlaybackRecordModel::releaseWaitingQueries()
{
    QList<Binding> released;
    const qint64 now = m_clock();
    for (auto queue = m_queries.begin(); queue != m_queries.end(); ++queue) {
        const auto waiting =
            std::find_if(queue->begin(), queue->end(), [](const Query &query) { return query.waiting; });
        if (waiting == queue->end())
            continue;
        const auto isGivenUp = [](const Query &query) { return query.givenUp; };
        if (std::any_of(queue->begin(), waiting, isGivenUp)) {
            if (now - m_lastHeard.value(queue.key()) < kQuietMs)
                continue;
            // Quiet: the device answers those no more.
            queue->erase(std::remove_if(queue->begin(), waiting, isGivenUp), waiting);
        }
        for (Query &query : *queue) {
            if (!query.waiting)
                continue;
            query.waiting = false;
            released.append(m_bindings.value(query.wndIndex));
        }
    }
    return released;
}

void PlaybackRecordModel::withdrawWaitingQuery(int wndIndex)
{
    dropQueries([wndIndex](const Query &query) { return query.waiting && query.wndIndex == wndIndex; });
}

void PlaybackRecordModel::giveUpDeviceQueries(int deviceId)
{
    const qint64 now = m_clock();
    for (auto queue = m_queries.begin(); queue != m_queries.end();) {
        if (queue.key().first != deviceId) {
            ++queue;
            continue;
        }
        queue->erase(std::remove_if(queue->begin(), queue->end(), [](const Query &query) { return query.waiting; }),
                     queue->end());
        for (Query &query : *queue)
            query.givenUp = true;
        m_lastHeard.insert(queue.key(), now);
        queue = queue->empty() ? m_queries.erase(queue) : std::next(queue);
    }
}

void PlaybackRecordModel::giveUpPendingQueries()
{
    dropQueries([this](const Query &query) { return query.waiting && query.generation == m_generation; });
    const qint64 now = m_clock();
    for (auto queue = m_queries.begin(); queue != m_queries.end(); ++queue) {
        for (Query &query : *queue) {
            // A cancelled search's query (generation 0) is given up alike.
            if (query.generation == m_generation || query.generation == 0) {
                query.givenUp = true;
                m_lastHeard.insert(queue.key(), now);
            }
        }
    }
}

QList<QPair<int, int>> PlaybackRecordModel::cancelPendingQueries()
{
    QList<QPair<int, int>> channels;
    const qint64 now = m_clock();
    for (auto queue = m_queries.begin(); queue != m_queries.end(); ++queue) {
        bool cancelled = false;
        for (Query &query : *queue) {
            if (query.generation == m_generation && !query.givenUp) {
                query.generation = 0;
                cancelled = true;
            }
        }
        if (!cancelled)
            continue;
        channels.append(queue.key());
        m_lastHeard.insert(queue.key(), now);
        // The release covers the channel, older searches' queries included.
        // Until they end or the channel is quiet they take its late answers.
        for (Query &query : *queue)
            query.givenUp = true;
    }
    // Never sent: nothing is to be released for them.
    dropQueries([](const Query &query) { return query.waiting; });
    return channels;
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
    const ChannelKey key = qMakePair(deviceId, channel);
    auto queue = m_queries.find(key);
    if (queue == m_queries.end() || queue->empty())
        return delivery;
    m_lastHeard.insert(key, m_clock());
    const Query oldest = queue->front();
    // Nothing was asked yet: not an answer of this query.
    if (oldest.waiting)
        return delivery;
    const bool ended = count <= 0;
    if (ended) {
        queue->pop_front();
        if (queue->empty())
            m_queries.erase(queue);
    }
    // A replaced search's answer: consumed, not kept.
    if (oldest.generation != m_generation || !m_bindings.contains(oldest.wndIndex))
        return delivery;
    delivery.wndIndex = oldest.wndIndex;
    delivery.ended = ended;
    if (ended) {
        m_bindings[oldest.wndIndex].searchDone = true;
        recordsOf(oldest.wndIndex);
        return delivery;
    }
    // A batch whose records were not copied (past the copy limit) adds none.
    if (!records)
        return delivery;
    WindowRecords &window = recordsOf(oldest.wndIndex);
    const Binding &binding = m_bindings[oldest.wndIndex];
    const int64_t searchedFrom = binding.beginTime.isValid() ? binding.beginTime.toSecsSinceEpoch() : 0;
    const int64_t searchedTo = binding.endTime.isValid() ? binding.endTime.toSecsSinceEpoch() : 0;
    auto *block = const_cast<RecordAttribute *>(records.get());
    window.blocks.push_back(std::move(records));
    window.count += count;
    QDate listedDay;
    DayList *dayList = nullptr;
    for (int i = 0; i < count; ++i) {
        RecordAttribute *const held = block + i;
        const RecordAttribute &record = *held;
        // The end second itself is not recorded: a span ending at midnight stays on its day.
        int64_t firstSecond = record.startTime();
        int64_t lastSecond = record.endTime() > record.startTime() ? record.endTime() - 1 : record.startTime();
        // Only the searched span is shown: a device's absurd end time must not
        // make a record of thousands of days.
        if (binding.beginTime.isValid())
            firstSecond = std::max<int64_t>(firstSecond, searchedFrom);
        if (binding.endTime.isValid())
            lastSecond = std::min<int64_t>(lastSecond, searchedTo);
        if (firstSecond > lastSecond)
            firstSecond = lastSecond = record.startTime();
        const QDate first = localDay(firstSecond);
        const QDate last = first == m_cachedDay && lastSecond < m_cachedDayEnd
                               ? first
                               : std::min(localDay(lastSecond), first.addDays(kMaxRecordDays - 1));
        for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1)) {
            // Answers come in time order: mostly the day of the record before.
            if (day != listedDay || !dayList) {
                dayList = &window.byDay[day];
                listedDay = day;
            }
            dayList->append(held);
        }
    }
    delivery.records = count;
    m_changed.insert(oldest.wndIndex);
    return delivery;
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
    for (const auto &queue : m_queries) {
        for (const Query &query : queue) {
            if (query.generation == m_generation && !query.givenUp)
                ++pending;
        }
    }
    return pending;
}

bool PlaybackRecordModel::channelAnswering(int deviceId, int channel) const
{
    const auto queue = m_queries.constFind(qMakePair(deviceId, channel));
    return queue != m_queries.constEnd()
           && std::any_of(queue->begin(), queue->end(),
                          [](const Query &query) { return !query.waiting && !query.givenUp; });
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
