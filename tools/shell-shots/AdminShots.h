#pragma once
// The user-management window for the screenshots: its user and role lists
// dragged out as a window of their own, and the user dialog over a user.

#include <functional>

class QString;
class QWidget;

bool renderAdminWindows(const std::function<bool(QWidget *, const QString &)> &save);
