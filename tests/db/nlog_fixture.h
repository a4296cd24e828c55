#pragma once
// A logs store opened in a data folder of its own, with helpers that read a
// table through the store's get operations and free the array again.

#include "db/SqlNlogDatabase.h"

#include "TestDataFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVector>

class NlogTestStore
{
public:
    NlogTestStore() : store(SqlNlogDatabase::instance()) {}
    ~NlogTestStore() { SqlNlogDatabase::release(); }

    // Rows through a get operation (the filter is taken by value: gets may not change it).
    template <class Record>
    QVector<Record> fetch(int (SqlNlogDatabase::*get)(Record &, Record **, int &), Record filter = Record())
    {
        Record *array = nullptr;
        int count = -1;
        const int read = (store->*get)(filter, &array, count);
        QVector<Record> rows;
        for (int i = 0; i < read; ++i)
            rows << array[i];
        if (array)
            freeRows(array, count);
        return rows;
    }

    // Plain SQL on the store's own file, for set-up and for looking behind the store.
    QSqlQuery sql(const QString &statement) const
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
        query.exec(statement);
        return query;
    }

    int rowCount(const QString &table) const
    {
        QSqlQuery query = sql(QStringLiteral("select count(*) from ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    TestDataFolder folder;
    SqlNlogDatabase *store;

private:
    void freeRows(RoleDBInfo *array, int count) { store->freeRoleBuffer(array, count); }
    void freeRows(UserDBInfo *array, int count) { store->freeUserBuffer(array, count); }
    template <class Record>
    void freeRows(Record *array, int count)
    {
        store->freeBuffer(array, count);
    }
};
