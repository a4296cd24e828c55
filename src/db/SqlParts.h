#pragma once
// Reads over a select made of disjoint parts (rows of one part are never in
// another): each part is counted or paged on its own, so that it seeks along
// an index of its own, and the answers are then merged.

#include "db/SqlConditions.h"

#include <vector>

namespace SqlParts {

// "select <aggregate> from (part)<tail>" over every part, the answers folded
// with `fold` ("sum" for count(*), "max" for max(id)); the tail's values bind
// once per part.
SqlStatement aggregate(const std::vector<SqlStatement> &parts, const QString &aggregate, const QString &fold,
                       const SqlStatement &tail = {});

// The first `limit` of the parts' rows that pass `after` (a condition on the
// last row read, e.g. "id < ?", with its values; empty for the first page),
// in `order`, reading `columns`: each part takes `after` as its first term and
// reads at most `limit` rows of its own, then they are merged. Each part is a
// select whose first " where " opens its own terms.
SqlStatement page(const std::vector<SqlStatement> &parts, const QString &columns, const SqlStatement &after,
                  const QString &order, const QVariant &limit);

// As page(), reading every column, for parts that each read along an index in
// `order` (a stream newest first): one compound select whose parts SQLite
// merges as it reads them, so that a page reads no row past those it keeps and
// sorts none of the parts' rows. A part that its index does not keep in
// `order` is sorted whole, so page() suits such parts better.
SqlStatement mergedPage(const std::vector<SqlStatement> &parts, const SqlStatement &after, const QString &order,
                        const QVariant &limit);

} // namespace SqlParts
