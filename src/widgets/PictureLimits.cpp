#include "widgets/PictureLimits.h"

#include <QImageReader>
#include <QString>

namespace PictureLimits {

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
    return bytes > kMaxDecodedBytes ? TooLarge : Fits;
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

} // namespace PictureLimits
