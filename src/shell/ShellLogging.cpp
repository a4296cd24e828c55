/*
 * Defines the category once for all the code that includes the header.
 */
#include "shell/ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "talvex.shell")
