#include "live/PtzMessage.h"

#include "widgets/YMessageBox.h"

namespace PtzMessage {

namespace {
Handler &handler()
{
    static Handler current;
    return current;
}
} // namespace

void show(const QString &title, const QString &text)
{
    if (handler())
        handler()(title, text);
    else
        YMessageBox::showMessage(nullptr, title, text, YMessageBox::Ok);
}

bool ask(const QString &title, const QString &text)
{
    // No is the default: a hasty Enter must not delete.
    return YMessageBox::showMessage(nullptr, title, text, YMessageBox::Yes | YMessageBox::No, YMessageBox::No)
           == YMessageBox::Yes;
}

void setHandler(Handler next)
{
    handler() = std::move(next);
}

} // namespace PtzMessage
