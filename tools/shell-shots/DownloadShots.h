#pragma once
// The download window for the screenshots: running downloads at several
// stages, and the finished list.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture; names "downloads-running" and "downloads-finished".
bool renderDownloads(const std::function<bool(QWidget *, const QString &)> &save);
