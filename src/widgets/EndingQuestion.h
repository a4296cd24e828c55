#pragma once
// The question before the client ends: an exit, a logout, or the restart after
// new settings or an imported plan file. The end stops the unfinished downloads
// and deletes their partial files; while there are any, the question names them
// and a hasty Enter answers No, so they are only given up on purpose.

#include <QString>

class QWidget;

namespace EndingQuestion {

// True when the operator answers Yes.
bool ask(QWidget *parent, const QString &title, const QString &question);

} // namespace EndingQuestion
