#pragma once
// The event centre for the screenshots: cards of several types and levels in
// the lists, one selected with the detail panel beside them.

#include <functional>

class QString;
class QWidget;

bool renderEventCentre(const std::function<bool(QWidget *, const QString &)> &save);
