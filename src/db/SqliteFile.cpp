#include "db/SqliteFile.h"

#include "db/DbLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace SqliteFile {

void restrictToOwner(const QString &fileName)
{
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void remove(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase open(const QString &connectionName, const QString &fileName)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase existing = QSqlDatabase::database(connectionName, false);
        if (QFileInfo(existing.databaseName()).absoluteFilePath() == absolute) {
            if (!existing.isOpen() && !existing.open())
                qCWarning(lcDb) << Q_FUNC_INFO << connectionName << existing.lastError().text();
            return existing;
        }
        existing = QSqlDatabase();
        remove(connectionName);
    }
    if (!QFileInfo::exists(absolute)) {
        // Create the file empty and owner-only before SQLite opens it.
        QFile file(absolute);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    restrictToOwner(absolute);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(absolute);
    if (!database.open())
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok" << connectionName << database.lastError().text();
    return database;
}

} // namespace SqliteFile

SqlTransaction::SqlTransaction(QSqlDatabase database) : m_database(std::move(database))
{
    m_active = m_database.isOpen() && m_database.transaction();
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        m_database.rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_database.commit())
        return true;
    m_database.rollback();
    return false;
}
