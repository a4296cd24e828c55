#pragma once
// Text boxes that hold no more than the field their text is stored in, counted
// in bytes of UTF-8 as the field counts, not in characters as a box does.
//
// The rule, on every edit (a key, a paste, a drop, an input method's text, a
// text set by the program): what the box held before stays, and of the text
// the edit brings in only the head that still fits goes in, cut on a character
// boundary; a key past the limit is refused. So what the box shows is what is
// stored, and nothing is cut away unseen: neither what was typed before nor,
// behind the operator's back, what was typed last.
//
// The rest is taken away through the box's own editing, so that its undo
// history stays: one undo brings back the text before the edit. A box that
// refuses text says so beside the box (TextFullNote).

#include <QString>

class QLineEdit;
class QTextEdit;
class QWidget;

namespace TextByteLimit {

bool fits(const QString &text, int maxBytes);

// The part of after that does not fit, as one run of characters.
struct Excess
{
    int start = 0;
    int length = 0;
};

// What an edit that turned before into after brings in past maxBytes: the
// tail of the new text that does not fit. cursor, when known, is where the
// edit left it (the end of what it brought in). before is expected to fit;
// when it does not (set by an older rule), what follows after's head that fits.
Excess excessOf(const QString &before, const QString &after, int maxBytes, int cursor = -1);

// The text after an edit turned before into after, within maxBytes; cursor
// gets where the kept part of the new text ends.
QString fitEdit(const QString &before, const QString &after, int maxBytes, int *cursor = nullptr);

// What the box tells the operator when it refuses text.
QString fullNote(int maxBytes);

void limitBytes(QLineEdit *box, int maxBytes);
void limitBytes(QTextEdit *box, int maxBytes);

} // namespace TextByteLimit
