/*
 * Defines the category once, for all code that includes the header.
 */
#include "plan/PlanLogging.h"

Q_LOGGING_CATEGORY(lcPlan, "talvex.plan")
