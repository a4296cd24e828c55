#pragma once
// The logging category of the resource library ("talvex.resource").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcResource)
