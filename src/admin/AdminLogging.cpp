/*
 * Defines the category that the header declares, once for the library.
 */
#include "admin/AdminLogging.h"

Q_LOGGING_CATEGORY(lcAdmin, "talvex.admin")
