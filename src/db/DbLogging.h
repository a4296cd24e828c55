#pragma once
// The one category of every diagnostic of the local stores: "talvex.db".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)
