#pragma once
// Keeps a key on the row the operator sees highlighted, in a view whose rows
// carry controls of their own (setCellWidget / setIndexWidget):
// - While the keyboard focus is on a control in a cell, that control's row is
//   selected and scrolled into sight; a control reached with Tab selects its row.
// - Tab and Backtab walk the controls of every row in turn; the view's own Tab
//   moves (of its current cell) are off, since they moved the highlight and
//   left the focus behind.
// - When the selection moves to another row (a click, an arrow key, the
//   program), the focus moves along to the same control of that row, or
//   leaves the cells when that row has none, so that Space never presses a
//   control of a row that is no longer highlighted.

#include <QModelIndex>
#include <QObject>

class QAbstractItemView;
class QWidget;

class RowFocus : public QObject
{
    Q_OBJECT
public:
    // Puts the rule on the view; once per view, later calls change nothing.
    static void keep(QAbstractItemView *view);

private:
    explicit RowFocus(QAbstractItemView *view);

    void onFocusChanged(QWidget *now);
    void onSelectionChanged();
    // The cell whose widget holds the widget; invalid outside the view's cell widgets.
    QModelIndex cellOf(const QWidget *widget) const;
    int selectedRow() const;

    QAbstractItemView *m_view;
    bool m_moving = false;
};
