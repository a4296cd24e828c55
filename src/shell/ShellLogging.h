#pragma once
// The logging category of the application shell: "talvex.shell".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
