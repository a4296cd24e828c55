/*
 * Defines the category object that the header only declares.
 */
#include "widgets/WidgetsLogging.h"

Q_LOGGING_CATEGORY(lcWidgets, "talvex.widgets")
