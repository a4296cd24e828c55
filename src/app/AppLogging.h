#pragma once
// The logging category of the program's start and end: "talvex.app".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
