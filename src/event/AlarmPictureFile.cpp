/*
 * Loads an alarm picture as a pixmap through PictureLimits, logs a warning when the verdict is
 * TooLarge, and passes on whatever image came with it.
 */
#include "event/AlarmPictureFile.h"

#include "event/EventLogging.h"

namespace AlarmPictureFile {

QImage judged(const PictureLimits::Picture &picture, const QString &source)
{
    if (picture.verdict == PictureLimits::TooLarge)
        qCWarning(lcEvent) << "alarm picture refused, larger decoded than the picture limit:" << source
                           << picture.declared;
    return picture.image;
}

QPixmap read(const QString &path)
{
    return QPixmap::fromImage(judged(PictureLimits::readFile(path), path));
}

} // namespace AlarmPictureFile
