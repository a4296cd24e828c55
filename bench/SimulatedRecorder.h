#pragma once
// A recorder of the simulated site as the client stores it: the default port
// and account, logged in by address.

#include "records/SharedRecords.h"

#include <QString>

namespace bench {

inline DEVICE simulatedRecorder(int deviceId, const QString &name, const QString &address)
{
    DEVICE device;
    device.deviceId = deviceId;
    device.name = name;
    device.ip = address;
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
    return device;
}

} // namespace bench
