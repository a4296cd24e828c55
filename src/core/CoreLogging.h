#pragma once
// The logging category of the core library ("talvex.core").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
