#pragma once
// Writes the intake queue's batches on a thread of its own, over its own
// connection to the alarm file, so that the GUI thread never waits for SQLite.
// Requests are written one after another in the order they were made; each is
// answered once, on the GUI thread, with the rows it committed.

#include "event/EventIntakeQueue.h"

#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

// The rows one write committed, with their ids, oldest first.
using StoredEventBatch = std::shared_ptr<std::vector<EventIntakeQueue::Record>>;
Q_DECLARE_METATYPE(StoredEventBatch)

class EventBatchWriter : public QObject
{
    Q_OBJECT

public:
    explicit EventBatchWriter(EventIntakeQueue &queue, QObject *parent = nullptr);
    ~EventBatchWriter() override;

    // Writes everything queued by the time the writer gets to it into the file.
    void requestWrite(const QString &fileName);
    // Writes everything queued, after the requests before it, and returns once
    // it is committed or the store refuses it (teardown).
    void writeAllAndWait(const QString &fileName);

    // Time the writer thread has spent in batch writes.
    qint64 writeNanoseconds() const { return m_writeNs; }

signals:
    // Once per requestWrite: the committed rows (none when the store refused them).
    void batchWritten(const StoredEventBatch &stored);

private:
    // These run on the writer thread.
    std::vector<EventIntakeQueue::Record> write(const QString &fileName);
    void closeFile();

    EventIntakeQueue &m_queue;
    const QString m_connectionName;
    QSqlDatabase m_database;
    std::atomic<qint64> m_writeNs{0};
    QThread m_thread;
    // Lives on m_thread: the requests run there, in order.
    QObject m_context;
};
