#pragma once
// The question before the client ends: an exit, a logout, or the restart after
// new settings or an imported plan file. The end stops the unfinished downloads
// and deletes their partial files; while there are any, the question names them
// and a hasty Enter answers No, so they are only given up on purpose.
//
// Downloads go on while the question is open: one finishes, the next of its
// channel starts, a start fails. A Yes counts for what the question named, so
// what is pending is judged again when it is answered; if that changed (and
// anything is left to lose), the question is asked again, saying so, with the
// new counts and their Enter.

#include <QString>

class QWidget;

namespace EndingQuestion {

// True when the operator answers Yes to the downloads pending at that moment.
bool ask(QWidget *parent, const QString &title, const QString &question);

} // namespace EndingQuestion
