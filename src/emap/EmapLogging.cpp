/*
 * Defines the logging category that the map code's messages go through.
 */
#include "emap/EmapLogging.h"

Q_LOGGING_CATEGORY(lcEmap, "talvex.emap")
