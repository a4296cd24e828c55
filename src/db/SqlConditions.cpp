#include "db/SqlConditions.h"

bool SqlStatement::run(QSqlQuery &query) const
{
    if (!query.prepare(text))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec();
}

void SqlConditions::add(const QString &term, const QVariant &value)
{
    m_terms.append(term);
    m_values.append(value);
}

void SqlConditions::add(const QString &term)
{
    m_terms.append(term);
}

QString SqlConditions::where() const
{
    if (m_terms.isEmpty())
        return QString();
    return QStringLiteral(" where ") + m_terms.join(QStringLiteral(" and "));
}

void SqlConditions::appendTo(SqlStatement &statement) const
{
    statement.text += where();
    statement.values += m_values;
}
