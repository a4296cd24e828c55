#pragma once
// Escape gives up the desk's frameless windows as their Cancel or close
// button does: they have no title bar to close them by.

#include <functional>

class QWidget;

namespace EscapeKey {

// An Escape without modifiers that the widget with the keyboard leaves unused
// (a text box, a combo box whose list is shut) does `giveUp` for that window.
void givesUp(QWidget *window, std::function<void()> giveUp);

} // namespace EscapeKey
