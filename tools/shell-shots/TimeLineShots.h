#pragma once
// The record time line for the screenshots: a day of recordings in a few
// windows with marks and the play line, and the same day with the cut handles.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture; names "timeline" and "timeline-cut".
bool renderTimeLine(const std::function<bool(QWidget *, const QString &)> &save);
