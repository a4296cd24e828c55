#pragma once
// The logging category of the electronic map ("talvex.emap").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEmap)
