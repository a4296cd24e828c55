/*
 * Defines the logging category lcPlayback, which logging filter rules select as "talvex.playback".
 */
#include "playback/PlaybackLogging.h"

Q_LOGGING_CATEGORY(lcPlayback, "talvex.playback")
