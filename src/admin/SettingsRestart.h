#pragma once
// What both settings pages do after their keys are written: ask whether to
// restart, and restart through the main window's restart relay.

#include "db/ConfigFile.h"

class QWidget;

namespace SettingsRestart {

// Writes the values through the settings service; false (after telling the
// user) when config.ini could not be written.
bool write(QWidget *page, const ConfigFile::Values &values);

// Asks with Yes and No (a box closed otherwise is No); on Yes marks the
// restart and asks the main window to restart. True when the restart was asked for.
bool askAndRestart(QWidget *page);

} // namespace SettingsRestart
