#pragma once
// Pictures for the tests of the picture limit. Real pictures of a chosen size,
// for the readers tried under a lowered limit (PictureLimits::ScopedLimit), and
// pictures whose header claims a size their few bytes do not hold: Qt decodes
// such a truncated BMP or JPEG to the claimed size, so a file of a few hundred
// bytes stands for a picture of any size at the real limit.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QtEndian>
#include <QtTest>

namespace PictureFiles {

// The lowered limit the readers are tried with: a picture of 64 x 64 pixels.
constexpr qint64 kTestLimit = 64 * 64 * 4;
inline QSize withinTestLimit() { return QSize(64, 64); }
inline QSize pastTestLimit() { return QSize(64, 65); }

inline QByteArray real(const QSize &size, const char *format = "JPEG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 24-bit BMP header claiming the size, then 16 bytes of pixels.
inline QByteArray claimingBmp(const QSize &size)
{
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, bytes.data() + 2);
    qToLittleEndian<quint32>(54, bytes.data() + 10);
    qToLittleEndian<quint32>(40, bytes.data() + 14);
    qToLittleEndian<qint32>(size.width(), bytes.data() + 18);
    qToLittleEndian<qint32>(size.height(), bytes.data() + 22);
    qToLittleEndian<quint16>(1, bytes.data() + 26);
    qToLittleEndian<quint16>(24, bytes.data() + 28);
    bytes.append(QByteArray(16, '\x7f'));
    return bytes;
}

// A real 16 x 16 JPEG whose frame header claims the size (at most 65535 a side).
inline QByteArray claimingJpeg(const QSize &size)
{
    QByteArray bytes = real(QSize(16, 16), "JPEG");
    const int frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0)
        return QByteArray();
    qToBigEndian<quint16>(quint16(size.height()), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(size.width()), bytes.data() + frame + 7);
    return bytes;
}

// A real PNG of 16 bits a channel, which Qt decodes to eight bytes a pixel.
inline QByteArray real16(const QSize &size)
{
    QImage image(size, QImage::Format_RGBA64);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real 16 x 16 PNG of that depth (8 or 16 bits a channel) whose header claims the size.
inline QByteArray claimingPng(const QSize &size, int bitsPerChannel)
{
    QByteArray bytes = bitsPerChannel == 16 ? real16(QSize(16, 16)) : real(QSize(16, 16), "PNG");
    // The header chunk comes first: its length, "IHDR", width, height, ..., and a CRC
    // over the type and the data, which the reader checks.
    if (bytes.mid(12, 4) != "IHDR")
        return QByteArray();
    qToBigEndian<quint32>(quint32(size.width()), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(size.height()), bytes.data() + 20);
    quint32 crc = 0xffffffffu;
    for (int index = 12; index < 29; ++index) {
        crc ^= quint8(bytes.at(index));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    qToBigEndian<quint32>(crc ^ 0xffffffffu, bytes.data() + 29);
    return bytes;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace PictureFiles
