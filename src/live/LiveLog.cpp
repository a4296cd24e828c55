/*
 * Defines the lcLive logging category, by which messages can be filtered.
 */
#include "live/LiveLog.h"

Q_LOGGING_CATEGORY(lcLive, "talvex.live")
