#pragma once
// The stores' files as they lie on disk.

#include <QByteArray>

class QString;

namespace StoreFiles {

// The whole file, or nothing when it cannot be read.
QByteArray readAll(const QString &path);

} // namespace StoreFiles
