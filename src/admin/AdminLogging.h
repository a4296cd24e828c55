#pragma once
// The logging category of the administration library ("talvex.admin").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAdmin)
