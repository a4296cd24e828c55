#include "widgets/EndingQuestion.h"

#include "core/DownloadActivity.h"
#include "widgets/YMessageBox.h"

namespace EndingQuestion {

bool ask(QWidget *parent, const QString &title, const QString &question)
{
    const DownloadActivity &downloads = DownloadActivity::instance();
    DownloadActivity::Pending named = downloads.pending();
    QString text = downloads.questionBeforeEnding(question, named);
    for (;;) {
        // Without downloads to lose the box keeps its own Enter (code 0 names no button).
        const int enterAnswers = named.any() ? int(YMessageBox::No) : 0;
        if (YMessageBox::showMessage(parent, title, text, YMessageBox::Yes | YMessageBox::No, enterAnswers)
            != YMessageBox::Yes)
            return false;
        // Nothing left to lose is no change to ask about.
        const DownloadActivity::Pending now = downloads.pending();
        if (now == named || !now.any())
            return true;
        named = now;
        text = downloads.questionAfterChange(question, named);
    }
}

} // namespace EndingQuestion
