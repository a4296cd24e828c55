#include "db/StoreStatements.h"

#include "db/DbLogging.h"
#include "db/SqliteFile.h"

#include <QSqlError>

namespace StoreStatements {

QSqlQuery prepare(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok" << query.lastError().text();
        return query;
    }
    for (const Binding &binding : bindings)
        query.bindValue(QLatin1Char(':') + QLatin1String(binding.first), binding.second);
    return query;
}

bool run(QSqlDatabase database, const QString &statement, std::initializer_list<Binding> bindings)
{
    if (!database.isOpen())
        return false;
    QSqlQuery query = prepare(database, statement, bindings);
    if (!query.exec()) {
        qCWarning(lcDb) << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

bool runEach(QSqlDatabase database, const QString &statement, const char *name, const QList<int> &values)
{
    if (!database.isOpen())
        return false;
    if (values.isEmpty())
        return true;
    QSqlQuery query = prepare(database, statement);
    const QString placeholder = QLatin1Char(':') + QLatin1String(name);
    for (int value : values) {
        query.bindValue(placeholder, value);
        if (!query.exec()) {
            qCWarning(lcDb) << Q_FUNC_INFO << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool runSelect(QSqlDatabase database, QSqlQuery &query)
{
    if (!database.isOpen())
        return false;
    if (!query.exec()) {
        qCWarning(lcDb) << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

bool runAll(QSqlDatabase database, std::initializer_list<Step> steps)
{
    SqlTransaction transaction(database);
    if (!transaction.isActive())
        return false;
    for (const Step &step : steps) {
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
    for (const char *statement : statements) {
        if (!run(database, QString::fromLatin1(statement)))
            return false;
    }
    return transaction.commit();
}

} // namespace StoreStatements
