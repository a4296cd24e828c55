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

#include <QString>

class QLineEdit;
class QTextEdit;

namespace TextByteLimit {

bool fits(const QString &text, int maxBytes);

// The text after an edit turned before into after, within maxBytes; cursor
// gets where the kept part of the new text ends. before is expected to fit;
// when it does not (set by an older rule), after's head that fits is kept.
QString fitEdit(const QString &before, const QString &after, int maxBytes, int *cursor = nullptr);

void limitBytes(QLineEdit *box, int maxBytes);
void limitBytes(QTextEdit *box, int maxBytes);

} // namespace TextByteLimit
