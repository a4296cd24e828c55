/*
 * Copies a picture into the client's folder in two steps: the bytes go to a temporary file there,
 * which is then renamed to the first free name. The storedPath is filled only when ok is true. An
 * early return leaves the temporary file to be removed by its QTemporaryFile.
 */
#include "emap/MapPictureFolder.h"

#include "db/OwnerOnlyFile.h"
#include "emap/EmapLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace MapPictureFolder {

namespace {

QString freeDestination(const QDir &folder, const QFileInfo &name, int number)
{
    if (number == 0)
        return folder.absoluteFilePath(name.fileName());
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    // For plan.png and number 2 this gives plan_2.png; plan.v1.png becomes plan.v1_2.png.
    return folder.absoluteFilePath(QStringLiteral("%1_%2%3").arg(name.completeBaseName()).arg(number).arg(suffix));
}

} // namespace

QString path()
{
    return QDir::current().absoluteFilePath(QStringLiteral("mapimg"));
}

bool contains(const QString &file)
{
    const QFileInfo info(file);
    // Only files directly in the folder count, not those in a subfolder. Canonical paths let a
    // link to the folder compare equal to it.
    return info.exists() && QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(path()).canonicalFilePath();
}

Import import(const QString &picture)
{
    Import result;
    if (contains(picture)) {
        result.ok = true;
        result.storedPath = QFileInfo(picture).absoluteFilePath();
        return result;
    }
    const QDir folder(path());
    if (!QDir().mkpath(folder.path()))
        return result;
    QFile source(picture);
    if (!source.open(QIODevice::ReadOnly))
        return result;
    // Created in the target folder, so the later rename does not have to cross volumes.
    QTemporaryFile copy(folder.absoluteFilePath(QStringLiteral("import-XXXXXX.part")));
    if (!copy.open())
        return result;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        // An empty block before the end means a failed read, and a short count a failed write.
        if (block.isEmpty() || copy.write(block) != block.size())
            return result;
    }
    if (!copy.flush())
        return result;
    OwnerOnlyFile::restrict(copy.fileName());
    const QFileInfo name(picture);
    // Renaming never replaces an existing file, so a name taken meanwhile is skipped.
    for (int number = 0; number < 10000; ++number) {
        const QString destination = freeDestination(folder, name, number);
        if (QFileInfo::exists(destination))
            continue;
        if (copy.rename(destination)) {
            // Until now the destructor would delete the file; the renamed copy has to outlive it.
            copy.setAutoRemove(false);
            result.ok = true;
            result.storedPath = destination;
            return result;
        }
    }
    qCWarning(lcEmap) << "no free name for a map picture in" << folder.path();
    return result;
}

} // namespace MapPictureFolder
