#pragma once
// A WHERE clause assembled term by term, every outside value bound as a
// parameter so that no text can change the statement. The first term opens the
// clause with "where", later ones join with "and", in the order they are added.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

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
    // A term with several placeholders and their values in order.
    void add(const QString &term, const QVariantList &values);
    // A term that only narrows an earlier one: left out when it would come first.
    void addAfterEarlier(const QString &term, const QVariant &value);
    void addAfterEarlier(const QString &term, const QVariantList &values);

    bool isEmpty() const { return m_terms.isEmpty(); }
    // " where a=? and b=?", or "" when there is no term.
    QString where() const;
    // The terms joined with "and", without "where".
    QString terms() const { return m_terms.join(QStringLiteral(" and ")); }
    const QVariantList &values() const { return m_values; }

    // The statement head followed by the clause, with the clause's values.
    SqlStatement after(const QString &head) const;
    // Appends the clause and its values to a statement.
    void appendTo(SqlStatement &statement) const;

private:
    QStringList m_terms;
    QVariantList m_values;
};

Q_DECLARE_METATYPE(SqlConditions)
