#pragma once
// The e-map page for the screenshots: a floor plan with cameras turned various
// ways and two hot zones, in view mode and in edit mode, the map dialog and the
// rotate popup.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture; false when a picture was not written.
bool renderEmapPage(const std::function<bool(QWidget *, const QString &)> &save);
