/*
 * Reads through a local QFile, whose destructor closes it; an empty file and an unopenable one
 * give equal results.
 */
#include "files_fixture.h"

#include <QFile>
#include <QString>

namespace StoreFiles {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace StoreFiles
