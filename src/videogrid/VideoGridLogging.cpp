/*
 * Defines the Qt logging category that filter rules switch by name.
 */
#include "videogrid/VideoGridLogging.h"

Q_LOGGING_CATEGORY(lcVideoGrid, "talvex.videogrid")
