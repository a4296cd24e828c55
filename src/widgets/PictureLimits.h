#pragma once
// How large a picture the client decodes: a site plan needs a few thousand
// pixels a side, while a picture header may claim any size and its decoded
// form (four bytes a pixel) can exhaust the memory. The size is read from the
// header alone, before anything is decoded.

#include <QSize>
#include <QtGlobal>

class QImageReader;
class QString;

namespace PictureLimits {

// 256 MiB decoded: 8192 x 8192 pixels, or any other shape of that area.
constexpr qint64 kMaxDecodedBytes = 256ll * 1024 * 1024;

enum Verdict {
    Fits,
    Unreadable, // no picture format recognised, or no size in its header
    TooLarge,   // its decoded form would pass kMaxDecodedBytes
};

// The bytes a picture of that size takes decoded; -1 for an invalid size.
qint64 decodedBytes(const QSize &size);
Verdict check(const QSize &size);
// Reads only the header of the reader's picture.
Verdict check(QImageReader &reader);
Verdict check(const QString &path);

} // namespace PictureLimits
