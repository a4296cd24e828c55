/*
 * Defines the category object that the header declares for its users.
 */
#include "db/DbLogging.h"

Q_LOGGING_CATEGORY(lcDb, "talvex.db")
