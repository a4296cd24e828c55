#pragma once
// One device found by the online search: the 196-byte record of a 414 reply,
// each text read only within its own field (a record whose text runs to the
// end of its field without a terminator is cut there).

#include "records/SharedRecords.h"

#include <QByteArray>
#include <QString>

struct OnlineDeviceRecord
{
    static constexpr int kSize = 196;

    QString address;
    int port = 0;
    QByteArray identity;
    QString typeText;
    int loginFlag = 0;
    QString serial;

    // bytes holds kSize bytes.
    static OnlineDeviceRecord read(const char *bytes);
};

// Decoders (type text containing "NVD" in any case) on the decoder page (2),
// everything else on the encoder page (1).
bool listedOnPage(const QString &typeText, int pageKind);

// The password tried for a device found in this search pass; the three
// defaults can be changed in config.ini ("system/searchpassword1" to "3").
QString searchPassword(int pass);

// The device a checked row stands for.
DEVICE onlineDevice(const QString &address, int port, int pass, int loginStyle, const QString &serial);
