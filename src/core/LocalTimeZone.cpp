#include "core/LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

void LocalTimeZone::readOnce()
{
    // Qt reads ":/etc/localtime" as "the system's zone" too (QTimeZone::systemTimeZoneId).
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
}
