#pragma once
// The administration windows for the screenshots: the user and role lists
// dragged out as a window of their own, the user dialog over a user, and the
// basic and file pages of system setup.

#include <functional>

class QString;
class QWidget;

bool renderAdminWindows(const std::function<bool(QWidget *, const QString &)> &save);
