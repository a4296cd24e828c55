/*
 * Posts each request to m_context, which lives on the writer thread, so requests run there one by
 * one in posting order. They share write, which keeps one connection open between batches and
 * reopens it only when the file name changes.
 */
#include "event/EventBatchWriter.h"

#include "db/SqliteFile.h"
#include "event/EventLogging.h"

#include <QElapsedTimer>
#include <QFileInfo>

EventBatchWriter::EventBatchWriter(EventIntakeQueue &queue, QObject *parent)
    : QObject(parent),
      m_queue(queue),
      m_connectionName(QStringLiteral("sqlite_event_writer_%1").arg(quintptr(this), 0, 16))
{
    // batchWritten is emitted on the writer thread and reaches the GUI as a queued call, which
    // needs its argument type registered.
    qRegisterMetaType<StoredEventBatch>();
    m_thread.setObjectName(QStringLiteral("EventWriter"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

EventBatchWriter::~EventBatchWriter()
{
    // The connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(&m_context, [this] { closeFile(); }, Qt::BlockingQueuedConnection);
    // Earlier requests have run by now, as the close waited behind them. The thread must end
    // before m_thread is destroyed.
    m_thread.quit();
    m_thread.wait();
}

void EventBatchWriter::requestWrite(const QString &fileName)
{
    QMetaObject::invokeMethod(&m_context, [this, fileName] {
        auto stored = std::make_shared<std::vector<EventIntakeQueue::Record>>(write(fileName));
        emit batchWritten(stored);
    });
}

// Emits no batchWritten. Calling it on the writer thread itself would deadlock. If 120 waiting
// entries become 20 the loop goes on; if 20 stay 20 it stops.
void EventBatchWriter::writeAllAndWait(const QString &fileName)
{
    QMetaObject::invokeMethod(
        &m_context,
        [this, fileName] {
            while (m_queue.pendingCount() > 0 || m_queue.mediaPendingCount() > 0) {
                const int before = m_queue.pendingCount() + m_queue.mediaPendingCount();
                write(fileName);
                if (m_queue.pendingCount() + m_queue.mediaPendingCount() >= before)
                    break; // the store refuses: nothing more to do at teardown
            }
        },
        Qt::BlockingQueuedConnection);
}

std::vector<EventIntakeQueue::Record> EventBatchWriter::write(const QString &fileName)
{
    QElapsedTimer writing;
    writing.start();
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (!m_database.isOpen() || m_database.databaseName() != absolute) {
        closeFile();
        m_database = SqliteFile::open(m_connectionName, absolute);
        if (!m_database.isOpen())
            qCWarning(lcEvent) << "the alarm writer cannot open" << absolute;
    }
    // A closed connection fails the write: the queue keeps the alarms and says so.
    std::vector<EventIntakeQueue::Record> stored = m_queue.writeBatch(m_database);
    m_writeNs += writing.nsecsElapsed();
    return stored;
}

void EventBatchWriter::closeFile()
{
    // The own handle goes first, since Qt wants no QSqlDatabase in use when its connection is
    // removed.
    m_database = QSqlDatabase();
    SqliteFile::remove(m_connectionName);
}
