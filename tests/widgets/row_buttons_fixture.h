#pragma once
// The Delete / Modify / Operate buttons of the table rows (OperatorGroupButton)
// as the operator meets them: a click where a button's word is drawn, and how
// each word and picture reads on the row it stands on.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class OperateButton;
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

// Where the button's word is drawn (its line of text), in the coordinates of
// an ancestor such as the table's viewport.
QRect wordRect(const OperateButton *button, const QWidget *ancestor);

// The colour a text is drawn in, from the rendered pixels of its rectangle:
// the pixel that stands out most from the median one (the background).
QColor renderedInk(const QImage &image, const QRect &rect);

} // namespace RowButtons
