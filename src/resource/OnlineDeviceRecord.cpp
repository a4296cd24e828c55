/*
 * Turns the raw bytes of one search reply record into typed values and builds the device entry
 * that a ticked row becomes. OnlineDeviceTable calls read for each record, filters by
 * listedOnPage, and later rebuilds the device from its cells through onlineDevice, which asks
 * searchPassword for the password belonging to the pass.
 */
#include "resource/OnlineDeviceRecord.h"

#include "db/ConfigFile.h"

#include <cstring>

namespace {

QByteArray field(const char *bytes, int from, int to)
{
    const char *start = bytes + from;
    // The search for the terminator stops at the field's end. The address field, bytes 4 to 20,
    // yields 9 bytes if the terminator is at byte 13, and all 16 if there is none.
    const void *end = std::memchr(start, '\0', size_t(to - from));
    const int length = end ? int(static_cast<const char *>(end) - start) : to - from;
    return QByteArray(start, length);
}

int readInt(const char *bytes, int offset)
{
    int32_t value = 0;
    // Copied rather than cast, since the offset carries no alignment guarantee; the value is taken
    // in the machine's own byte order.
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

} // namespace

OnlineDeviceRecord OnlineDeviceRecord::read(const char *bytes)
{
    OnlineDeviceRecord record;
    record.address = QString::fromLocal8Bit(field(bytes, 4, 20));
    record.port = readInt(bytes, 20);
    record.identity = field(bytes, 56, 96);
    record.typeText = QString::fromLatin1(field(bytes, 96, 160));
    record.loginFlag = readInt(bytes, 160);
    record.serial = QString::fromLocal8Bit(field(bytes, 164, kSize));
    return record;
}

bool listedOnPage(const QString &typeText, int pageKind)
{
    // Any page kind other than 1 or 2 lists nothing.
    const bool decoder = typeText.toUpper().contains(QLatin1String("NVD"));
    return (pageKind == 2 && decoder) || (pageKind == 1 && !decoder);
}

QString searchPassword(int pass)
{
    const ConfigFile config;
    switch (pass) {
    case 2:
        return config.readText(QStringLiteral("system/searchpassword2"), QStringLiteral("zelka"));
    case 3:
        return config.readText(QStringLiteral("system/searchpassword3"), QStringLiteral("80716"));
    default:
        return config.readText(QStringLiteral("system/searchpassword1"), QStringLiteral("907385"));
    }
}

DEVICE onlineDevice(const QString &address, int port, int pass, int loginStyle, const QString &serial)
{
    DEVICE device;
    device.name = address;
    device.ip = address;
    device.port = port;
    device.user = QStringLiteral("admin");
    device.manufactory = pass;
    device.passwd = searchPassword(pass);
    device.addingMode = QString::number(loginStyle);
    device.seqNum = serial;
    device.style = QStringLiteral("1");
    return device;
}
