#pragma once
// The Delete / Modify / Operate buttons of the table rows (OperatorGroupButton)
// as the operator meets them: a click where a button's word is drawn, and how
// each word and picture reads on the row it stands on.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class OperateButton;
class QAbstractItemView;
class QTableWidget;
class QWidget;

namespace RowButtons {

// Presses and releases the left button where the button's word is drawn, on
// whatever widget of its window lies there. False when nothing lies there.
bool clickTheWord(OperateButton *button);

// "row 2 Delete picture: 1.84:1" for each word and picture of the visible row
// buttons in the table's column whose rendered contrast with its row is below
// what body text needs; empty when all of them read.
QStringList unreadable(QTableWidget *table, int column);

// "row 1 Delete: #000000 beside #ffffff" for each row whose button words are
// drawn in a clearly other colour than the row's text in textColumn; empty when every
// row's words look like the rest of their row, selected or not.
QStringList offColourWords(QTableWidget *table, int column, int textColumn);

// The whole double click of a real pointer where the button's word is drawn,
// sent to the window as the window system does, so that each event reaches
// whatever lies under the pointer at that moment: press, release, then the
// second press that the system reports as a double click, and its release.
// With settleBetween, the work the first click queued is done before the
// second press comes, as when the hand is slower than the program.
void doubleClickTheWord(OperateButton *button, bool settleBetween);
// The same double click at a point of any widget (in its coordinates).
void doubleClickAt(QWidget *widget, const QPoint &at, bool settleBetween);

// Presses the key on whatever has the keyboard focus, as the keyboard does;
// false when nothing has it.
bool keyOnFocus(int key);

// The row of the view whose cell widget holds the keyboard focus; -1 when the
// focus is not on a cell widget of the view.
int focusedRow(const QAbstractItemView *view);
// The one selected row of the view; -1 when none or several are selected.
int selectedRow(const QAbstractItemView *view);

// Presses Tab on whatever has the focus until the wanted widget has it, at most
// maxSteps times. After every press, a focused cell widget of the view must be
// on the view's one selected row, shown in the viewport. Empty when all went
// so, otherwise what went wrong.
QString tabUntil(const QAbstractItemView *view, const QWidget *wanted, int maxSteps);

// The contrast of the focus frame around the focused button with the row
// behind it: the median over the rendered pixels that the focus changes (1
// when it changes none). The button has the focus again afterwards.
double focusFrameContrast(OperateButton *button);

// The median contrast between the pixels of two grabs of the same area that
// differ (1 when none differ): what a focus frame adds against what lay there.
double changedContrast(const QImage &with, const QImage &without);

// Where the button's word is drawn (its line of text), in the coordinates of
// an ancestor such as the table's viewport.
QRect wordRect(const OperateButton *button, const QWidget *ancestor);

// The colour a text is drawn in, from the rendered pixels of its rectangle:
// the pixel that stands out most from the median one (the background).
QColor renderedInk(const QImage &image, const QRect &rect);

} // namespace RowButtons
