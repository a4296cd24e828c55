#pragma once
// Opening the client's SQLite files the same way everywhere: one named
// connection per file, the file readable and writable by its owner only.

#include <QSqlDatabase>
#include <QString>

namespace SqliteFile {

// Whether opening reads every page for damage first. Only a second connection
// that reads a file its store has opened (and checked) already goes without:
// on a large file the check reads it whole.
enum class Check { Pages, None };

// Opens (creating when missing) the SQLite file under the given connection name.
// A file that SQLite finds damaged is logged and left closed, so nothing is written to it.
// A name already registered is reused when it points at the same file, so that
// handles still in use stay valid. Returns an invalid/closed database on failure.
QSqlDatabase open(const QString &connectionName, const QString &fileName, Check check = Check::Pages);

// Closes and unregisters a connection name. Handles still held elsewhere become
// invalid, so every holder lets its own go first.
void remove(const QString &connectionName);

// Restricts an existing file to its owner (rw-------).
void restrictToOwner(const QString &fileName);

} // namespace SqliteFile

// Commits on commit(), rolls back when it goes out of scope otherwise.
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
