#pragma once
// Input fields of the handling form that hold no more than their store
// columns keep: text typed or pasted past the limit is cut at once, on a
// character boundary, where the operator sees it.

class QLineEdit;
class QTextEdit;

namespace EventFieldLimit {

void limitBytes(QLineEdit *field, int maxBytes);
void limitBytes(QTextEdit *field, int maxBytes);

} // namespace EventFieldLimit
