/*
 * Prepares, binds and runs statements on a database the caller hands in; a statement that fails is
 * logged with its text, and the caller gets false, an unbound query or a key of 0. runAll() and
 * runScript() run their steps inside one SqlTransaction, so that these take effect together or not
 * at all. The key lookups splice table and column names into the text, where they cannot be bound
 * as values, so maxOf() checks both names before it runs anything.
 */
#include "db/StoreStatements.h"

#include "db/DbLogging.h"
#include "db/SqlConditions.h"
#include "db/SqliteFile.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

namespace StoreStatements {

void reportFailure(const QSqlQuery &query, const QString &statement)
{
    qCWarning(lcDb).noquote() << "statement failed:" << query.lastError().text() << "--"
                              << (statement.isEmpty() ? query.lastQuery() : statement);
}

bool prepare(QSqlQuery &query, const QString &statement)
{
    if (query.prepare(statement))
        return true;
    reportFailure(query, statement);
    return false;
}

bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    reportFailure(query);
    return false;
}

bool exec(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    reportFailure(query, statement);
    return false;
}

bool exec(QSqlQuery &query, const SqlStatement &statement)
{
    if (statement.run(query))
        return true;
    reportFailure(query, statement.text);
    return false;
}

QSqlQuery prepare(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // A failed prepare is logged but not signalled: the query comes back without its bindings, and
    // the caller finds out when it runs it.
    if (!prepare(query, statement))
        return query;
    // Bindings are named without the colon: "id" fills ":id".
    for (const Binding &binding : bindings)
        query.bindValue(QLatin1Char(':') + QLatin1String(binding.first), binding.second);
    return query;
}

bool run(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings)
{
    if (!database.isOpen())
        return false;
    QSqlQuery query = prepare(database, statement, bindings);
    return exec(query);
}

bool runEach(QSqlDatabase database, const QString &statement, const char *name, const QList<int> &values)
{
    if (!database.isOpen())
        return false;
    if (values.isEmpty())
        return true;
    // Prepared once and rebound for each value. The first failure ends the loop, and the values
    // before it stay applied unless the caller holds a transaction.
    QSqlQuery query = prepare(database, statement);
    const QString placeholder = QLatin1Char(':') + QLatin1String(name);
    for (int value : values) {
        query.bindValue(placeholder, value);
        if (!exec(query))
            return false;
    }
    return true;
}

bool runSelect(QSqlDatabase database, QSqlQuery &query)
{
    return database.isOpen() && exec(query);
}

bool runAll(QSqlDatabase database, std::initializer_list<Step> steps)
{
    SqlTransaction transaction(database);
    // Also the way out when the connection is already in a transaction, as SQLite does not nest
    // begin.
    if (!transaction.isActive())
        return false;
    for (const Step &step : steps) {
        // Leaving early lets the transaction's destructor roll back the steps already run.
        if (!run(database, step.statement, {step.binding}))
            return false;
    }
    return transaction.commit();
}

bool runScript(QSqlDatabase database, std::initializer_list<const char *> statements)
{
    SqlTransaction transaction(database);
    if (!transaction.isActive())
        return false;
    // Each entry holds a single statement without values, as Qt's SQLite driver refuses several in
    // one string.
    for (const char *statement : statements) {
        if (!run(database, QString::fromLatin1(statement)))
            return false;
    }
    return transaction.commit();
}

namespace {
bool isIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}
} // namespace

bool isTableName(QSqlDatabase database, const QString &name)
{
    // tables() queries the file, so it comes last. The match is case-sensitive, although SQLite's
    // own table names are not.
    return database.isOpen() && isIdentifier(name) && database.tables().contains(name);
}

namespace {
// The largest value of a column of one of the file's tables, with a condition
// appended; invalid when there is none or the names are not the file's.
QVariant maxOf(QSqlDatabase database, const QString &table, const QString &column, const QString &condition)
{
    if (!database.isOpen())
        return QVariant();
    if (!isTableName(database, table) || !isIdentifier(column)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "unknown table" << table;
        return QVariant();
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // max() over no rows still yields one row, holding null, which the callers turn into 0.
    if (!exec(query, QStringLiteral("select max(%1) from %2").arg(column, table) + condition) || !query.next())
        return QVariant();
    return query.value(0);
}
} // namespace

int largestKey(QSqlDatabase database, const QString &table, const QString &column)
{
    return maxOf(database, table, column, QString()).toInt();
}

// Finds the largest key that still has an int after it: keys 7 and 2147483647 give 7, where
// largestKey() gives 2147483647. The bound turns a negative key into 0 and keeps the result plus
// one within int.
int largestFollowedKey(QSqlDatabase database, const QString &table, const QString &column)
{
    const qlonglong largest =
        maxOf(database, table, column, QStringLiteral(" where %1 < 2147483647").arg(column)).toLongLong();
    return int(qBound<qlonglong>(0, largest, std::numeric_limits<int>::max() - 1));
}

int insertedId(QSqlDatabase database, const QSqlQuery &query, const QString &table)
{
    if (database.driver()->hasFeature(QSqlDriver::LastInsertId)) {
        const QVariant id = query.lastInsertId();
        if (id.isValid())
            return id.toInt();
    } else {
        qCDebug(lcDb) << Q_FUNC_INFO << "qt 不支持lastInsertId";
    }
    // The largest key is the new row's only while its id is above all others and nothing has been
    // inserted since.
    return largestKey(database, table);
}

} // namespace StoreStatements
