/*
 * Keeps two waiting lists under one mutex: alarms not stored yet, and stored events whose media
 * rows were refused. writeBatch retries the media backlog first, then takes all waiting alarms
 * out, stores their event rows and after them their media rows. The failing flag turns a run of
 * refused writes into one warning and one recovery message. survivingCards keeps no state and
 * works on a batch of records.
 */
#include "event/EventIntakeQueue.h"

#include "db/SqlEventDatabase.h"
#include "event/EventLogging.h"

#include <QList>

namespace {

// The list only borrows the records, so the vector must keep them for as long as the list is used.
QList<EventDBInfo *> pointers(const std::vector<EventIntakeQueue::Record> &records)
{
    QList<EventDBInfo *> list;
    list.reserve(int(records.size()));
    for (const auto &record : records)
        list.append(record.get());
    return list;
}

// What a media row needs, without the pictures' bytes and items.
EventIntakeQueue::Record mediaPart(const EventDBInfo &event)
{
    // The id ties the later media rows to the event already stored.
    auto part = std::make_unique<EventDBInfo>();
    part->id = event.id;
    copyFixedText(part->alarmtime, event.alarmtime);
    copyFixedText(part->picture, event.picture);
    copyFixedText(part->video, event.video);
    copyFixedText(part->hispicture, event.hispicture);
    return part;
}

} // namespace

void EventIntakeQueue::append(const EventDBInfo &record)
{
    append(std::make_unique<EventDBInfo>(record));
}

void EventIntakeQueue::append(Record record)
{
    QMutexLocker locker(&m_lock);
    m_pending.push_back(std::move(record));
}

int EventIntakeQueue::pendingCount() const
{
    QMutexLocker locker(&m_lock);
    return int(m_pending.size());
}

int EventIntakeQueue::mediaPendingCount() const
{
    QMutexLocker locker(&m_lock);
    return int(m_mediaPending.size());
}

void EventIntakeQueue::reportFailure(const char *what)
{
    if (m_failing)
        return;
    m_failing = true;
    qCWarning(lcEvent) << "the alarm store refuses" << what << "- the alarms stay queued and are written again";
}

void EventIntakeQueue::reportRecovery()
{
    if (!m_failing)
        return;
    m_failing = false;
    qCInfo(lcEvent) << "the alarm store takes alarms again";
}

std::vector<EventIntakeQueue::Record> EventIntakeQueue::writeBatch(QSqlDatabase database)
{
    // Only the writer changes the media rows still to write, so it reads them
    // without the lock; its changes take the lock for the GUI thread's count.
    bool mediaWritten = true;
    // A refused backlog stays whole for the next tick and does not hold back the new alarms below.
    if (!m_mediaPending.empty()) {
        QList<EventDBInfo *> rows = pointers(m_mediaPending);
        if (SqlEventDatabase::insertMediaBatch(database, rows)) {
            QMutexLocker locker(&m_lock);
            m_mediaPending.clear();
        } else {
            reportFailure("media rows");
            mediaWritten = false;
        }
    }

    std::vector<Record> batch;
    {
        // The lock covers only the move, not the database calls, so an append never waits for the
        // store.
        QMutexLocker locker(&m_lock);
        batch.reserve(m_pending.size());
        for (auto &record : m_pending)
            batch.push_back(std::move(record));
        m_pending.clear();
    }
    if (batch.empty()) {
        // A tick that only caught up on media rows is a recovery too.
        if (mediaWritten)
            reportRecovery();
        return batch;
    }

    QList<EventDBInfo *> events = pointers(batch);
    if (!SqlEventDatabase::insertAlarmBatch(database, events)) {
        reportFailure("alarm rows");
        // Back at the front, ahead of what arrived meanwhile.
        QMutexLocker locker(&m_lock);
        // Walking backwards while pushing to the front keeps the order: with A and B refused and C
        // arrived since, B then A go in front and the queue reads A, B, C.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            m_pending.push_front(std::move(*it));
        return {};
    }
    // The events are stored by now, so they must not be queued again; only trimmed copies wait for
    // their media rows, and the batch still goes to the caller.
    if (!SqlEventDatabase::insertMediaBatch(database, events)) {
        reportFailure("media rows");
        QMutexLocker locker(&m_lock);
        for (const auto &record : batch)
            m_mediaPending.push_back(mediaPart(*record));
    } else if (mediaWritten) {
        // Recovery is reported only when the backlog and this batch both went through.
        reportRecovery();
    }
    return batch;
}

std::vector<CardTarget> survivingCards(const std::vector<EventIntakeQueue::Record> &batch, int limit)
{
    std::vector<CardTarget> targets(batch.size());
    int total = 0;
    int perLevel[5] = {};
    // Starts at the newest record. With limit 2 and levels 1, 1, 2, 1 from oldest to newest, the
    // last two reach both lists, the second only its level list, and the first none.
    for (size_t i = batch.size(); i-- > 0;) {
        const int level = batch[i]->alarmlevel;
        // The range check also keeps the index inside perLevel; a record of another level can
        // still count for Total.
        if (level >= 1 && level <= 4 && perLevel[level] < limit) {
            targets[i].levelList = true;
            ++perLevel[level];
        }
        if (total < limit) {
            targets[i].total = true;
            ++total;
        }
    }
    return targets;
}
