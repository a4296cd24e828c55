/*
 * Defines the category object that the header only declares.
 */
#include "resource/ResourceLogging.h"

Q_LOGGING_CATEGORY(lcResource, "talvex.resource")
