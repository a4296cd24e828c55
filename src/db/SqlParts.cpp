/*
 * Builds the text and positional values of one statement that reads several selects as if they
 * were one; nothing is run here. Wherever text is spliced, the values are spliced in the same
 * order, since a ? is matched to its value by position alone. aggregate() and page() wrap the
 * parts through eachPart(), while page() and mergedPage() first push the resume condition into
 * each part with withFirstTerm(). The list of parts must not be empty, or the text built around
 * them is no valid select.
 */
#include "db/SqlParts.h"

namespace {

// The bracket that closes a part is added here, so head has to end inside an open one.
SqlStatement eachPart(const std::vector<SqlStatement> &parts, const QString &head, const SqlStatement &tail,
                      const QString &joint)
{
    SqlStatement joined;
    for (const SqlStatement &part : parts) {
        if (!joined.text.isEmpty())
            joined.text += joint;
        joined.text += head + part.text + QLatin1Char(')') + tail.text;
        joined.values += part.values;
        joined.values += tail.values;
    }
    return joined;
}

// The select with the term ahead of its own: SQLite seeks on the first bound
// of a column it meets, and the last row read bounds a page more closely than
// the filter's time range does.
SqlStatement withFirstTerm(const SqlStatement &select, const SqlStatement &term)
{
    const QString where = QStringLiteral(" where ");
    const int at = select.text.indexOf(where);
    if (at < 0)
        return SqlStatement{select.text + where + QLatin1Char('(') + term.text + QLatin1Char(')'),
                            select.values + term.values};
    SqlStatement joined = select;
    joined.text.insert(at + where.size(), QLatin1Char('(') + term.text + QStringLiteral(") and "));
    // The term's placeholder now stands first, so its values do too: "... where a = ?" with 5 and
    // the term "id < ?" with 90 give "... where (id < ?) and a = ?" with 90, 5. A part may
    // therefore bind nothing ahead of its first where.
    joined.values = term.values + select.values;
    return joined;
}

} // namespace

namespace SqlParts {

SqlStatement aggregate(const std::vector<SqlStatement> &parts, const QString &aggregate, const QString &fold,
                       const SqlStatement &tail)
{
    if (parts.size() == 1)
        return eachPart(parts, QStringLiteral("select ") + aggregate + QStringLiteral(" from ("), tail, {});
    // union all keeps equal answers apart: counts of 3 and 3 must fold to 6, and a plain union
    // would leave a single 3.
    SqlStatement folded =
        eachPart(parts, QStringLiteral("select ") + aggregate + QStringLiteral(" as part from ("), tail,
                 QStringLiteral(" union all "));
    folded.text = QStringLiteral("select ") + fold + QStringLiteral("(part) from (") + folded.text + QLatin1Char(')');
    return folded;
}

SqlStatement page(const std::vector<SqlStatement> &parts, const QString &columns, const SqlStatement &after,
                  const QString &order, const QVariant &limit)
{
    std::vector<SqlStatement> following;
    for (const SqlStatement &part : parts)
        following.push_back(after.text.isEmpty() ? part : withFirstTerm(part, after));
    const SqlStatement tail{order + QStringLiteral(" limit ?"), {limit}};
    const QString head = QStringLiteral("select ") + columns + QStringLiteral(" from (");
    if (following.size() == 1)
        return eachPart(following, head, tail, {});
    // SQLite takes no order or limit on a bare member of a compound, hence the extra select around
    // each part. One part may hold the whole page, so with two parts and a limit of 50 up to 100
    // rows are merged and the outer limit keeps 50; the limit is bound three times.
    SqlStatement merged =
        eachPart(following, QStringLiteral("select * from (") + head, tail, QStringLiteral(") union all "));
    merged.text += QLatin1Char(')') + order + QStringLiteral(" limit ?");
    merged.values << limit;
    return merged;
}

SqlStatement mergedPage(const std::vector<SqlStatement> &parts, const SqlStatement &after, const QString &order,
                        const QVariant &limit)
{
    if (parts.size() == 1)
        return page(parts, QStringLiteral("*"), after, order, limit);
    // No part may carry an order or a limit of its own: the order of the
    // compound is what lets SQLite merge them.
    SqlStatement merged;
    for (const SqlStatement &part : parts) {
        const SqlStatement following = after.text.isEmpty() ? part : withFirstTerm(part, after);
        if (!merged.text.isEmpty())
            merged.text += QStringLiteral(" union all ");
        merged.text += following.text;
        merged.values += following.values;
    }
    merged.text += order + QStringLiteral(" limit ?");
    merged.values << limit;
    return merged;
}

} // namespace SqlParts
