#pragma once
// The one way every store of the client runs a statement: prepared, values
// always bound, a failure logged in one form (the driver's error text and the
// statement), several statements as one transaction, rows read through one
// reader function per record, and the ids of new rows checked. The files are
// opened through SqliteFile; a store that owns its connection builds on
// SqliteStore, which runs its statements here too.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

struct SqlStatement;

namespace StoreStatements {

using Binding = std::pair<const char *, QVariant>;

// Logs a statement that did not prepare or run: "statement failed:", the
// driver's error text and the statement.
void reportFailure(const QSqlQuery &query, const QString &statement = QString());

// Prepares the statement on the query; a failure is logged.
bool prepare(QSqlQuery &query, const QString &statement);
// Runs the prepared query; a failure is logged.
bool exec(QSqlQuery &query);
// Runs a statement without values on the query; a failure is logged.
bool exec(QSqlQuery &query, const QString &statement);
// Prepares the statement on the query, binds its positional values and runs it.
bool exec(QSqlQuery &query, const SqlStatement &statement);

// Prepares, binds by name and runs one statement.
bool run(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings = {});

// Runs each statement with its one bound value, all in one transaction.
struct Step
{
    QString statement;
    Binding binding;
};
bool runAll(QSqlDatabase database, std::initializer_list<Step> steps);

// Prepares the statement once and runs it with each value bound to the one
// name, in order; false at the first failure. The caller holds the transaction.
bool runEach(QSqlDatabase database, const QString &statement, const char *name, const QList<int> &values);

// A forward-only query prepared and bound; exec() is left to the caller.
QSqlQuery prepare(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings = {});

// Runs the statements, in order, as one transaction; false at the first failure.
bool runScript(QSqlDatabase database, std::initializer_list<const char *> statements);

// Runs a prepared select; false (logged) when the file is closed or it fails.
bool runSelect(QSqlDatabase database, QSqlQuery &query);

// A plain identifier naming a table of the file: the only names that may
// become part of a statement's text.
bool isTableName(QSqlDatabase database, const QString &name);
// "select max(<column>) from <table>" for a table of the file; 0 when the
// table is unknown, empty or the statement fails.
int largestKey(QSqlDatabase database, const QString &table, const QString &column = QStringLiteral("id"));
// The largest key that another int can follow, 0 when there is none: a key at
// the largest int (or past it, or not a number) is left out, since the next key
// after it would overflow.
int largestFollowedKey(QSqlDatabase database, const QString &table, const QString &column = QStringLiteral("id"));
// The id SQLite gave the row the query just inserted, read back as the
// table's largest id when the driver cannot tell.
int insertedId(QSqlDatabase database, const QSqlQuery &query, const QString &table);

// The first row as the reader makes it; false, out untouched, when there is none.
template <class Record, class Reader>
bool readFirst(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings,
               Reader read, Record &out)
{
    if (!database.isOpen())
        return false;
    QSqlQuery query = prepare(database, statement, bindings);
    if (!runSelect(database, query) || !query.next())
        return false;
    out = read(query);
    return true;
}

// Appends every row as the reader makes it; false when the select could not run.
template <class Record, class Reader>
bool readAll(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings,
             Reader read, QList<Record> &out)
{
    if (!database.isOpen())
        return false;
    QSqlQuery query = prepare(database, statement, bindings);
    if (!runSelect(database, query))
        return false;
    while (query.next())
        out.append(read(query));
    return true;
}

} // namespace StoreStatements
