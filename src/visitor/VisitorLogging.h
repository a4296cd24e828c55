#pragma once
// The logging category of visitor management ("talvex.visitor").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVisitor)
