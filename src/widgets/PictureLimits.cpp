#include "widgets/PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

namespace PictureLimits {

namespace {

qint64 g_maxDecodedBytes = kMaxDecodedBytes;

} // namespace

qint64 maxDecodedBytes()
{
    return g_maxDecodedBytes;
}

ScopedLimit::ScopedLimit(qint64 maxDecodedBytes) : m_previous(g_maxDecodedBytes)
{
    g_maxDecodedBytes = maxDecodedBytes;
}

ScopedLimit::~ScopedLimit()
{
    g_maxDecodedBytes = m_previous;
}

qint64 decodedBytes(const QSize &size)
{
    if (!size.isValid() || size.isEmpty())
        return -1;
    return qint64(size.width()) * qint64(size.height()) * 4;
}

Verdict check(const QSize &size)
{
    const qint64 bytes = decodedBytes(size);
    if (bytes < 0)
        return Unreadable;
    return bytes > g_maxDecodedBytes ? TooLarge : Fits;
}

Verdict check(QImageReader &reader)
{
    if (!reader.canRead())
        return Unreadable;
    return check(reader.size());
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
    if (picture.verdict == Fits && !reader.read(&picture.image)) {
        picture.verdict = Unreadable;
        picture.image = QImage();
    }
    return picture;
}

Picture readFile(const QString &path, const QSize &scaledTo)
{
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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    return read(reader);
}

} // namespace PictureLimits
