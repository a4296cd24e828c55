#pragma once
// The alarm-plan pages for the screenshots: the wizard's three steps, the
// period editor and the plan table, on a small site of four channels.

#include <functional>

class QString;
class QWidget;

bool renderPlanPages(const std::function<bool(QWidget *, const QString &)> &save);
