#pragma once
// Visitor photos: captures the cameras hand over (bytes in a notice, or a file
// they wrote) and the person library's photo files. Each is read within the
// client's picture limit; one past it is not decoded, and a log line names it.

#include "widgets/PictureLimits.h"

#include <QImage>
#include <QSize>
#include <QString>

class DEVICENOTICE;

namespace VisitorPhoto {

QImage readFile(const QString &path, PictureLimits::Verdict *verdict = nullptr);
QImage readData(const unsigned char *bytes, int length, PictureLimits::Verdict *verdict = nullptr);
// A face capture's picture: the notice's bytes when it carries them, otherwise
// the file it names. A valid scaledTo decodes it straight to that size, for a
// capture that is only shown.
QImage readCapture(const DEVICENOTICE &notice, const QSize &scaledTo = QSize(),
                   PictureLimits::Verdict *verdict = nullptr);

} // namespace VisitorPhoto
