#include "db/OwnerOnlyFile.h"

#include <QFile>
#include <QSaveFile>

namespace OwnerOnlyFile {

bool restrict(const QString &fileName)
{
    return QFile::setPermissions(fileName, kPermissions);
}

bool createEmpty(const QString &fileName)
{
    QFile file(fileName);
    if (file.exists())
        return true;
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return restrict(fileName);
}

bool open(QSaveFile &file)
{
    // Unbuffered: a disk that fills takes part of a write, and only a write
    // that reaches the file says so; a buffered one would hand the cut file to
    // commit() as whole.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.setPermissions(kPermissions);
}

bool write(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (!open(file) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace OwnerOnlyFile
