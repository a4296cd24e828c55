/*
 * Counts, per connection name, how many objects hold a SQLite connection, so that it outlives each
 * single user. acquire opens or joins the connection and adds one; release, also run by the
 * destructor, takes one away and removes the registration at zero. A mutex guards the counts
 * shared by the whole process.
 */
#include "db/SharedConnection.h"

#include "db/ConfigFile.h"
#include "db/SqliteFile.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, int> &userCounts()
{
    static QHash<QString, int> counts;
    return counts;
}
} // namespace

SharedConnection::SharedConnection(const QString &connectionName, const QString &fileName)
    : m_connectionName(connectionName), m_fileName(fileName)
{
}

SharedConnection::~SharedConnection()
{
    release();
}

bool SharedConnection::acquire()
{
    if (m_acquired)
        return false;
    QMutexLocker locker(&registryLock());
    m_database = SqliteFile::open(m_connectionName, m_fileName);
    // SQLite ignores the login; it is kept as a setting for the record.
    m_database.setHostName(QStringLiteral("host"));
    m_database.setUserName(ConfigFile::sqliteUserName());
    m_database.setPassword(ConfigFile::sqlitePassword());
    ++userCounts()[m_connectionName];
    m_acquired = true;
    return true;
}

void SharedConnection::release()
{
    if (!m_acquired)
        return;
    m_acquired = false;
    // Our own handle must go before SqliteFile::remove, because Qt expects no QSqlDatabase copy to
    // remain when a connection is removed.
    m_database = QSqlDatabase();
    QMutexLocker locker(&registryLock());
    int &count = userCounts()[m_connectionName];
    if (--count > 0)
        return;
    userCounts().remove(m_connectionName);
    SqliteFile::remove(m_connectionName);
}

int SharedConnection::users(const QString &connectionName)
{
    QMutexLocker locker(&registryLock());
    return userCounts().value(connectionName);
}
