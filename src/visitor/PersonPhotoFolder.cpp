#include "visitor/PersonPhotoFolder.h"

#include "db/OwnerOnlyFile.h"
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

bool writePhoto(int personId, const QByteArray &jpeg)
{
    const QString file = photoOf(personId);
    // A save file writes through a link to its target: the link goes first, so
    // that the photo takes its place.
    if (QFileInfo(file).isSymLink() && !QFile::remove(file)) {
        qCWarning(lcVisitor) << "link at a person photo not removed" << file;
        return false;
    }
    return OwnerOnlyFile::write(file, jpeg);
}

void removePhotosOf(const QList<int> &personIds)
{
    for (int personId : personIds) {
        const QFileInfo photo(photoOf(personId));
        // Removing a link removes the link only; a folder was never written here.
        if (!photo.isSymLink() && !photo.isFile())
            continue;
        if (!QFile::remove(photo.absoluteFilePath()))
            qCWarning(lcVisitor) << "person photo not removed" << photo.absoluteFilePath();
    }
}

} // namespace PersonPhotoFolder
