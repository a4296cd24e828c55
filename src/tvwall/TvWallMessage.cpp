/*
 * Every message box of the video wall goes through show, which calls the installed replacement if
 * there is one and otherwise opens the client's box; inform and askYes only choose the buttons and
 * read the answer.
 */
#include "tvwall/TvWallMessage.h"

#include "widgets/YMessageBox.h"

namespace TvWallMessage {

namespace {

Shower &shower()
{
    // Built on first use, so it exists even when setShower is called during static initialisation.
    static Shower current;
    return current;
}

} // namespace

int show(QWidget *parent, const QString &title, const QString &text, int buttons)
{
    if (shower())
        return shower()(parent, title, text, buttons);
    return YMessageBox::showMessage(parent, title, text, buttons);
}

void inform(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, title, text, YMessageBox::Ok);
}

bool askYes(QWidget *parent, const QString &title, const QString &text)
{
    return show(parent, title, text, YMessageBox::Yes | YMessageBox::No) == YMessageBox::Yes;
}

void setShower(Shower replacement)
{
    shower() = std::move(replacement);
}

} // namespace TvWallMessage
