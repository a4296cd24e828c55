#include "visitor/PersonPhotoFolder.h"

#include "visitor/VisitorLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PersonPhotoFolder {

QString path()
{
    return QDir::current().absoluteFilePath(QStringLiteral("facedb"));
}

void removePhotos(const QStringList &files)
{
    const QString folder = QFileInfo(path()).canonicalFilePath();
    if (folder.isEmpty())
        return;
    for (const QString &file : files) {
        const QFileInfo photo(file);
        if (file.isEmpty() || !photo.isFile() || photo.isSymLink())
            continue;
        if (QFileInfo(photo.absolutePath()).canonicalFilePath() != folder)
            continue;
        if (!QFile::remove(photo.absoluteFilePath()))
            qCWarning(lcVisitor) << "person photo not removed" << photo.absoluteFilePath();
    }
}

} // namespace PersonPhotoFolder
