/*
 * Defines the lcCore logging category under the name that filter rules select.
 */
#include "core/CoreLogging.h"

Q_LOGGING_CATEGORY(lcCore, "talvex.core")
