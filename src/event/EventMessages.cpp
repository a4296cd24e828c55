/*
 * Sends each message to a replaceable function held in a function-local static, or to the real box
 * while none is set.
 */
#include "event/EventMessages.h"

#include "widgets/YMessageBox.h"

namespace {

EventMessages::Shower &shower()
{
    static EventMessages::Shower instance;
    return instance;
}

} // namespace

namespace EventMessages {

void show(QWidget *parent, const QString &title, const QString &text)
{
    if (shower())
        shower()(parent, title, text);
    else
        YMessageBox::showMessage(parent, title, text, YMessageBox::Ok);
}

void setShower(Shower newShower)
{
    // An empty function brings the real box back.
    shower() = std::move(newShower);
}

} // namespace EventMessages
