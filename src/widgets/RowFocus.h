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
// - A click on a row of a view that takes no focus itself brings the keyboard
//   to that row's first control.
// - When the row holding the focus goes (a delete, a reload of the list), the
//   row now in its place (the next one, or the last at the end) is highlighted
//   and its same control takes the focus, so that the keyboard stays in the list.
// - On a cell control, Up and Down move to the same control of the row above
//   or below, with the highlight; Left and Right move between the controls of
//   the row and stop at its ends, as in the lists that paint their row words.
//   A control that reads the arrows itself (a spin box, a text box) keeps them.
// - A view that takes the keyboard itself keeps it when a row is clicked; Tab
//   goes from it to the highlighted row's first control, and Backtab from that
//   control back to the view.

#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QWidget;

class RowFocus : public QObject
{
    Q_OBJECT
public:
    // Puts the rule on the view; once per view, later calls change nothing.
    static void keep(QAbstractItemView *view);
    // Puts the rule on whatever view the widget is placed in as a cell widget
    // (setCellWidget / setIndexWidget put it on the view's viewport); nothing
    // outside a view. Called by the row controls' constructors.
    static void keepWherePlaced(QWidget *cellWidget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RowFocus(QAbstractItemView *view);

    // True when the arrow key was one of the rule's; the focus moved or stayed.
    bool arrowKey(QWidget *control, int key);
    // Tab on the view itself; true when a row's control took the keyboard.
    bool tabFromView();
    // Backtab on a row's first control; true when the view took the keyboard.
    bool backtabKey(QWidget *control);

    void onFocusChanged(QWidget *old, QWidget *now);
    void onSelectionChanged();
    void onPressed(const QModelIndex &index);
    void highlightFocusedRow();
    void restoreFocus();
    // Notes the cell control that has the keyboard; returns its cell.
    QModelIndex track(QWidget *now);
    // The cell whose widget holds the widget; invalid outside the view's cell widgets.
    QModelIndex cellOf(const QWidget *widget) const;
    // The controls of a row that Tab reaches, column by column.
    QList<QWidget *> rowControls(int row) const;
    int selectedRow() const;
    void focusRowControl(int row, int position);

    QAbstractItemView *m_view;
    bool m_moving = false;
    // The control of a cell that has the keyboard, its row and its place among the row's controls.
    QPointer<QWidget> m_focused;
    int m_focusedRow = -1;
    int m_focusedPosition = 0;
    // The keyboard left that control for another window.
    bool m_away = false;
    // Where the keyboard was when its row went; -1 when nothing is to restore.
    int m_lostRow = -1;
    int m_lostPosition = 0;
};
