#include "db/SqlParts.h"

namespace {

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

} // namespace

namespace SqlParts {

SqlStatement aggregate(const std::vector<SqlStatement> &parts, const QString &aggregate, const QString &fold,
                       const SqlStatement &tail)
{
    if (parts.size() == 1)
        return eachPart(parts, QStringLiteral("select ") + aggregate + QStringLiteral(" from ("), tail, {});
    SqlStatement folded =
        eachPart(parts, QStringLiteral("select ") + aggregate + QStringLiteral(" as part from ("), tail,
                 QStringLiteral(" union all "));
    folded.text = QStringLiteral("select ") + fold + QStringLiteral("(part) from (") + folded.text + QLatin1Char(')');
    return folded;
}

SqlStatement page(const std::vector<SqlStatement> &parts, const QString &columns, const SqlStatement &after,
                  const QString &order, const QVariant &limit)
{
    const SqlStatement tail{after.text + order + QStringLiteral(" limit ?"), after.values + QVariantList{limit}};
    const QString head = QStringLiteral("select ") + columns + QStringLiteral(" from (");
    if (parts.size() == 1)
        return eachPart(parts, head, tail, {});
    SqlStatement merged = eachPart(parts, QStringLiteral("select * from (") + head, tail, QStringLiteral(") union all "));
    merged.text += QLatin1Char(')') + order + QStringLiteral(" limit ?");
    merged.values << limit;
    return merged;
}

} // namespace SqlParts
