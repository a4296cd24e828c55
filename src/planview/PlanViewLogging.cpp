/*
 * Defines the logging category that the view-plan editor's messages go through.
 */
#include "planview/PlanViewLogging.h"

Q_LOGGING_CATEGORY(lcPlanView, "talvex.planview")
