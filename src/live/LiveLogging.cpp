/*
 * Defines the logging category lcLive under the name that filter rules match.
 */
#include "live/LiveLogging.h"

Q_LOGGING_CATEGORY(lcLive, "talvex.live")
