#include "emap/MapPicture.h"

#include "emap/EmapLogging.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace MapPicture {

namespace {

bool withinLimits(const QString &path, QImageReader &reader)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > kMaxFileBytes)
        return false;
    const QSize size = reader.size();
    return size.isValid() && size.width() <= kMaxSide && size.height() <= kMaxSide;
}

QImage read(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!withinLimits(path, reader))
        return QImage();
    QImage image;
    if (!reader.read(&image)) {
        qCInfo(lcEmap) << "map picture not read:" << path << reader.errorString();
        return QImage();
    }
    return image;
}

} // namespace

QPixmap load(const QString &path)
{
    return QPixmap::fromImage(read(path));
}

bool isUsable(const QString &path)
{
    return !read(path).isNull();
}

} // namespace MapPicture
