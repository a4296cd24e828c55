/*
 * Maps two numbers to a translated text: library state 1 wins whatever loginStatus holds, and
 * codes without a case, 0 included, read as plain Offline.
 */
#include "core/DeviceStatusText.h"

QString DeviceStatusText::text(int libraryState, int loginStatus)
{
    if (libraryState == 1)
        return tr("Online");
    switch (loginStatus) {
    case -9998:
        return tr("Offline/Wrong Passwd");
    case -9997:
    case -9930:
        return tr("Offline/Timeout");
    case -9996:
        return tr("Offline/Device is locked");
    case -9995:
        return tr("Offline/Join the blacklist");
    case -9994:
        return tr("Offline/System Busy");
    default:
        return tr("Offline");
    }
}
