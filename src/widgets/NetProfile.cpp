/*
 * Looks up one integer in an INI file relative to the working directory.
 */
#include "widgets/NetProfile.h"

#include <QSettings>

int NetProfile::read()
{
    QSettings config(QStringLiteral("./config.ini"), QSettings::IniFormat);
    return config.value(QStringLiteral("system/netprofile"), 0).toInt();
}
