/*
 * Defines the logging category once for all files that log to it.
 */
#include "app/AppLogging.h"

Q_LOGGING_CATEGORY(lcApp, "talvex.app")
