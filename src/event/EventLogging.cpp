/*
 * Defines the category that the event code logs its messages under.
 */
#include "event/EventLogging.h"

Q_LOGGING_CATEGORY(lcEvent, "talvex.event")
