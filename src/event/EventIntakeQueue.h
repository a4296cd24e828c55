#pragma once
// The alarms waiting for the next batch write, and the write itself. A batch
// that the store refuses stays queued, in order, ahead of newer alarms, and is
// written at the next tick; media rows that failed after their events were
// stored are written again at the next tick too. A store that keeps failing is
// reported once, until it works again. Alarms are appended on the GUI thread
// while the batches are written on the writer's thread.

#include "records/SharedRecords.h"

#include <QMutex>
#include <QSqlDatabase>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class EventIntakeQueue
{
public:
    using Record = std::unique_ptr<EventDBInfo>;

    // A deep copy of the record goes to the back of the queue.
    void append(const EventDBInfo &record);
    // The record itself goes to the back of the queue.
    void append(Record record);
    int pendingCount() const;
    int mediaPendingCount() const;
    bool isFailing() const { return m_failing; }

    // Writes every waiting record (oldest first) as one batch of events and one
    // of media rows on the given connection to the alarm file. Returns the
    // records stored now, with their ids, in order; none when the store refused
    // the events. One writer at a time.
    std::vector<Record> writeBatch(QSqlDatabase database);

private:
    void reportFailure(const char *what);
    void reportRecovery();

    mutable QMutex m_lock;
    std::deque<Record> m_pending;
    // Stored events whose media rows are still to be written.
    std::vector<Record> m_mediaPending;
    std::atomic<bool> m_failing{false};
};

// Which lists each record of a batch reaches: only what would still be shown
// after adding them one by one (the newest `limit` of Total and of each level).
struct CardTarget
{
    bool levelList = false;
    bool total = false;
};
std::vector<CardTarget> survivingCards(const std::vector<EventIntakeQueue::Record> &batch, int limit);
