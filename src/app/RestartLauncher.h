#pragma once
// Starts the restart program, detached, with the client's own file name.

#include <QString>

namespace RestartLauncher {

// The restart program beside the client, else the one on the search path.
QString restartProgram();

// Starts it; the result is not waited for. Returns whether it started.
bool restartApplication();

} // namespace RestartLauncher
