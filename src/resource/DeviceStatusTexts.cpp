/*
 * Chooses the wording of a device's status from who writes it, the connection state and the last
 * login result. Refills and online devices use the shared text; the other cases are worded here.
 */
#include "resource/DeviceStatusTexts.h"

#include "core/DeviceStatusText.h"

#include <QCoreApplication>

QString deviceStatusText(StatusWriter writer, int libraryState, int loginStatus)
{
    if (writer == StatusWriter::Refill || libraryState == 1)
        return DeviceStatusText::text(libraryState, loginStatus);
    const bool added = writer == StatusWriter::AddedRow;
    switch (loginStatus) {
    case -9998:
        // The same code reads "Wrong user" in a newly added row and "Wrong passwd" after a login
        // reply.
        return added ? QCoreApplication::translate("ManageDeviceTable", "Offline/Wrong user")
                     : QCoreApplication::translate("ManageDeviceTable", "Offline/Wrong passwd");
    case -9997:
    case -9930:
        return QCoreApplication::translate("ManageDeviceTable", "Offline/Timeout");
    case -9996:
        return QCoreApplication::translate("ManageDeviceTable", "Offline/Device is locked");
    case -9995:
        return QCoreApplication::translate("ManageDeviceTable", "Offline/Join the blacklist");
    case -9994:
        return QCoreApplication::translate("ManageDeviceTable", "Offline/System busy");
    // Unlisted results show plain "Offline", without a reason.
    default:
        return QCoreApplication::translate("ManageDeviceTable", "Offline");
    }
}
