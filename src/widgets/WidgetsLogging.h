#pragma once
// The logging category of the widgets library ("talvex.widgets").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
