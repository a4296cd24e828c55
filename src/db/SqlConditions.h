#pragma once
// A WHERE clause assembled term by term, every outside value bound as a
// parameter so that no text can change the statement.

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement with its positional ("?") values.
struct SqlStatement
{
    QString text;
    QVariantList values;

    // Prepares the statement on the query, binds the values in order and runs it.
    bool run(QSqlQuery &query) const;
};

class SqlConditions
{
public:
    // A term with one "?" placeholder and its value, e.g. add("dev=?", 3).
    void add(const QString &term, const QVariant &value);
    // A term that carries no outside value, e.g. "marked=0".
    void add(const QString &term);

    bool isEmpty() const { return m_terms.isEmpty(); }
    // " where a=? and b=?" in the order the terms were added, or "" when none.
    QString where() const;
    const QVariantList &values() const { return m_values; }

    // Appends the WHERE clause and its values to a statement.
    void appendTo(SqlStatement &statement) const;

private:
    QStringList m_terms;
    QVariantList m_values;
};
