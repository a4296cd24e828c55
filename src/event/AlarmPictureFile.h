#pragma once
// Alarm pictures come from devices, as bytes in the notice or as files they
// wrote. Every view of them reads within the client's picture limit: one past
// it is not decoded, and a log line names it.

#include "widgets/PictureLimits.h"

#include <QImage>
#include <QPixmap>
#include <QString>

namespace AlarmPictureFile {

// The picture's image, or none with a log line when it passed the limit.
QImage judged(const PictureLimits::Picture &picture, const QString &source);
// The alarm picture file at path; none when missing, unreadable or too large.
QPixmap read(const QString &path);

} // namespace AlarmPictureFile
