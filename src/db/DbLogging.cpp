#include "db/DbLogging.h"

Q_LOGGING_CATEGORY(talvexDb, "talvex.db")
