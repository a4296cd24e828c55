#pragma once
// The person library for the screenshots: the "Profile" window embedded and
// dragged out with an organisation's persons, the blacklist page, the person
// dialog and the organisation name window.

#include <functional>

class QString;
class QWidget;

bool renderVisitorPages(const std::function<bool(QWidget *, const QString &)> &save);
