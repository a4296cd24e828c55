#pragma once
// Binary records that travel behind the block's pointers, little-endian.

#include <QByteArray>
#include <QRect>
#include <QString>

struct SimDeviceConfig;

namespace SimRecords {

void putInt32(QByteArray &bytes, int offset, qint32 value);
void putInt64(QByteArray &bytes, int offset, qint64 value);
qint32 int32At(const char *bytes, int offset);
qint64 int64At(const char *bytes, int offset);
// Text inside [offset, end), NUL-terminated within it.
void putText(QByteArray &bytes, int offset, int end, const QByteArray &text);

// One device found by an online search (196 bytes).
QByteArray onlineDevice(const SimDeviceConfig &device);
// One detected target: x1, y1, x2, y2 (16 bytes).
QByteArray item(const QRect &target);
// One face record (244 bytes): person seed at 0, face rectangle at 200.
QByteArray faceRecord(int seed, const QRect &face);
// One plate record (292 bytes).
QByteArray plateRecord(const QRect &plate, const QString &number, const QString &colour,
                       const QString &vehicle, const QString &time, const QString &lane);

} // namespace SimRecords
