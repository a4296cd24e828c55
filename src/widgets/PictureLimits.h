#pragma once
// How large a picture the client decodes: a site plan needs a few thousand
// pixels a side, while a picture header may claim any size and its decoded
// form can exhaust the memory. The size and the pixel format it decodes to
// (four bytes a pixel, eight for 16-bit channels) are read from the header
// alone, before anything is decoded.

#include <QImage>
#include <QSize>
#include <QtGlobal>

class QByteArray;
class QImageReader;
class QString;

namespace PictureLimits {

// 256 MiB decoded: 8192 x 8192 pixels, or any other shape of that area.
constexpr qint64 kMaxDecodedBytes = 256ll * 1024 * 1024;
// The side of the largest square picture, for messages.
constexpr int kMaxSquareSide = 8192;
static_assert(qint64(kMaxSquareSide) * kMaxSquareSide * 4 == kMaxDecodedBytes, "the square side follows the limit");

enum Verdict {
    Fits,
    Unreadable, // no picture format recognised, or no size in its header
    TooLarge,   // its decoded form would pass the limit
};

// The limit in force: kMaxDecodedBytes, unless a test lowered it to try the
// readers with small pictures (a picture of the real limit takes seconds to decode).
qint64 maxDecodedBytes();
class ScopedLimit
{
public:
    explicit ScopedLimit(qint64 maxDecodedBytes);
    ~ScopedLimit();
    ScopedLimit(const ScopedLimit &) = delete;
    ScopedLimit &operator=(const ScopedLimit &) = delete;

private:
    qint64 m_previous;
};

// The bytes a picture of that size takes decoded to that format; -1 for an
// invalid size. Narrower formats count four bytes a pixel, as the pixmap the
// client shows them in takes; an unknown format counts four too.
qint64 decodedBytes(const QSize &size, QImage::Format format = QImage::Format_Invalid);
Verdict check(const QSize &size, QImage::Format format = QImage::Format_Invalid);
// Reads only the header of the reader's picture (its size and decoded format).
Verdict check(QImageReader &reader);
Verdict check(const QString &path);

// What the operator is told of a picture past the limit: the memory it would
// take, with the sides that reach it at 8 and at 16 bits a channel, since a
// picture of fewer pixels than the square may still pass it.
QString tooLargeText();

// A picture read within the limit: the image only when the verdict is Fits
// and it decoded; the size its header declared, for the reader's log line.
struct Picture
{
    QImage image;
    Verdict verdict = Unreadable;
    QSize declared;
};

// Every picture the client shows from outside goes through these: the header
// is read first, and nothing past the limit is decoded. A picture that fits
// but does not decode counts as Unreadable.
Picture read(QImageReader &reader);
// A file or resource path, its format judged by the content. A valid
// scaledTo decodes straight to that size (the limit still judges the header's).
Picture readFile(const QString &path, const QSize &scaledTo = QSize());
// Bytes handed over in memory (alarm and capture pictures); the format named
// is tried first, as QImage::loadFromData does, then the content decides.
Picture readData(const QByteArray &bytes, const char *format = nullptr, const QSize &scaledTo = QSize());

} // namespace PictureLimits
