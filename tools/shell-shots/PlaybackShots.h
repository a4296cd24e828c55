#pragma once
// The playback page's side panels for the screenshots: the device and local
// search panels, the local files list and the kept copies.

#include <functional>

class QString;
class QWidget;

// save(window, name) writes one picture; names "playback-device-panel",
// "playback-local-panel", "playback-local-files" and "playback-kept-files".
bool renderPlaybackSearch(const std::function<bool(QWidget *, const QString &)> &save);

// The playback page with four windows playing a picked time of the simulated
// recorder; name "playback-page".
bool renderPlaybackPage(const std::function<bool(QWidget *, const QString &)> &save);
