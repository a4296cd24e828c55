/*
 * Defines, once for the program, the category its header declares.
 */
#include "visitor/VisitorLogging.h"

Q_LOGGING_CATEGORY(lcVisitor, "talvex.visitor")
