/*
 * Holds the single definition behind the lcShell declaration.
 */
#include "shell/ShellLog.h"

// With no severity given, debug messages are enabled by default.
Q_LOGGING_CATEGORY(lcShell, "talvex.shell")
