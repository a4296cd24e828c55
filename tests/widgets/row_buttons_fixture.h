#pragma once
// The Delete / Modify / Operate buttons of the table rows (OperatorGroupButton)
// as the operator meets them: a click where a button's word is drawn, and how
// each word and picture reads on the row it stands on.

#include <QStringList>

class OperateButton;
class QTableWidget;

namespace RowButtons {

// Presses and releases the left button where the button's word is drawn, on
// whatever widget of its window lies there. False when nothing lies there.
bool clickTheWord(OperateButton *button);

// "row 2 Delete picture: 1.84:1" for each word and picture of the visible row
// buttons in the table's column whose rendered contrast with its row is below
// what body text needs; empty when all of them read.
QStringList unreadable(QTableWidget *table, int column);

} // namespace RowButtons
