#pragma once
// Every message box of the video wall goes through here, so that tests can
// answer them without a modal loop.

#include <QString>

#include <functional>

class QWidget;

namespace TvWallMessage {

using Shower = std::function<int(QWidget *parent, const QString &title, const QString &text, int buttons)>;

// Shows the client's modal message box; returns the code of the pressed button.
int show(QWidget *parent, const QString &title, const QString &text, int buttons);
// Ok only.
void inform(QWidget *parent, const QString &title, const QString &text);
// True only when Yes was pressed: a dismissed box is a No.
bool askYes(QWidget *parent, const QString &title, const QString &text);

// Replaces the box (tests); an empty function restores it.
void setShower(Shower shower);

} // namespace TvWallMessage
