#pragma once
// Running the statements of the short-lived stores: values always bound,
// failures to the debug output, several statements as one transaction.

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

// A forward-only query prepared and bound; exec() is left to the caller.
QSqlQuery prepare(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings = {});

// Runs the statements, in order, as one transaction; false at the first failure.
bool runScript(QSqlDatabase database, std::initializer_list<const char *> statements);

} // namespace StoreStatements
