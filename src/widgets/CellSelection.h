#pragma once
// What a widget placed in a table cell (setCellWidget) needs to look like its
// row: whether that row is selected and the colour the table gives the row's
// text. Read when the widget paints: the table repaints the cells whose
// selection changed, and the cell widgets over them with them, however the
// selection changed (a click, a reload, a removed row).

#include <QColor>

class QAbstractItemView;
class QWidget;

namespace CellSelection {

// The item view whose viewport holds the widget (at any depth); null outside one.
const QAbstractItemView *viewOf(const QWidget *widget);
// Whether the cell under the widget's centre is selected.
bool isSelected(const QWidget *widget);
// The text colour of the widget's row: the table's selection text colour on a
// selected row, its text colour otherwise (the widget's own outside a table).
QColor textColour(const QWidget *widget);

} // namespace CellSelection
