#pragma once
// The PTZ panel's notices to the operator: the standard modal box by default;
// a test puts a recorder in its place so the flow goes on without a modal loop.

#include <QString>

#include <functional>

namespace PtzMessage {

using Handler = std::function<void(const QString &title, const QString &text)>;

void show(const QString &title, const QString &text);
// A Yes/No question in the standard box, No the answer when it is closed
// otherwise and the button Enter presses; true for Yes. Always the real box:
// the operator's answer is the point.
bool ask(const QString &title, const QString &text);
// An empty handler restores the standard box.
void setHandler(Handler handler);

} // namespace PtzMessage
