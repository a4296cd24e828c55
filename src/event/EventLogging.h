#pragma once
// The logging category of the event library ("talvex.event").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEvent)
