#pragma once
// Reading a map picture: judged by its content, within the sizes a map may have.
// A picture is decoded whole once per use; its size is judged from its header
// before that, and small copies are decoded at their small size.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace MapPicture {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxFileBytes = 200ll * 1024 * 1024;

// A picture is judged by these rules in this order; the verdict names the first
// one it breaks.
enum Verdict {
    Usable,
    NotAPicture,   // missing, unreadable or damaged
    FileTooLarge,  // more than kMaxFileBytes on disk
    TooManyPixels, // larger decoded than the picture limit (PictureLimits)
    SideTooLong,   // a side longer than kMaxSide pixels
};

// The picture of a map file, decoded; null when it is not usable. The verdict
// says why, when asked.
QImage read(const QString &path, Verdict *verdict = nullptr);
QPixmap load(const QString &path);
// The picture decoded straight at the given size (for thumbnails).
QPixmap scaled(const QString &path, const QSize &size);
// True when the file decodes as a picture within the limits.
bool isUsable(const QString &path);

// How many whole pictures were decoded in this process.
int decodeCount();

} // namespace MapPicture
