#include "db/SqliteStore.h"

#include "db/SqliteFile.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QVariant>

SqliteStore::SqliteStore(const QString &connectionName, const QString &defaultFileName)
    : m_connectionName(connectionName), m_defaultFileName(defaultFileName)
{
}

SqliteStore::~SqliteStore()
{
    m_database = QSqlDatabase();
    SqliteFile::remove(m_connectionName);
}

bool SqliteStore::createDatabase(const QString &fileName)
{
    if (isReady())
        return true;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qCWarning(lcDb) << Q_FUNC_INFO << "SQLite driver not found";
        return false;
    }
    // Let go of an old handle first, so that the registration can be replaced.
    m_database = QSqlDatabase();
    m_database = SqliteFile::open(m_connectionName, fileName.isEmpty() ? m_defaultFileName : fileName);
    return isReady();
}

bool SqliteStore::isTableName(const QString &name) const
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return isReady() && identifier.match(name).hasMatch() && m_database.tables().contains(name);
}

int SqliteStore::lastInsertId(const QString &table)
{
    if (!isReady())
        return 0;
    if (!isTableName(table)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "unknown table" << table;
        return 0;
    }
    QSqlQuery query = newQuery();
    if (!run(query, SqlStatement{QStringLiteral("select max(id) from ") + table, {}}) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QSqlQuery SqliteStore::newQuery() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

bool SqliteStore::run(QSqlQuery &query, const SqlStatement &statement) const
{
    if (statement.run(query))
        return true;
    qCWarning(lcDb) << statement.text << query.lastError().text();
    return false;
}

bool SqliteStore::runEach(const char *const *first, const char *const *last) const
{
    bool allRan = true;
    for (; first != last; ++first) {
        QSqlQuery query(m_database);
        allRan = run(query, SqlStatement{QString::fromLatin1(*first), {}}) && allRan;
    }
    return allRan;
}

int SqliteStore::insertedId(const QSqlQuery &query, const QString &table)
{
    if (m_database.driver()->hasFeature(QSqlDriver::LastInsertId)) {
        const QVariant id = query.lastInsertId();
        if (id.isValid())
            return id.toInt();
    } else {
        qCDebug(lcDb) << Q_FUNC_INFO << "qt 不支持lastInsertId";
    }
    return lastInsertId(table);
}
