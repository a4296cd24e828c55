/*
 * Decides from a picture's header whether decoding it would take too much memory, and decodes it
 * just when it fits. readFile() and readData() set up a reader and hand it to read(), which asks
 * check() for a verdict; check() compares the estimate of decodedBytes() with g_maxDecodedBytes.
 * That value is shared by the whole process, and ScopedLimit swaps it for the length of a scope.
 */
#include "widgets/PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace PictureLimits {

namespace {

qint64 g_maxDecodedBytes = kMaxDecodedBytes;

// The format the reader's handler announces. A handler may answer one it never
// set for a damaged header: the answer is read as a number, and a number that
// names no format counts as none (four bytes a pixel).
QImage::Format announcedFormat(QImageReader &reader)
{
    const QImage::Format answered = reader.imageFormat();
    int number = 0;
    static_assert(sizeof number == sizeof answered, "the format is read as an int");
    std::memcpy(&number, &answered, sizeof number);
    return number > QImage::Format_Invalid && number < QImage::NImageFormats ? QImage::Format(number)
                                                                              : QImage::Format_Invalid;
}

} // namespace

qint64 maxDecodedBytes()
{
    return g_maxDecodedBytes;
}

ScopedLimit::ScopedLimit(qint64 maxDecodedBytes) : m_previous(g_maxDecodedBytes)
{
    g_maxDecodedBytes = maxDecodedBytes;
}

// Nested limits must end in reverse order, as scopes do, so that each one puts back the value it
// found.
ScopedLimit::~ScopedLimit()
{
    g_maxDecodedBytes = m_previous;
}

// For 100 x 50 pixels of unknown format, 0 bits are raised to 32, a row takes 400 bytes and the
// picture 20000; at 64 bits it takes 40000. The width is widened to 64 bits first because width
// times bits can pass the range of int.
qint64 decodedBytes(const QSize &size, QImage::Format format)
{
    if (!size.isValid() || size.isEmpty())
        return -1;
    const int bits = format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are whole 32-bit words, as QImage lays them out.
    const qint64 rowBytes = (qint64(size.width()) * qMax(bits, 32) + 31) / 32 * 4;
    return rowBytes * qint64(size.height());
}

Verdict check(const QSize &size, QImage::Format format)
{
    const qint64 bytes = decodedBytes(size, format);
    if (bytes < 0)
        return Unreadable;
    // A picture of exactly the limit still fits.
    return bytes > g_maxDecodedBytes ? TooLarge : Fits;
}

Verdict check(QImageReader &reader)
{
    if (!reader.canRead())
        return Unreadable;
    // A reader that cannot tell the size gives an invalid one, which ends as Unreadable.
    return check(reader.size(), announcedFormat(reader));
}

// The numbers come from the constants and not from a lowered limit: 256 MB, 8192 x 8192 and 8192 x
// 4096. At eight bytes a pixel the last one also makes 256 MiB.
QString tooLargeText()
{
    return QCoreApplication::translate("PictureLimits",
                                       "The picture is too large decoded, please choose one that takes at most %1 MB "
                                       "in memory (%2 x %2 pixels of 8-bit colour, %2 x %3 of 16-bit)!")
        .arg(kMaxDecodedBytes / (1024 * 1024))
        .arg(kMaxSquareSide)
        .arg(kMaxSquareSide / 2);
}

Verdict check(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return check(reader);
}

Picture read(QImageReader &reader)
{
    Picture picture;
    picture.verdict = check(reader);
    picture.declared = reader.size();
    // The verdict is tested first, so the decoder is not started for a picture that is too large.
    // After a failed read the image is cleared, as it may hold a part of the picture.
    if (picture.verdict == Fits && !reader.read(&picture.image)) {
        picture.verdict = Unreadable;
        picture.image = QImage();
    }
    return picture;
}

Picture readFile(const QString &path, const QSize &scaledTo)
{
    // An empty path gives the default Picture: Unreadable, with a null image and no declared size.
    if (path.isEmpty())
        return Picture();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    return read(reader);
}

Picture readData(const QByteArray &bytes, const char *format, const QSize &scaledTo)
{
    if (bytes.isEmpty())
        return Picture();
    // The reader keeps a pointer to the buffer, so the buffer is declared first and outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    return read(reader);
}

} // namespace PictureLimits
