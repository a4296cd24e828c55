/*
 * Holds a store's one database handle and passes its statements on to StoreStatements.
 * createDatabase() has to succeed before queries can run; closeDatabase() or the destructor ends
 * the connection, and a closed store can be opened again. Table checks and key lookups answer
 * false or 0 while the handle is not open.
 */
#include "db/SqliteStore.h"

#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

SqliteStore::SqliteStore(const QString &connectionName, const QString &defaultFileName)
    : m_connectionName(connectionName), m_defaultFileName(defaultFileName)
{
}

SqliteStore::~SqliteStore()
{
    closeDatabase();
}

void SqliteStore::closeDatabase()
{
    // Qt wants no handle left when a connection is unregistered, so the member is cleared before
    // remove().
    m_database = QSqlDatabase();
    SqliteFile::remove(m_connectionName);
}

bool SqliteStore::createDatabase(const QString &fileName)
{
    // An open store keeps its file, even when another name is passed.
    if (isReady())
        return true;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qCWarning(lcDb) << Q_FUNC_INFO << "SQLite driver not found";
        return false;
    }
    // Let go of an old handle first, so that the registration can be replaced.
    m_database = QSqlDatabase();
    m_database = SqliteFile::open(m_connectionName, fileName.isEmpty() ? m_defaultFileName : fileName, m_openCheck);
    return isReady();
}

bool SqliteStore::isTableName(const QString &name) const
{
    return isReady() && StoreStatements::isTableName(m_database, name);
}

int SqliteStore::lastInsertId(const QString &table)
{
    return isReady() ? StoreStatements::largestKey(m_database, table) : 0;
}

QSqlQuery SqliteStore::newQuery() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

bool SqliteStore::run(QSqlQuery &query, const SqlStatement &statement) const
{
    return StoreStatements::exec(query, statement);
}

bool SqliteStore::runEach(const char *const *first, const char *const *last) const
{
    bool allRan = true;
    for (; first != last; ++first) {
        QSqlQuery query(m_database);
        // exec stands left of allRan so that one failure does not skip the statements after it;
        // nothing here undoes those that ran.
        allRan = StoreStatements::exec(query, SqlStatement{QString::fromLatin1(*first), {}}) && allRan;
    }
    return allRan;
}

int SqliteStore::insertedId(const QSqlQuery &query, const QString &table)
{
    return StoreStatements::insertedId(m_database, query, table);
}
