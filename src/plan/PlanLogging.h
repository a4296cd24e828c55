#pragma once
// The logging category of the plan library ("talvex.plan").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlan)
