/*
 * Defines the one logging category for the video wall code.
 */
#include "tvwall/TvWallLogging.h"

Q_LOGGING_CATEGORY(lcTvWall, "talvex.tvwall")
