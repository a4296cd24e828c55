#pragma once
// Running the statements of the short-lived stores: values always bound,
// failures logged, several statements as one transaction, rows read through
// one reader function per record.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace StoreStatements {

using Binding = std::pair<const char *, QVariant>;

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
