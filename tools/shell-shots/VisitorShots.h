#pragma once
// The person library for the screenshots: the "Profile" window embedded and
// dragged out with an organisation's persons, the blacklist page, the person
// dialog and the organisation name window.

#include <functional>

class QString;
class QWidget;

bool renderVisitorPages(const std::function<bool(QWidget *, const QString &)> &save);
// The visitor desk: the registration page after a match, the records page with
// a search, and the manual-pass and refusal forms.
bool renderVisitorDesk(const std::function<bool(QWidget *, const QString &)> &save);
