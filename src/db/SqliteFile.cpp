#include "db/SqliteFile.h"

#include "db/DbLogging.h"
#include "db/OwnerOnlyFile.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SqliteFile {

namespace {

QMutex g_unusedLock;
QList<UnusedFile> g_unused;
// The files already handed out by takeUnusedFiles: a store that opens such a
// file again later (another connection, a later page) finds it as damaged as it
// was told, and must not have it told a second time at the next start.
QSet<QString> g_handedOut;

void noteUnused(const QString &fileName, UnusedFile::Reason reason, const QString &detail)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    QMutexLocker locker(&g_unusedLock);
    if (g_handedOut.contains(absolute))
        return;
    for (const UnusedFile &noted : qAsConst(g_unused)) {
        if (noted.fileName == absolute)
            return;
    }
    g_unused.append({absolute, reason, detail});
}

// SQLite's own check; its first complaint, empty when it finds none. A damaged
// file is not used at all: writing into it (even the tables a store creates at
// start) can spread the damage.
QString damage(QSqlDatabase &database, Check check)
{
    QSqlQuery query(database);
    const QString statement =
        check == Check::PagesAndIndexes ? QStringLiteral("pragma integrity_check") : QStringLiteral("pragma quick_check");
    if (query.exec(statement)) {
        const QString answer = query.next() ? query.value(0).toString() : QString();
        return answer == QLatin1String("ok") ? QString() : answer;
    }
    // SQLITE_CORRUPT and SQLITE_NOTADB; a busy or locked file is not damaged.
    const QString code = query.lastError().nativeErrorCode();
    if (code == QLatin1String("11") || code == QLatin1String("26"))
        return query.lastError().databaseText();
    return QString();
}

// Opens the registered database unless it is open; a damaged file is closed again.
void openChecked(QSqlDatabase &database, const QString &connectionName, Check check)
{
    if (database.isOpen())
        return;
    if (!database.open()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok" << connectionName << database.lastError().text();
        noteUnused(database.databaseName(), UnusedFile::NotOpened, database.lastError().text());
        return;
    }
    if (check == Check::None)
        return;
    const QString found = damage(database, check);
    if (!found.isEmpty()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "damaged file left unused" << connectionName << database.databaseName()
                        << found;
        noteUnused(database.databaseName(), UnusedFile::Damaged, found);
        database.close();
    }
}

} // namespace

QList<UnusedFile> takeUnusedFiles()
{
    QMutexLocker locker(&g_unusedLock);
    QList<UnusedFile> taken;
    taken.swap(g_unused);
    for (const UnusedFile &file : qAsConst(taken))
        g_handedOut.insert(file.fileName);
    return taken;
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
    // Create the file empty and owner-only before SQLite opens it.
    OwnerOnlyFile::createEmpty(absolute);
    OwnerOnlyFile::restrict(absolute);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(absolute);
    openChecked(database, connectionName, check);
    return database;
}

QSqlDatabase openReadOnly(const QString &connectionName, const QString &fileName, Check check)
{
    remove(connectionName);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(fileName);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    openChecked(database, connectionName, check);
    return database;
}

} // namespace SqliteFile

SqliteReader::SqliteReader(const char *namePrefix, const QString &fileName, SqliteFile::Check check)
{
    static QAtomicInt serial;
    m_connectionName = QStringLiteral("%1_%2").arg(QLatin1String(namePrefix)).arg(serial.fetchAndAddRelaxed(1) + 1);
    m_database = SqliteFile::openReadOnly(m_connectionName, fileName, check);
}

SqliteReader::~SqliteReader()
{
    m_database = QSqlDatabase();
    SqliteFile::remove(m_connectionName);
}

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
    qCWarning(lcDb).noquote() << "commit failed:" << m_database.lastError().text();
    m_database.rollback();
    return false;
}
