/*
 * Reads visitor pictures from a file, from bytes or from a capture notice. Decoding and its size
 * limit are left to PictureLimits. Every reader returns through judged, which logs a picture
 * refused as too large and fills the verdict if one was asked for.
 */
#include "visitor/VisitorPhoto.h"

#include "core/DEVICENOTICE.h"
#include "visitor/VisitorLogging.h"

#include <QByteArray>

namespace VisitorPhoto {

namespace {

QImage judged(const PictureLimits::Picture &picture, const QString &source, PictureLimits::Verdict *verdict)
{
    if (picture.verdict == PictureLimits::TooLarge)
        qCWarning(lcVisitor) << "visitor photo refused, larger decoded than the picture limit:" << source
                             << picture.declared;
    if (verdict)
        *verdict = picture.verdict;
    return picture.image;
}

} // namespace

QImage readFile(const QString &path, PictureLimits::Verdict *verdict)
{
    return judged(PictureLimits::readFile(path), path, verdict);
}

QImage readData(const unsigned char *bytes, int length, PictureLimits::Verdict *verdict)
{
    // Missing bytes still pass through judged, so the caller's verdict is set from a default
    // Picture.
    if (!bytes || length <= 0)
        return judged(PictureLimits::Picture(), QString(), verdict);
    // fromRawData copies nothing: the caller's bytes must stay valid until decoding is done.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), length);
    return judged(PictureLimits::readData(data, "JPG"), QStringLiteral("(capture bytes)"), verdict);
}

QImage readCapture(const DEVICENOTICE &notice, const QSize &scaledTo, PictureLimits::Verdict *verdict)
{
    if (notice.rawData && notice.rawLength > 0) {
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(notice.rawData),
                                                        notice.rawLength);
        return judged(PictureLimits::readData(data, "JPG", scaledTo), QStringLiteral("(capture bytes)"), verdict);
    }
    // The path doubles as the source named in the log.
    return judged(PictureLimits::readFile(notice.text3, scaledTo), notice.text3, verdict);
}

} // namespace VisitorPhoto
