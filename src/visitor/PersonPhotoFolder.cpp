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

QString photoOf(int personId)
{
    return path() + QLatin1Char('/') + QString::number(personId) + QStringLiteral(".jpg");
}

void removePhotosOf(const QList<int> &personIds)
{
    for (int personId : personIds) {
        const QFileInfo photo(photoOf(personId));
        // A link was never written here; whatever it leads to is left alone.
        if (!photo.isFile() || photo.isSymLink())
            continue;
        if (!QFile::remove(photo.absoluteFilePath()))
            qCWarning(lcVisitor) << "person photo not removed" << photo.absoluteFilePath();
    }
}

} // namespace PersonPhotoFolder
