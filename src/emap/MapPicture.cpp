/*
 * Decides from a file's size on disk and its header whether a picture may be used, and only then
 * decodes it. Whole decodes go through read(), which load() and isUsable() wrap; scaled() shares
 * the judging but decodes small and stays out of the count.
 */
#include "emap/MapPicture.h"

#include "emap/EmapLogging.h"

#include "widgets/PictureLimits.h"

#include <QFileInfo>
#include <QImageReader>

namespace MapPicture {

namespace {

int g_decodes = 0;

Verdict judge(const QString &path, QImageReader &reader)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return NotAPicture;
    // Tested before the reader is asked anything, so a file over the limit is refused on its size
    // alone.
    if (file.size() > kMaxFileBytes)
        return FileTooLarge;
    switch (PictureLimits::check(reader)) {
    case PictureLimits::Unreadable:
        return NotAPicture;
    case PictureLimits::TooLarge:
        return TooManyPixels;
    case PictureLimits::Fits:
        break;
    }
    const QSize size = reader.size();
    return size.width() <= kMaxSide && size.height() <= kMaxSide ? Usable : SideTooLong;
}

} // namespace

QImage read(const QString &path, Verdict *verdict)
{
    Verdict found = NotAPicture;
    QImage image;
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // The file's extension is ignored: a PNG named .jpg is still read.
        reader.setDecideFormatFromContent(true);
        found = judge(path, reader);
        if (found == Usable) {
            ++g_decodes;
            if (!reader.read(&image)) {
                qCInfo(lcEmap) << "map picture not read:" << path << reader.errorString();
                // A good header does not prove the pixel data whole, so a failed decode changes
                // the verdict.
                found = NotAPicture;
            }
        } else if (found != NotAPicture) {
            qCInfo(lcEmap) << "map picture refused as too large:" << path << reader.size() << "rule" << found;
        }
    }
    if (verdict)
        *verdict = found;
    return found == Usable ? image : QImage();
}

QPixmap load(const QString &path)
{
    return QPixmap::fromImage(read(path));
}

QPixmap scaled(const QString &path, const QSize &size)
{
    if (path.isEmpty())
        return QPixmap();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (judge(path, reader) != Usable)
        return QPixmap();
    // The picture is stretched to exactly this size; keeping its proportions is up to the caller.
    reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image))
        return QPixmap();
    return QPixmap::fromImage(std::move(image));
}

// Costs a whole decode for each picture that passes the judging.
bool isUsable(const QString &path)
{
    return !read(path).isNull();
}

int decodeCount()
{
    return g_decodes;
}

} // namespace MapPicture
