#pragma once
// Opening the client's SQLite files the same way everywhere: one named
// connection per file, the file readable and writable by its owner only.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace SqliteFile {

// Whether opening reads every page for damage first. Only a second connection
// that reads a file its store has opened (and checked) already goes without:
// on a large file the check reads it whole. A small store also compares each
// index with its table (PagesAndIndexes): an index that misses a row passes the
// page check, yet lets a new row take the key of a stored one.
enum class Check { Pages, PagesAndIndexes, None };

// A file an open left unused, and why: SQLite found it damaged (its check's
// first answer in detail) or could not open it (its error in detail).
struct UnusedFile
{
    enum Reason { Damaged, NotOpened };
    QString fileName; // absolute
    Reason reason = Damaged;
    QString detail;
};

// The files left unused since the last call, each once, oldest first; forgets
// them. A file handed out here is not noted again while the program runs.
QList<UnusedFile> takeUnusedFiles();

// Opens (creating when missing) the SQLite file under the given connection name.
// A file that SQLite finds damaged is logged, noted for takeUnusedFiles() and
// left closed, so nothing is written to it.
// A name already registered is reused when it points at the same file, so that
// handles still in use stay valid. Returns an invalid/closed database on failure.
QSqlDatabase open(const QString &connectionName, const QString &fileName, Check check = Check::Pages);

// Opens an existing file read-only, waiting up to two seconds for a writer.
// Like open(), a file that SQLite finds damaged is logged and left closed.
QSqlDatabase openReadOnly(const QString &connectionName, const QString &fileName, Check check = Check::Pages);

// Closes and unregisters a connection name. Handles still held elsewhere become
// invalid, so every holder lets its own go first.
void remove(const QString &connectionName);

} // namespace SqliteFile

// Commits on commit() (a failure is logged and rolled back), rolls back when
// it goes out of scope otherwise.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase database);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    QSqlDatabase m_database;
    bool m_active = false;
};

// A read-only connection of its own (named after the prefix and a serial) for
// one reader on any thread, such as an export; unregistered when it goes. A
// reader of a store's own file, which the store checked as it opened it, goes
// without a check of its own (Check::None); a damaged page it meets still
// fails its read.
class SqliteReader
{
public:
    SqliteReader(const char *namePrefix, const QString &fileName, SqliteFile::Check check = SqliteFile::Check::Pages);
    ~SqliteReader();
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    QSqlDatabase database() const { return m_database; }
    bool isOpen() const { return m_database.isOpen(); }

private:
    QString m_connectionName;
    QSqlDatabase m_database;
};
