#include "widgets/EndingQuestion.h"

#include "core/DownloadActivity.h"
#include "widgets/YMessageBox.h"

namespace EndingQuestion {

bool ask(QWidget *parent, const QString &title, const QString &question)
{
    const DownloadActivity &downloads = DownloadActivity::instance();
    // Without downloads to lose the box keeps its own Enter (code 0 names no button).
    const DownloadActivity::Pending pending = downloads.pending();
    const int enterAnswers = pending.begun + pending.waiting > 0 ? int(YMessageBox::No) : 0;
    return YMessageBox::showMessage(parent, title, downloads.questionBeforeEnding(question),
                                    YMessageBox::Yes | YMessageBox::No, enterAnswers)
           == YMessageBox::Yes;
}

} // namespace EndingQuestion
