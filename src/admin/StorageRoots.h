#pragma once
// The storage roots the basic settings offer for alarm pictures and videos.
// Linux has no drive letters: the data folder first, then every mounted file
// system the user can write to, read from the system's mount table; never
// "/" alone, nor the kernel's own file systems.

#include <QString>
#include <QStringList>
#include <QVector>

namespace StorageRoots {

struct Mount
{
    QString rootPath;
    QString fileSystemType;
    bool readOnly = false;
    bool writable = false; // the user may create files in it
};

// The mounted file systems as the system lists them now.
QVector<Mount> mountedVolumes();

// The offered roots, in order, without repeats.
QStringList choose(const QString &dataFolder, const QVector<Mount> &mounts);

// What the running client offers.
QStringList available(const QString &dataFolder);

} // namespace StorageRoots
