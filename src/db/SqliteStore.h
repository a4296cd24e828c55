#pragma once
// What the process-wide stores share: one named connection to one SQLite file,
// opened on demand (through SqliteFile, so a damaged file stays unused) and
// unregistered when the store goes, rows read into arrays handed to the
// caller. Statements run, and new ids are read, through StoreStatements like
// those of every other store.

#include "db/DbLogging.h"
#include "db/SqlConditions.h"
#include "db/SingletonLife.h"
#include "db/SqliteFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

class SqliteStore
{
public:
    SqliteStore(const SqliteStore &) = delete;
    SqliteStore &operator=(const SqliteStore &) = delete;

    QSqlDatabase database() const { return m_database; }
    QString connectionName() const { return m_connectionName; }
    bool isReady() const { return m_database.isValid() && m_database.isOpen(); }

    // Opens the file (the store's own when the name is empty) unless it is open.
    bool createDatabase(const QString &fileName);
    // Whether the next open reads every page for damage first (the default).
    void setOpenCheck(SqliteFile::Check check) { m_openCheck = check; }
    // Lets go of the handle and unregisters the connection.
    void closeDatabase();
    // The largest id in one of the file's tables; 0 for any other name.
    int lastInsertId(const QString &table);
    // A plain identifier naming a table of the file: the only names that may
    // become part of a statement's text.
    bool isTableName(const QString &name) const;

    // Releases an array from a get operation (count < 1: a single record).
    template <class Record>
    static void deleteRecords(Record *records, int count)
    {
        if (count >= 1)
            delete[] records;
        else
            delete records;
    }

protected:
    SqliteStore(const QString &connectionName, const QString &defaultFileName);
    ~SqliteStore();

    // A forward-only query on the store's connection.
    QSqlQuery newQuery() const;
    // Runs the statement on the query; a failure is logged with its statement.
    bool run(QSqlQuery &query, const SqlStatement &statement) const;
    // Runs each statement on its own; false when any failed.
    bool runEach(std::initializer_list<const char *> statements) const
    {
        return runEach(statements.begin(), statements.end());
    }
    bool runEach(const char *const *first, const char *const *last) const;
    // The id SQLite gave the row the query just inserted; read back from the
    // table when the driver cannot tell.
    int insertedId(const QSqlQuery &query, const QString &table);

    // Runs the statement and hands its rows over as a new array in row order,
    // the rows read in count. A failure reads nothing and leaves count alone.
    template <class Record, class Fill>
    int readRows(const SqlStatement &statement, Fill fill, Record **out, int &count) const
    {
        if (!out || *out) {
            qCWarning(lcDb) << Q_FUNC_INFO << "buffer is not null";
            return 0;
        }
        if (!isReady()) {
            qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
            return 0;
        }
        std::vector<Record> rows;
        if (!appendRows(statement, fill, rows))
            return 0;
        count = int(rows.size());
        if (rows.empty())
            return 0;
        Record *array = new Record[rows.size()];
        std::copy(rows.begin(), rows.end(), array);
        *out = array;
        return count;
    }

    // Runs the statement and appends its rows; false (nothing appended) on failure.
    template <class Record, class Fill>
    bool appendRows(const SqlStatement &statement, Fill fill, std::vector<Record> &rows) const
    {
        QSqlQuery query = newQuery();
        if (!run(query, statement))
            return false;
        while (query.next()) {
            rows.emplace_back();
            fill(query, rows.back());
        }
        return true;
    }

    QSqlDatabase m_database;

private:
    QString m_connectionName;
    QString m_defaultFileName;
    SqliteFile::Check m_openCheck = SqliteFile::Check::Pages;
};

// instance() and release() of a store that exists once per process and is used
// from the GUI thread only. The store befriends this class for its constructor.
// The session makes it in its build-up and releases it in its teardown
// (SingletonLife says when it may be made).
template <class Store>
class SingleSqliteStore : public SqliteStore
{
public:
    // Made, opened and given its tables when first asked for; reopened once closed.
    static Store *instance()
    {
        if (!s_instance) {
            SingletonLife::admitMaking(Store::kSingletonName);
            s_instance = Store::newInstance();
            s_instance->createDatabase(QString());
            s_instance->createTable();
        } else if (!s_instance->isReady()) {
            s_instance->createDatabase(QString());
        }
        return s_instance;
    }

    static void release()
    {
        delete s_instance;
        s_instance = nullptr;
    }

    static bool hasInstance() { return s_instance != nullptr; }

protected:
    using SqliteStore::SqliteStore;

    // How instance() makes the store; a store whose process-wide object needs
    // more than its default constructor hides this with its own.
    static Store *newInstance() { return new Store; }

private:
    static inline Store *s_instance = nullptr;
};
