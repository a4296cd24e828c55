/*
 * Puts together the folders offered for recordings: the data folder first, then the mounted
 * volumes that can be written to. mountedVolumes asks the system, and choose applies the rules to
 * the list it is given, so the rules can be run on any list of mounts. available joins the two.
 */
#include "admin/StorageRoots.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace StorageRoots {

namespace {

bool isKernelFileSystem(const Mount &mount)
{
    static const QStringList kernelTypes = {
        QStringLiteral("proc"),      QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),    QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),   QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("bpf"),       QStringLiteral("autofs"),     QStringLiteral("configfs"),
        QStringLiteral("fusectl"),   QStringLiteral("binfmt_misc"), QStringLiteral("nsfs"),
    };
    // The type alone doesn't settle it: tmpfs is not in the list, so one under /run is refused by
    // its path below, while one under /mnt passes.
    if (kernelTypes.contains(mount.fileSystemType))
        return true;
    // The system's own run-time folders are no place for recordings.
    for (const char *system : {"/proc", "/sys", "/dev", "/run", "/boot"}) {
        // The slash keeps the match to whole folder names: /dev/shm is refused, /devices is not.
        const QString prefix = QLatin1String(system);
        if (mount.rootPath == prefix || mount.rootPath.startsWith(prefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QVector<Mount> mountedVolumes()
{
    QVector<Mount> mounts;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        Mount mount;
        mount.rootPath = volume.rootPath();
        mount.fileSystemType = QString::fromLatin1(volume.fileSystemType());
        mount.readOnly = volume.isReadOnly();
        // Asked apart from readOnly, since a volume mounted for writing may still deny this user
        // its root folder.
        mount.writable = QFileInfo(mount.rootPath).isWritable();
        mounts.append(mount);
    }
    return mounts;
}

QStringList choose(const QString &dataFolder, const QVector<Mount> &mounts)
{
    QStringList roots;
    // The data folder skips the checks made on mounts and is listed even when it can't be written
    // to. A relative path is resolved against the current directory, and cleaning gives it the
    // form that contains compares below.
    if (!dataFolder.isEmpty())
        roots << QDir::cleanPath(QDir(dataFolder).absolutePath());
    for (const Mount &mount : mounts) {
        // Cleaned before comparing, so "/mnt/disk/" and "/mnt/disk" count as one. A volume mounted
        // at the data folder, or listed twice, therefore appears once.
        const QString root = QDir::cleanPath(mount.rootPath);
        if (root.isEmpty() || root == QLatin1String("/") || mount.readOnly || !mount.writable
            || isKernelFileSystem(mount) || roots.contains(root))
            continue;
        roots << root;
    }
    return roots;
}

QStringList available(const QString &dataFolder)
{
    return choose(dataFolder, mountedVolumes());
}

} // namespace StorageRoots
