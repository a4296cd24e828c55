#pragma once
// The look the download lists and the kept-copies list share: no headers,
// whole rows selected one at a time, nothing edited, no grid, no focus frame,
// the last column stretched.

class QString;
class QTableView;

namespace ListTableLook {

void apply(QTableView *table, const QString &styleSheet, bool alternateRows);

} // namespace ListTableLook
