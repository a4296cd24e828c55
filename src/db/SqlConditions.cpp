/*
 * Gathers terms and their bound values in two parallel lists, then joins them into statement text
 * whose placeholders are filled by position. Values land correctly only while each term brings as
 * many values as it has question marks, in the same order.
 */
#include "db/SqlConditions.h"

#include <QSqlQuery>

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

void SqlConditions::add(const QString &term, const QVariantList &values)
{
    m_terms.append(term);
    m_values += values;
}

void SqlConditions::addAfterEarlier(const QString &term, const QVariant &value)
{
    addAfterEarlier(term, QVariantList{value});
}

void SqlConditions::addAfterEarlier(const QString &term, const QVariantList &values)
{
    // Term and values are dropped together, since a value without its placeholder would shift the
    // later bindings.
    if (m_terms.isEmpty())
        return;
    m_terms.append(term);
    m_values += values;
}

QString SqlConditions::where() const
{
    if (m_terms.isEmpty())
        return QString();
    return QStringLiteral(" where ") + terms();
}

SqlStatement SqlConditions::after(const QString &head) const
{
    return SqlStatement{head + where(), m_values};
}

void SqlConditions::appendTo(SqlStatement &statement) const
{
    statement.text += where();
    statement.values += m_values;
}
