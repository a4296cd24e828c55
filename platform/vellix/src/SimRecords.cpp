/*
 * Lays out fixed-size binary records for the client. Each builder starts from a zero-filled buffer
 * and writes numbers and text at fixed offsets, so whatever it does not write stays zero. The
 * helpers neither grow the buffer nor check its size, so every offset must leave room for its
 * value.
 */
#include "SimRecords.h"

#include "SimSite.h"
#include "Vellix.h"

#include <QtEndian>

#include <cstring>

namespace SimRecords {

void putInt32(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void putInt64(QByteArray &bytes, int offset, qint64 value)
{
    qToLittleEndian<qint64>(value, bytes.data() + offset);
}

qint32 int32At(const char *bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes + offset);
}

qint64 int64At(const char *bytes, int offset)
{
    return qFromLittleEndian<qint64>(bytes + offset);
}

// Keeps one byte free but does not write the NUL itself; it relies on the buffer being zeroed. A
// field from 4 to 20 takes at most 15 bytes, counted in bytes and not characters. `end` must lie
// beyond `offset`, or the length turns negative.
void putText(QByteArray &bytes, int offset, int end, const QByteArray &text)
{
    const int length = qMin(text.size(), end - offset - 1);
    std::memcpy(bytes.data() + offset, text.constData(), size_t(length));
}

QByteArray onlineDevice(const SimDeviceConfig &device)
{
    QByteArray record(ONLINE_DEVICE_RECORD_SIZE, '\0');
    putText(record, 4, 20, device.address.toUtf8());
    putInt32(record, 20, device.port);
    // A device without a MAC address shows its serial number in this field.
    putText(record, 56, 96, (device.mac.isEmpty() ? device.serial : device.mac).toLatin1());
    putText(record, 96, 160, device.typeText.toLatin1());
    putInt32(record, 160, device.reverse ? 1 : 0);
    putText(record, 164, 196, device.serial.toUtf8());
    return record;
}

QByteArray item(const QRect &target)
{
    QByteArray record(SMART_ITEM_SIZE, '\0');
    putInt32(record, 0, target.left());
    putInt32(record, 4, target.top());
    // QRect's right() and bottom() are the last pixels inside, so 1 is added to give the edge
    // beyond: left 10 and width 30 give right() 39, stored as 40.
    putInt32(record, 8, target.right() + 1);
    putInt32(record, 12, target.bottom() + 1);
    return record;
}

QByteArray faceRecord(int seed, const QRect &face)
{
    QByteArray record(FACE_RECORD_SIZE, '\0');
    putInt32(record, 0, seed);
    putInt32(record, 200, face.left());
    putInt32(record, 204, face.top());
    putInt32(record, 208, face.right() + 1);
    putInt32(record, 212, face.bottom() + 1);
    return record;
}

QByteArray plateRecord(const QRect &plate, const QString &number, const QString &colour,
                       const QString &vehicle, const QString &time, const QString &lane)
{
    QByteArray record(PLATE_RECORD_SIZE, '\0');
    putInt32(record, 0, plate.left());
    putInt32(record, 4, plate.top());
    putInt32(record, 8, plate.right() + 1);
    putInt32(record, 12, plate.bottom() + 1);
    putText(record, 16, 80, number.toUtf8());
    putText(record, 80, 144, colour.toUtf8());
    putText(record, 144, 208, vehicle.toUtf8());
    // The 20 bytes hold 19 characters of plain ASCII time text and the NUL; longer text is cut.
    putText(record, 208, 228, time.toUtf8());
    putText(record, 228, 292, lane.toUtf8());
    return record;
}

} // namespace SimRecords
