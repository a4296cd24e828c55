#include "db/SqliteFile.h"

#include "db/DbLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SqliteFile {

namespace {

// SQLite's own page check. A damaged file is not used at all: writing into it
// (even the tables a store creates at start) can spread the damage.
bool isDamaged(QSqlDatabase &database)
{
    QSqlQuery check(database);
    if (check.exec(QStringLiteral("pragma quick_check")))
        return check.next() && check.value(0).toString() != QLatin1String("ok");
    // SQLITE_CORRUPT and SQLITE_NOTADB; a busy or locked file is not damaged.
    const QString code = check.lastError().nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// Opens the registered database unless it is open; a damaged file is closed again.
void openChecked(QSqlDatabase &database, const QString &connectionName, Check check)
{
    if (database.isOpen())
        return;
    if (!database.open()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok" << connectionName << database.lastError().text();
        return;
    }
    if (check == Check::Pages && isDamaged(database)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "damaged file left unused" << connectionName << database.databaseName();
        database.close();
    }
}

} // namespace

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

QSqlDatabase open(const QString &connectionName, const QString &fileName, Check check)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase existing = QSqlDatabase::database(connectionName, false);
        if (QFileInfo(existing.databaseName()).absoluteFilePath() == absolute) {
            openChecked(existing, connectionName, check);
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
    openChecked(database, connectionName, check);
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
