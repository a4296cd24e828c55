#pragma once
// Reading a map picture: judged by its content, within the sizes a map may have.

#include <QPixmap>
#include <QString>

namespace MapPicture {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxFileBytes = 200ll * 1024 * 1024;

// The picture of a map file; null when the file is missing, too large, or not a
// picture.
QPixmap load(const QString &path);
// True when the file decodes as a picture within the limits.
bool isUsable(const QString &path);

} // namespace MapPicture
